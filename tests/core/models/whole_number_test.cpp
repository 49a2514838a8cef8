/*
 * Checks the conversions from double and from JSON values to whole numbers, mostly at the edges of
 * the qint64 and int ranges. They answer with an optional, and a value that does not fit gives
 * none instead of a wrapped or clamped number. The truncating functions cut the fraction towards
 * zero, while the exact ones refuse a value that has one.
 */
#include "core/models/whole_number.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavoro;

namespace {

struct WholeNumberCase {
    double number;
    std::optional<qint64> truncated;
    std::optional<qint64> exact;
    std::optional<int> truncatedInt;
};

TEST(WholeNumber, ReadsOnlyNumbersThatFit)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The minimum cannot be written as a plain literal, since the minus would apply to
    // 9223372036854775808, which does not fit qint64.
    constexpr qint64 min64 = std::numeric_limits<qint64>::min();
    // 9223372036854774784 is the largest double below 2^63
    const std::vector<WholeNumberCase> cases = {
        {42, 42, 42, 42},
        {-7.9, -7, std::nullopt, -7},
        {0.5, 0, std::nullopt, 0},
        {-0.0, 0, 0, 0},
        {9223372036854774784.0, 9223372036854774784LL, 9223372036854774784LL, std::nullopt},
        {9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
        {-9223372036854775808.0, min64, min64, std::nullopt},
        {-9223372036854777856.0, std::nullopt, std::nullopt, std::nullopt},
        {1e20, std::nullopt, std::nullopt, std::nullopt},
        {-1e19, std::nullopt, std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt, std::nullopt},
        {-inf, std::nullopt, std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt, std::nullopt, std::nullopt},
        {2147483647.9, 2147483647, std::nullopt, 2147483647},
        {2147483648.0, 2147483648LL, 2147483648LL, std::nullopt},
        {-2147483648.7, -2147483648LL, std::nullopt, -2147483647 - 1},
        {-2147483649.0, -2147483649LL, -2147483649LL, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(truncatedWholeNumber(c.number), c.truncated);
        EXPECT_EQ(exactWholeNumber(c.number), c.exact);
        // The range is judged after the fraction is cut: 2147483647.9 still fits int as
        // 2147483647, and -2147483648.7 as the minimum.
        EXPECT_EQ(truncatedWholeNumber<int>(c.number), c.truncatedInt);
    }
}

TEST(WholeNumber, JsonIntegersAreTakenAsSentAndOtherKindsGiveNone)
{
    const QJsonObject o = QJsonDocument::fromJson(
        R"({"big":9007199254740993,"huge":1e20,"half":2.5,"text":"5","int":3000000000})").object();
    // This number is 2^53 + 1, which no double can hold. Getting it back unchanged shows that a
    // JSON integer is not passed through double.
    EXPECT_EQ(jsonExactWholeNumber(o.value("big")), 9007199254740993LL);
    EXPECT_EQ(jsonTruncatedWholeNumber(o.value("big")), 9007199254740993LL);
    EXPECT_EQ(jsonTruncatedWholeNumber(o.value("huge")), std::nullopt);
    EXPECT_EQ(jsonTruncatedWholeNumber(o.value("half")), 2);
    EXPECT_EQ(jsonExactWholeNumber(o.value("half")), std::nullopt);
    // Text is not parsed here, even when it holds digits, and a missing key is treated the same
    // way.
    EXPECT_EQ(jsonTruncatedWholeNumber(o.value("text")), std::nullopt);
    EXPECT_EQ(jsonTruncatedWholeNumber(o.value("missing")), std::nullopt);
    EXPECT_EQ(jsonExactWholeNumber<int>(o.value("int")), std::nullopt);
    EXPECT_EQ(jsonExactWholeNumber(o.value("int")), 3000000000LL);
}

}  // namespace
