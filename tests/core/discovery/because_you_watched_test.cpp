/*
 * Follows watch history through the steps that turn it into recommendation rows: picking seeds,
 * dropping overlapping ones, cutting rows from matched titles, and storing a row as JSON. Most
 * tests call one step directly, with ids numbered so that the origin of a title can be told from
 * its id. The last test runs the whole computation, with lambdas in place of the fetching and
 * matching steps.
 */
#include "core/discovery/because_you_watched.h"

#include "test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

DiscoveryHistoryEntry entry(qint64 id, const char *name, double progress, qint64 ts, const char *type = "movie")
{
    return {id, QString::fromUtf8(name), progress, ts, QString::fromLatin1(type)};
}

TmdbMovie tmdb(qint64 id)
{
    TmdbMovie m;
    m.id = id;
    m.title = QStringLiteral("T%1").arg(id);
    return m;
}

SeedRecs movieSeed(qint64 seedId, qint64 tmdbId, QList<qint64> recIds)
{
    SeedRecs s{entry(seedId, "Seed", 0.9, 0), tmdbId, {}, {}};
    for (qint64 id : recIds)
        s.movies.append(tmdb(id));
    return s;
}

// The TMDB id is 500 + seedId, which keeps it apart from the seed's own id.
SeedRecs showSeed(qint64 seedId, QList<qint64> recIds)
{
    SeedRecs s{entry(seedId, "Show", 0.9, 0, "series"), 500 + seedId, {}, {}};
    for (qint64 id : recIds) {
        TmdbShow t;
        t.id = id;
        t.name = QStringLiteral("S%1").arg(id);
        s.shows.append(t);
    }
    return s;
}

// Both ends are included. The catalogue id is the TMDB id plus streamOffset, so title 3 gets
// stream id 1003.
QHash<qint64, MatchedRecommendedMovie> matchesFor(qint64 from, qint64 to, qint64 streamOffset = 1000)
{
    QHash<qint64, MatchedRecommendedMovie> out;
    for (qint64 id = from; id <= to; ++id) {
        Movie m;
        m.streamId = id + streamOffset;
        m.name = QStringLiteral("Film %1").arg(id);
        out.insert(id, {tmdb(id), m});
    }
    return out;
}

QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> out;
    for (qint64 i = from; i <= to; ++i)
        out.append(i);
    return out;
}

} // namespace

TEST(BecauseYouWatched, SeedsAreDistinctFirstTwelveOrderedByEngagementThenTime)
{
    QList<DiscoveryHistoryEntry> history;
    // Equal progress and falling timestamps, so these twenty are ordered by time alone.
    for (int i = 0; i < 20; ++i)
        history.append(entry(i + 1, QString("Film %1").arg(i).toUtf8().constData(), 0.5, 1000 - i));
    // It has more progress than the first Film 0 but comes later in the list, so it is dropped as
    // a repeat once the prefix and the year are ignored.
    history.insert(1, entry(99, "FR: Film 0 (2020)", 0.95, 5)); // the same title again
    history.insert(2, entry(50, "Film 0", 0.95, 5, "series"));  // a series of that title counts
    const QList<DiscoveryHistoryEntry> seeds = pickBecauseYouWatchedSeeds(history);
    // The twelve are Film 0, the series and Film 1 to Film 10. They are taken in history order
    // first and sorted afterwards.
    ASSERT_EQ(seeds.size(), 12);
    EXPECT_EQ(seeds[0].id, 50) << "95 % watched long ago before 50 % watched now";
    EXPECT_EQ(seeds[1].id, 1);
    EXPECT_FALSE(std::any_of(seeds.begin(), seeds.end(), [](const auto &s) { return s.id == 99; }));
}

TEST(BecauseYouWatched, RedundantSeedsAreDroppedAboveHalfOverlap)
{
    const auto first = showSeed(1, range(1, 10));
    // Five shared titles are 62.5 % of these eight but only half of the first seed's ten, so the
    // overlap is measured against the eight.
    const auto fiveOfEight = showSeed(2, {1, 2, 3, 4, 5, 100, 101, 102});
    // Four of eight is exactly half, which is still allowed.
    const auto fourOfEight = showSeed(3, {1, 2, 3, 4, 200, 201, 202, 203});
    EXPECT_EQ(_dropRedundantSeeds({first, fiveOfEight}).size(), 1);
    EXPECT_EQ(_dropRedundantSeeds({first, fourOfEight}).size(), 2);
    EXPECT_EQ(_dropRedundantSeeds({first, movieSeed(4, 9, range(1, 10))}).size(), 2) << "kinds are compared apart";
}

