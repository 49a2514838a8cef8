#include "core/catalog/title_fallback_scan.h"

#include <gtest/gtest.h>

using namespace tavoro;

struct FallbackScanCase {
    const char *name;
    QStringList keys;
    QString query;
    QList<int> expected;
};

class TitleFallbackScanCases : public ::testing::TestWithParam<FallbackScanCase> {};

TEST_P(TitleFallbackScanCases, CandidatesAreAscendingAndUnique)
{
    TitleFallbackScan scan(GetParam().keys);
    EXPECT_EQ(scan.candidatesFor(GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleFallbackScanCases,
    ::testing::Values(
        // single-letter tokens: only the identical key
        FallbackScanCase{"letters", {"m a s h", "mash", "m a s h x", "m a s h"}, "m a s h", {0, 3}},
        // five words shared with a six-word key pass; a seven-word key needs 81 % of 7
        FallbackScanCase{"words", {"aa bb cc dd ee ff", "aa bb cc dd ee ff gg", "aa bb cc"}, "aa bb cc dd ee", {0}},
        // 20 characters: keys of 18..22 are checked for containment, 17 and 23 are not
        FallbackScanCase{"length",
                         {"xqueryqueryqueryqueryx", "queryqueryqueryquery", "queryqueryqueryqu",
                          "yqueryqueryqueryqueryyy", "zzqueryqueryqueryqueryz"},
                         "queryqueryqueryquery",
                         {0, 1}},
        // 13 characters never use containment
        FallbackScanCase{"short", {"abcdefghijklmx", "abcdefghijklm"}, "abcdefghijklm", {1}},
        // a key found by words and by containment is listed once
        FallbackScanCase{"union", {"the dark knight rises", "rises"}, "the dark knight rises", {0}},
        FallbackScanCase{"nothing", {"alpha", "beta"}, "gamma delta", {}}),
    [](const auto &info) { return std::string(info.param.name); });
