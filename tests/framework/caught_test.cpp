// A caught failure's log line names its kind and its scrubbed message; failureAs tells kinds apart
// without a try block.
#include "framework/caught.h"
#include "framework/http_error.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavoro::fw {
namespace {

struct PanelGone : std::runtime_error {
    PanelGone() : std::runtime_error("panel at http://host/get.php?username=anna&password=hunter2 gone") {}
};

TEST(LogCaught, OneLineWithTheKindAndTheScrubbedMessage)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString kind;
        QString message;
    };
    const std::vector<Case> cases{
        {"own type", std::make_exception_ptr(PanelGone()), QStringLiteral("PanelGone"), QStringLiteral(" gone")},
        {"standard type", std::make_exception_ptr(std::out_of_range("index 7")), QStringLiteral("out_of_range"),
         QStringLiteral("index 7")},
        {"non-standard", std::make_exception_ptr(42), QStringLiteral("int"), QStringLiteral("-")},
    };
    for (const Case &c : cases) {
        testing::LogCapture capture;
        testing::LogCapture::clear();
        logCaught("tavoro.test", "reading the panel", c.failure);
        const QStringList lines = testing::LogCapture::lines();
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("reading the panel failed: ") + c.kind)) << c.name << ": " << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(c.message)) << c.name << ": " << lines[0].toStdString();
        EXPECT_FALSE(lines[0].contains(QStringLiteral("hunter2"))) << c.name;
        EXPECT_FALSE(lines[0].contains(QStringLiteral("anna"))) << c.name;
    }
}

TEST(FailureAs, PicksTheKindAndItsDerivedTypesOnly)
{
    const auto gone = std::make_exception_ptr(PanelGone());
    EXPECT_TRUE(failureAs<PanelGone>(gone));
    EXPECT_TRUE(failureAs<std::runtime_error>(gone)) << "a base type matches";
    EXPECT_FALSE(failureAs<std::logic_error>(gone));
    EXPECT_FALSE(failureAs<PanelGone>(std::make_exception_ptr(42)));
    EXPECT_FALSE(failureAs<PanelGone>(nullptr));
}

} // namespace
} // namespace tavoro::fw
