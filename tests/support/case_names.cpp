#include "case_names.h"

#include <cctype>

namespace tavoro::testing {

namespace {

constexpr std::size_t kNameTextLength = 48;

bool isBareNumber(std::string_view name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::string caseName(std::string_view text, std::size_t index)
{
    std::string name;
    for (const char c : text) {
        if (name.size() >= kNameTextLength)
            break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    // text with no ASCII letter or digit (blank, other scripts) still gives a word
    if (name.empty())
        name = "case";
    if (name.back() != '_')
        name += '_';
    return name + std::to_string(index);
}

void registerCaseNameCheck()
{
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    std::string unnamed;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(t);
            if (!test.value_param())
                continue;
            const std::string_view name(test.name());
            const auto slash = name.rfind('/');
            if (slash != std::string_view::npos && isBareNumber(name.substr(slash + 1)))
                unnamed += std::string("\n  ") + suite.name() + "." + test.name();
        }
    }
    if (unnamed.empty())
        return;
    ::testing::RegisterTest("ParameterisedSuites", "EveryCaseHasAName", nullptr, nullptr, __FILE__, __LINE__,
                            [unnamed]() -> ::testing::Test * {
                                struct Check : ::testing::Test {
                                    std::string unnamed;
                                    void TestBody() override
                                    {
                                        ADD_FAILURE() << "give these suites a name generator "
                                                         "(tavoro::testing::namedBy):"
                                                      << unnamed;
                                    }
                                };
                                auto *check = new Check;
                                check->unnamed = unnamed;
                                return check;
                            });
}

} // namespace tavoro::testing
