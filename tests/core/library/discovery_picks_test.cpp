/*
 * Checks the rules that score, order and group library titles for the discovery rows, each on
 * small lists built by item(). Ratings and freshness are first tested as plain scores; the later
 * tests see their effect in the order of the picked ids. Genre rails and the affinity taken from
 * watch history both depend on finding a title's genre, which may come from its category name
 * instead.
 */
#include "core/library/discovery_picks.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Returns a filled optional even for an empty string, so a missing value is written as {} or left
// out, never as text("").
std::optional<QString> text(const char *s)
{
    return QString::fromUtf8(s);
}

LibraryDiscoveryItem item(qint64 id, const char *name, std::optional<QString> added = std::nullopt,
                          std::optional<QString> genre = std::nullopt)
{
    LibraryDiscoveryItem i;
    i.id = id;
    i.name = QString::fromUtf8(name);
    i.added = std::move(added);
    i.genre = std::move(genre);
    return i;
}

// The number wins when present and is capped, so 12 becomes 10. Otherwise a film uses its
// five-based text: "4" is doubled to 8, but "7" cannot be on a scale of five and stays 7. A show
// here is rated from its own text, with spaces trimmed. Zero, "abc" and "null" all mean no rating,
// not a rating of 0.
TEST(LibraryDiscoveryScores, RatingsOfFilmsAndShows)
{
    struct Case {
        std::optional<double> rating;
        std::optional<QString> fiveBased;
        std::optional<QString> text;
        DiscoveryContentKind kind;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {7.4, {}, {}, DiscoveryContentKind::movie, 7.4},
        {12, {}, {}, DiscoveryContentKind::movie, 10},
        {{}, text("4"), {}, DiscoveryContentKind::movie, 8},
        {{}, text("7"), {}, DiscoveryContentKind::movie, 7},
        {{}, text("0"), {}, DiscoveryContentKind::movie, std::nullopt},
        {{}, text("abc"), {}, DiscoveryContentKind::movie, std::nullopt},
        {{}, {}, text(" 8.1 "), DiscoveryContentKind::series, 8.1},
        {{}, {}, text("null"), DiscoveryContentKind::series, std::nullopt},
    };
    for (const Case &c : cases) {
        LibraryDiscoveryItem i = item(1, "A");
        i.rating = c.rating;
        i.rating5based = c.fiveBased;
        i.ratingText = c.text;
        const auto got = libraryItemRating(i, c.kind);
        // Presence is compared first and stops the test on a mismatch, so the expected value is
        // read only when both sides hold one.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got)
            EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
}

// Scores are in seconds, so a stamp in milliseconds such as 1700000000000 is brought down to
// 1700000000. The text "NULL" counts as missing, and a bare year scores as itself: 2019 is far
// below any real stamp, so titles with a date sort ahead of those with only a year, and those
// ahead of undated ones at 0.
TEST(LibraryDiscoveryScores, FreshnessPrefersAddedThenReleaseThenBareYear)
{
    EXPECT_EQ(libraryFreshnessScore(item(1, "A", text("1700000000"))), 1700000000);
    EXPECT_EQ(libraryFreshnessScore(item(1, "A", text("1700000000000"))), 1700000000);
    LibraryDiscoveryItem yearOnly = item(1, "A", text("NULL"));
    yearOnly.year = text("(2019)");
    EXPECT_EQ(libraryFreshnessScore(yearOnly), 2019);
    EXPECT_EQ(libraryFreshnessScore(item(1, "A")), 0);
}

TEST(LibraryNewArrivals, FreshestOfTheWholeListNotOnlyItsHead)
{
    QList<LibraryDiscoveryItem> items;
    for (int i = 0; i < 5000; ++i)
        items.append(item(i + 1, "Film", text(QByteArray::number(1600000000 + i).constData())));
    // the newest film is far down the list: every one of the whole list counts
    items[4200].added = text("1800000000");
    items.append(item(9999, "Undated"));
    const QList<qint64> ids = pickLibraryNewArrivalIds(items, QStringLiteral("en-US"));
    ASSERT_EQ(ids.size(), 30);
    // Index 4200 holds id 4201 because ids start at 1. Next comes id 5000, whose stamp of
    // 1600004999 is the highest of the untouched ones.
    EXPECT_EQ(ids.first(), 4201);
    EXPECT_EQ(ids[1], 5000);
    EXPECT_FALSE(ids.contains(9999));
}

// All three stamps are equal, so only the tie rules decide: id 7 carries French markers and goes
// first for fr-FR, then 4 precedes 9 by id although 9 stands first in the list.
TEST(LibraryNewArrivals, EqualFreshnessGoesByLanguageBoostThenLowerId)
{
    const QList<LibraryDiscoveryItem> items = {item(9, "Film", text("1700000000")), item(4, "Film", text("1700000000")),
                                               item(7, "FR - Film VF", text("1700000000"))};
    const QList<qint64> ids = pickLibraryNewArrivalIds(items, QStringLiteral("fr-FR"), 3);
    EXPECT_EQ(ids, (QList<qint64>{7, 4, 9}));
    EXPECT_EQ(pickLibraryNewArrivalIds(items, QStringLiteral("fr-FR"), 0), QList<qint64>{});
}

// Seven comedies are too few for a rail. The 25 action films less the two excluded leave 23, more
// than the 18 a rail holds, so an excluded title would show up only if it were not put last.
TEST(LibraryGenreRails, SmallFamiliesGiveNoRailAndExcludedTitlesComeLast)
{
    QList<LibraryDiscoveryItem> items;
    for (int i = 0; i < 7; ++i)
        items.append(item(100 + i, "Comedy film", text("1700000000"), text("Comedy")));
    for (int i = 0; i < 25; ++i)
        items.append(item(200 + i, "Action film", text("1700000000"), text("Action")));
    const QSet<qint64> excluded{200, 201};
    const QList<DiscoveryGenreRailPick> rails = pickLibraryPopularGenreRails(
        items, {}, {}, DiscoveryContentKind::movie, QStringLiteral("en-US"), 2026, excluded);
    ASSERT_EQ(rails.size(), 1);
    EXPECT_EQ(rails[0].ids.size(), 18);
    EXPECT_FALSE(rails[0].ids.mid(0, 18).contains(200));
}

TEST(LibraryGenreRails, CategoryNameStandsInForAMissingGenre)
{
    QList<LibraryDiscoveryItem> items;
    for (int i = 0; i < 10; ++i) {
        // The genre text "null" has to count as missing, or the category would never be consulted;
        // its name "VOD | Horror" then yields the family despite the prefix.
        LibraryDiscoveryItem i2 = item(300 + i, "Horror film", text("1700000000"), text("null"));
        i2.categoryId = QStringLiteral("7");
        items.append(i2);
    }
    const QHash<QString, QString> names{{QStringLiteral("7"), QStringLiteral("VOD | Horror")}};
    const auto rails = pickLibraryPopularGenreRails(items, names, {}, DiscoveryContentKind::movie,
                                                    QStringLiteral("en-US"), 2026, {});
    ASSERT_EQ(rails.size(), 1);
    EXPECT_EQ(rails[0].ids.size(), 10);
}

// A title's weight falls with its place in the history. Alien at index 0 with 0.95 progress gives
// horror the full 3; Heat stands at index 10, after nine unknown titles, and its 3 is divided by
// 1.8. Unknown titles add no score but still take up places.
TEST(LibraryGenreAffinity, WatchedTitlesWeighByProgressAndPlace)
{
    QList<LibraryDiscoveryItem> items = {item(1, "Alien", {}, text("Horror")), item(2, "Heat", {}, text("Action"))};
    QList<DiscoveryHistoryEntry> history;
    history.append({1, QStringLiteral("Alien"), 0.95, 0, QStringLiteral("movie")});
    for (int i = 0; i < 9; ++i)
        history.append({50 + i, QStringLiteral("Unknown"), 0.5, 0, QStringLiteral("movie")});
    // found by title key although the id differs
    history.append({77, QStringLiteral("Heat (1995)"), 0.95, 0, QStringLiteral("movie")});
    GenreLabelMemo memo;
    const auto scores = libraryGenreAffinityScores(items, {}, history, DiscoveryContentKind::movie, memo);
    EXPECT_DOUBLE_EQ(scores.value(QStringLiteral("horror")), 3);
    EXPECT_NEAR(scores.value(QStringLiteral("action")), 3 / 1.8, 1e-9);
    // The entries are all of kind movie, so asking for series gives no scores even with the same
    // items and memo.
    EXPECT_TRUE(libraryGenreAffinityScores(items, {}, history, DiscoveryContentKind::series, memo).isEmpty());
}

} // namespace
} // namespace tavoro
