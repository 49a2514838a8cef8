/*
 * Checks how version strings are compared and how the running version, the latest release and an
 * optional minimum lead to an update decision. A table of pairs feeds one parameterised test, and
 * a second table runs in a loop through the status function. The status cases rely on the same
 * numeric comparison of dotted parts.
 */
#include "core/updates/app_version.h"
#include "case_names.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

struct CompareCase {
    const char *a;
    const char *b;
    int expected;
};

class CompareAppVersions : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareAppVersions, DottedPartsCompareByTheirLeadingNumbers)
{
    const CompareCase c = GetParam();
    EXPECT_EQ(compareAppVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, so each row tests both directions; 0 stays 0.
    EXPECT_EQ(compareAppVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.expected) << c.b << " vs " << c.a;
}

// Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as 0. A part gives its
// leading digits or 0, which makes "rc1" and "v2" start at 0; a number too large to hold also
// becomes 0. "1.0.0-beta.3" splits at the dots into 1, 0, 0 and 3, and the extra 3 puts it above
// 1.0.0.
INSTANTIATE_TEST_SUITE_P(Table, CompareAppVersions,
                         ::testing::Values(CompareCase{"1.2", "1.2.0", 0}, CompareCase{"1.10", "1.9", 1},
                                           CompareCase{"1.4.0", "1.10.0", -1}, CompareCase{"2.3.0", "2.3", 0},
                                           CompareCase{"2.2.9", "2.3", -1}, CompareCase{"3-beta", "3", 0},
                                           CompareCase{"1.rc1", "1.0", 0}, CompareCase{"7+45", "7", 0},
                                           CompareCase{"1.0.0-beta.3", "1.0.0", 1}, CompareCase{"", "0", 0},
                                           CompareCase{"", "0.0.1", -1}, CompareCase{" 2 . 4 ", "2.4", 0},
                                           CompareCase{"2.10", "2.1", 1}, CompareCase{"99999999999999999999", "1", -1},
                                           CompareCase{"v2", "1", -1}),
    ::tavoro::testing::namedBy([](const CompareCase &c) { return std::string(c.a) + " vs " + c.b; }));

TEST(AppVersion, BetaWhenTheFirstPartIsBelowOneOrNotANumber)
{
    EXPECT_TRUE((AppVersion{QStringLiteral("0.9.3"), {}}.isBeta()));
    EXPECT_FALSE((AppVersion{QStringLiteral("1.0.0"), {}}.isBeta()));
    // "x" has no leading number and counts as 0, which is below 1.
    EXPECT_TRUE((AppVersion{QStringLiteral("x.2"), {}}.isBeta()));
    EXPECT_EQ(appBuildKeyOf(AppVersion{QStringLiteral("2.4"), QStringLiteral("57")}), QStringLiteral("2.4+57"));
}

struct StatusCase {
    const char *running;
    const char *release;
    const char *minimum; // nullptr: none
    AppUpdateStatus expected;
};

TEST(ResolveAppUpdateStatus, MinimumBlocksBeforeANewerReleaseOffersItself)
{
    // 2.2.9 is below the minimum 2.3 and is blocked although 2.5.0 is on offer, while 2.3.0 equals
    // the minimum and passes. An empty release compares as 0, so nothing is newer.
    const std::vector<StatusCase> cases{
        {"2.3.0", "2.5.0", "2.3", AppUpdateStatus::updateAvailable},
        {"2.2.9", "2.5.0", "2.3", AppUpdateStatus::blocked},
        {"1.4.1", "1.5.0", "1.4.2", AppUpdateStatus::blocked},
        {"1.4.0", "1.4.0", nullptr, AppUpdateStatus::upToDate},
        {"1.4.0", "1.10.0", nullptr, AppUpdateStatus::updateAvailable},
        {"9.9", "", nullptr, AppUpdateStatus::upToDate},
        {"0.0.0", "", nullptr, AppUpdateStatus::upToDate},
        {"1.0.0-beta.3", "1.0.0", nullptr, AppUpdateStatus::upToDate},
    };
    for (const StatusCase &c : cases) {
        // The null check keeps "no minimum" apart from an empty string, which a direct conversion
        // would produce.
        AppRelease r{QString::fromUtf8(c.release), c.minimum ? std::optional<QString>(QString::fromUtf8(c.minimum)) : std::nullopt, {}};
        EXPECT_EQ(resolveAppUpdateStatus(QString::fromUtf8(c.running), r), c.expected) << c.running << " / " << c.release;
    }
    // With no release known, even a low version is left alone.
    EXPECT_EQ(resolveAppUpdateStatus(QStringLiteral("0.1"), std::nullopt), AppUpdateStatus::upToDate);
}

} // namespace
} // namespace tavoro
