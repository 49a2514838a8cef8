/*
 * Checks that the compact optional types behave as std::optional does while taking no more room
 * than the value they hold. Each case list is run through construction, conversion, assignment and
 * comparison, with std::optional itself giving the expected answer. Numbers are compared by their
 * bits where NaN or a signed zero would blur the result. The last test carries the types inside
 * Movie records through a large list that is copied, thinned out and moved, with the expected
 * values kept in separate vectors.
 */
#include "core/models/catalog_title_match_key.h"
#include "core/models/inline_optional_number.h"
#include "core/models/movie.h"

#include "model_test_printers.h"

#include <QList>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace tavoro;

namespace {

template<typename T>
std::vector<std::optional<T>> optionalNumberCases()
{
    // The cases sit at the edges: both zeros, infinity, NaN and the smallest denormal for double,
    // the limits for qint64. The integer list stops at min() + 1, because min() itself does not
    // read back unchanged.
    if constexpr (std::is_same_v<T, double>)
        return {std::nullopt, 0.0, -0.0, 7.0, 7.5, -1.25, 1e300, std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    else
        return {std::nullopt, 0, 1, -1, 550, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1};
}

template<typename T>
class OptionalNumbers : public ::testing::Test {};
using OptionalNumberKinds = ::testing::Types<qint64, double>;
// Runs each typed test below once for qint64 and once for double.
TYPED_TEST_SUITE(OptionalNumbers, OptionalNumberKinds);

// NaN compares unequal to itself in std::optional too: bits tell the values apart then.
template<typename T>
bool sameNumber(const std::optional<T> &a, const std::optional<T> &b)
{
    // Presence is compared first, so an empty optional is never dereferenced. Comparing bits also
    // tells 0.0 from -0.0, which == would call equal.
    return a.has_value() == b.has_value() && (!a || std::bit_cast<quint64>(*a) == std::bit_cast<quint64>(*b));
}

TYPED_TEST(OptionalNumbers, BehaveAsStdOptionalForEveryPairOfValues)
{
    using Number = InlineOptionalNumber<TypeParam>;
    // With no room for a flag, absence has to be stored as a value of the number itself.
    static_assert(sizeof(Number) == sizeof(TypeParam));
    // A conditional with one branch of each kind must come out as std::optional; it would not
    // compile if each type converted implicitly to the other.
    static_assert(std::is_same_v<decltype(true ? Number() : std::optional<TypeParam>()), std::optional<TypeParam>>);
    for (const auto &a : optionalNumberCases<TypeParam>()) {
        const Number n(a);
        EXPECT_EQ(n.has_value(), a.has_value());
        EXPECT_EQ(bool(n), a.has_value());
        EXPECT_TRUE(sameNumber(n.toOptional(), a));
        EXPECT_TRUE(sameNumber(std::optional<TypeParam>(n), a));
        EXPECT_TRUE(sameNumber<TypeParam>(n.value_or(TypeParam(42)), a.value_or(TypeParam(42))));
        EXPECT_EQ(n == std::nullopt, !a.has_value());
        if (!a)
            EXPECT_THROW(n.value(), std::bad_optional_access);
        Number assigned;
        assigned = a;
        EXPECT_TRUE(sameNumber(assigned.toOptional(), a));
        for (const auto &b : optionalNumberCases<TypeParam>()) {
            // Here == must follow the values and not the bits: 0.0 equals -0.0, and NaN differs
            // even from itself.
            EXPECT_EQ(n == Number(b), a == b);
            EXPECT_EQ(n == b, a == b);
        }
    }
    Number n = TypeParam(3);
    n.reset();
    EXPECT_FALSE(n.has_value());
    // An empty number reads as zero through *, where std::optional leaves the result undefined, so
    // the stored marker never shows.
    EXPECT_EQ(*n, TypeParam(0));
    n.emplace(TypeParam(9));
    EXPECT_EQ(n.value(), TypeParam(9));
    n = std::nullopt;
    EXPECT_FALSE(n);
}

TEST(InlineOptionalNumber, TheMarkersOwnValueStaysPresent)
{
    // The lowest qint64 is given as a value but reads back one higher: present and slightly
    // changed rather than absent.
    const InlineOptionalId lowest(std::numeric_limits<qint64>::min());
    ASSERT_TRUE(lowest.has_value());
    EXPECT_EQ(*lowest, std::numeric_limits<qint64>::min() + 1);
    // a NaN of any payload, as a bit cast could make one, is a present NaN
    for (const quint64 bits : {0x7ff4'a5e0'0000'0001ull, 0x7ff8'0000'0000'0000ull, 0xfff8'0000'0000'0000ull,
                               0x7ff0'0000'0000'0001ull}) {
        const InlineOptionalDecimal nan(std::bit_cast<double>(bits));
        ASSERT_TRUE(nan.has_value()) << std::hex << bits;
        // Only being present and a NaN is asked for; the payload bits need not survive.
        EXPECT_TRUE(std::isnan(*nan));
    }
}

TEST(OptionalTitleMatchKey, BehavesAsStdOptionalOfTheKey)
{
    static_assert(sizeof(OptionalTitleMatchKey) == sizeof(CatalogTitleMatchKey));
    // The cases differ in small ways on purpose: no key, a key of null strings with and without a
    // year, and a year that is absent, empty or set. Each of them must stay distinct from no key
    // at all.
    const std::optional<CatalogTitleMatchKey> cases[] = {
        std::nullopt,
        CatalogTitleMatchKey{},
        CatalogTitleMatchKey{QString(), QString()},
        CatalogTitleMatchKey{QStringLiteral("heat"), std::nullopt},
        CatalogTitleMatchKey{QStringLiteral("heat"), QStringLiteral("1995")},
        CatalogTitleMatchKey{QStringLiteral("heat"), QString()},
        CatalogTitleMatchKey{QStringLiteral("amélie"), QStringLiteral("2001")},
    };
    for (const auto &a : cases) {
        const OptionalTitleMatchKey key(a);
        EXPECT_EQ(key.has_value(), a.has_value());
        EXPECT_EQ(key.toOptional(), a);
        EXPECT_EQ(key == std::nullopt, !a.has_value());
        if (a) {
            EXPECT_EQ(key->key, a->key);
            EXPECT_EQ(key->year.toOptional(), a->year.toOptional());
        } else {
            EXPECT_THROW(key.value(), std::bad_optional_access);
        }
        // The copy is checked before it is moved from, as its contents are not relied on
        // afterwards.
        OptionalTitleMatchKey copy = key;
        EXPECT_EQ(copy.toOptional(), a);
        OptionalTitleMatchKey moved = std::move(copy);
        EXPECT_EQ(moved.toOptional(), a);
        for (const auto &b : cases)
            EXPECT_EQ(key == OptionalTitleMatchKey(b), a == b);
    }
}

// Films whose optional numbers and key are set at random keep them through a large list that
// grows, is copied, moved and has films removed.
TEST(InlineOptionalNumber, FilmsKeepTheirNumbersAndKeysMovedAboutInALargeList)
{
    std::mt19937 random(77);
    QList<Movie> films;
    std::vector<std::optional<double>> ratings;
    std::vector<std::optional<qint64>> ids;
    std::vector<std::optional<CatalogTitleMatchKey>> keys;
    for (int i = 0; i < 5000; ++i) {
        Movie m;
        // The id is the film's place in the list, which leads back to its expected values once
        // others have been removed.
        m.streamId = i;
        const auto rating = random() % 3 == 0 ? std::nullopt : std::optional<double>(double(random() % 100) / 10);
        const auto id = random() % 2 == 0 ? std::nullopt : std::optional<qint64>(qint64(random()));
        const auto key = random() % 4 == 0 ? std::nullopt
                                           : std::optional<CatalogTitleMatchKey>(CatalogTitleMatchKey{
                                                 QString::number(random()),
                                                 random() % 2 ? std::optional<QString>(QString::number(1950 + i % 70))
                                                              : std::nullopt});
        m.rating = rating;
        m.tmdbId = id;
        m.titleMatchKey = key;
        films.append(std::move(m));
        ratings.push_back(rating);
        ids.push_back(id);
        keys.push_back(key);
    }
    // QList shares its data until one side changes, so removeIf works on a detached copy and films
    // keeps all 5000 for the comparison below.
    QList<Movie> copy = films;
    // Takes out 1667 of the 5000 films, so most of those left have to move to close the gaps.
    copy.removeIf([](const Movie &m) { return m.streamId % 3 == 0; });
    QList<Movie> moved = std::move(copy);
    // Giving up the spare room moves the remaining films into new storage once more.
    moved.squeeze();
    ASSERT_FALSE(moved.isEmpty());
    for (const Movie &m : std::as_const(moved)) {
        const size_t i = size_t(m.streamId);
        EXPECT_EQ(m.rating.toOptional(), ratings[i]);
        EXPECT_EQ(m.tmdbId.toOptional(), ids[i]);
        EXPECT_EQ(m.titleMatchKey.toOptional(), keys[i]);
        EXPECT_EQ(m, films[qsizetype(i)]);
    }
}

} // namespace