TEST(BecauseYouWatched, RowsAreCutThreePerKindWithoutRepeats)
{
    const auto matches = matchesFor(1, 100);
    // Seed 2 shares 5 to 10 with seed 1, so its row can begin at 11 at the earliest. Seeds 4 and 5
    // would give full rows but come after the limit of three.
    QList<SeedRecs> seeds{movieSeed(1, 11, range(1, 10)), movieSeed(2, 12, range(5, 20)), movieSeed(3, 13, range(21, 30)),
                          movieSeed(4, 14, range(31, 40)), movieSeed(5, 15, range(41, 50))};
    const QList<BecauseYouWatchedRow> rows = cutBecauseYouWatchedRows(seeds, matches, {});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].movies.size(), 10);
    EXPECT_EQ(rows[1].movies.first().tmdb.id, 11) << "titles of a taken row are not repeated";
    EXPECT_EQ(rows[2].movies.first().tmdb.id, 21);
}

TEST(BecauseYouWatched, OnlySmallRowsGiveTheLargestOne)
{
    const auto matches = matchesFor(1, 100);
    // The rows would have four and five titles. Both are too small to stand as usual, so the
    // larger one is kept alone instead of showing nothing.
    const QList<BecauseYouWatchedRow> rows =
        cutBecauseYouWatchedRows({movieSeed(1, 11, range(1, 4)), movieSeed(2, 12, range(10, 14))}, matches, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].movies.size(), 5);
}

TEST(BecauseYouWatched, SeedsOwnFilmIsLeftOutAndRowsRoundTrip)
{
    auto matches = matchesFor(1, 8);
    SeedRecs seed = movieSeed(1003, 77, range(1, 8)); // recommendation 3 is the seed's own catalogue film
    seed.seed.name = QStringLiteral("  FR: Heat (1995) ");
    const auto row = _buildRowFromMatches(seed, matches, {});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->movies.size(), 7);
    const auto back = _rowFromJson(_rowToJson(*row));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->movies.size(), 7);
    EXPECT_EQ(back->seedTmdbId, 77);
    // Both catalogue arguments are empty, so nothing is removed and the cleaned title can be
    // checked: blanks, language prefix and year are gone.
    EXPECT_EQ(_dedupeRowAgainstCatalog(*row, {}, {})->watchedTitle, QStringLiteral("Heat"));
    // An object without the seed's fields gives no row instead of a half-filled one.
    EXPECT_FALSE(_rowFromJson(QJsonObject{{"movies", QJsonArray{QJsonObject{{"tmdb", 1}}}}}));
}

TEST(BecauseYouWatched, FailedSeedsMarkTheResultIncomplete)
{
    const QList<DiscoveryHistoryEntry> history{entry(1, "Heat", 0.9, 3), entry(2, "Alien", 0.9, 2), entry(3, "Dune", 0.9, 1)};
    BecauseYouWatchedSeams seams;
    // One outcome per seed: 1 delivers eight recommendations, 2 throws and 3 returns nothing.
    seams.fetchSeedRecs = [](DiscoveryHistoryEntry seed) -> QCoro::Task<std::optional<SeedRecs>> {
        if (seed.id == 2)
            throw std::runtime_error("TMDB unavailable");
        if (seed.id == 3)
            co_return std::nullopt;
        co_return movieSeed(seed.id, 10, range(1, 8));
    };
    // Matches TMDB ids 1 to 100, so all eight recommendations of seed 1 are found.
    seams.matchMovies = [](QList<TmdbMovie> movies) -> QCoro::Task<QList<MatchedRecommendedMovie>> {
        QList<MatchedRecommendedMovie> out;
        const auto all = matchesFor(1, 100);
        for (const TmdbMovie &m : movies)
            if (all.contains(m.id))
                out.append(all.value(m.id));
        co_return out;
    };
    seams.matchShows = [](QList<TmdbShow>) -> QCoro::Task<QList<MatchedRecommendedShow>> { co_return QList<MatchedRecommendedShow>{}; };
    const BecauseYouWatchedResult result = runTask(computeBecauseYouWatchedRows(history, {QStringLiteral("en")}, seams));
    EXPECT_TRUE(result.incomplete) << "a failed seed is not cached as having nothing";
    // The exception of seed 2 must stay inside the computation and leave the row of seed 1 intact.
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows[0].movies.size(), 8);
}
