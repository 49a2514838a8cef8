/*
 * Tests the home rows that are costly to build: genre rails, "because you watched" and matched
 * trending titles. Each test writes catalogue files and history, lets a provider settle, and often
 * calls fresh() to act as another start with the same files. Counting the named runs at the gate
 * and the requests to the fake TMDB shows whether a result was computed or served from storage.
 * Run counts are compared before and after a step, since a build may be superseded and run again.
 */
#include "home_cells_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/discovery/genre_browse_index.h"
#include "core/history/watch_history_store.h"
#include "core/home/history_derived_rows.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_genre_disk_result.h"
#include "core/home/home_genre_recommendations.h"
#include "core/home/home_trending.h"
#include "core/prefs/interface_language.h"
#include "core/tmdb/tmdb_cells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class HomeCells : public HomeCellsFixture {};

QStringList familiesOf(const QList<HomeGenreRecommendationRow> &rows)
{
    QStringList keys;
    for (const HomeGenreRecommendationRow &row : rows)
        keys.append(row.score.familyKey);
    return keys;
}

// Follows one result file through its life: computed from the canonical lists, served unchanged on
// another start, then replaced when the hidden categories change.
TEST_F(HomeCells, GenreRailsAreComputedOnceThenServedFromTheResultFile)
{
    writeCanonical(catalogkind::movies, genreLines("Drama", 1, 8));
    writeCanonical(catalogkind::series, genreLines("Crime", 100, 7, true));
    watch(QStringLiteral("movie"), 3, QStringLiteral("Drama 2"));

    const std::optional<_HomeGenreDiskResult> first = settle(_homeGenreDiskResultProvider);
    ASSERT_TRUE(first);
    EXPECT_TRUE(familiesOf(first->rows).contains(QStringLiteral("drama")));
    // The one watched film has to be known to the preferences, which is what moves it to the end
    // of its rail below.
    EXPECT_EQ(first->preferences.watchedMovieIds, QSet<qint64>{3});
    const HomeGenreRecommendationRow drama = first->rows.first();
    EXPECT_EQ(drama.movies.last().streamId, 3); // watched, so last
    EXPECT_EQ(drama.movies.first().containerExtension, QStringLiteral("mkv")); // the full record
    EXPECT_EQ(drama.score.label, QStringLiteral("Drama"));
    // Waits a fixed 200 ms, as the condition never holds. Taking the count earlier could miss a
    // late run and make the comparison after the restart fail.
    waitUntil([] { return false; }, std::chrono::milliseconds(200)); // a superseded build's run ends
    const int runs = gateRuns(QStringLiteral("genre_rails"));
    EXPECT_GE(runs, 1);
    const QJsonObject file = resultFile();
    // The hidden categories are part of the file. With none hidden only the separator remains, and
    // hiding film category 1 later turns it into "1#".
    EXPECT_EQ(file.value(QStringLiteral("hidden")).toString(), QStringLiteral("#"));
    EXPECT_FALSE(file.value(QStringLiteral("signature")).toString().isEmpty());
    EXPECT_EQ(file.value(QStringLiteral("rows")).toArray().first().toObject().value(QStringLiteral("items")).toArray().size(),
              drama.movies.size());

    // another start serves the file without a run; the live rows are the file's and get cached
    fresh();
    EXPECT_EQ(settle(homeGenreRecommendationRowsProvider), first->rows);
    EXPECT_EQ(gateRuns(QStringLiteral("genre_rails")), runs);
    // the rows are stored in the background: read what is stored each time
    EXPECT_TRUE(waitUntil([&] {
        // Without this the cell could go on giving the value it read before the background write,
        // and the wait would run out.
        cells->invalidate(cachedHomeGenreRowsProvider);
        return settle(cachedHomeGenreRowsProvider).size() == first->rows.size();
    }));

    // hiding a category makes the stored file unusable: computed again in the foreground
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("1")});
    // Unlike a changed signature, a changed hidden set means the stored rows may show what the
    // user has hidden. They are not served even for a moment, so the first settled value is
    // already the new one.
    const std::optional<_HomeGenreDiskResult> hidden = settle(_homeGenreDiskResultProvider);
    ASSERT_TRUE(hidden);
    // All eight drama films are in category 1, so the whole rail disappears instead of becoming
    // shorter.
    EXPECT_FALSE(familiesOf(hidden->rows).contains(QStringLiteral("drama")));
    EXPECT_GT(gateRuns(QStringLiteral("genre_rails")), runs);
    EXPECT_EQ(resultFile().value(QStringLiteral("hidden")).toString(), QStringLiteral("1#"));
}

TEST_F(HomeCells, AStaleFileIsServedAtOnce)
{
    writeCanonical(catalogkind::movies, genreLines("Drama", 1, 8));
    writeCanonical(catalogkind::series, genreLines("Crime", 100, 7, true));
    watch(QStringLiteral("movie"), 3, QStringLiteral("Drama 2"));
    ASSERT_TRUE(settle(_homeGenreDiskResultProvider));
    const int runs = gateRuns(QStringLiteral("genre_rails"));
    // Changes only the signature and leaves the rows and hidden set as they were. The file is thus
    // out of date but still fit to show.
    QJsonObject stale = resultFile();
    stale.insert(QStringLiteral("signature"), QStringLiteral("old"));
    writeLines(homeGenreDiskPath(store(), kCatalogProfile), {QJsonDocument(stale).toJson(QJsonDocument::Compact)});
    fresh();
    const std::optional<_HomeGenreDiskResult> served = settle(_homeGenreDiskResultProvider);
    ASSERT_TRUE(served);
    EXPECT_FALSE(served->rows.isEmpty());
    // An equal count proves that the rows came from the file. Waiting for a new build here would
    // delay the home screen for rows that can be refreshed later.
    EXPECT_EQ(gateRuns(QStringLiteral("genre_rails")), runs); // the revalidation waits for a quiet gate
}

TEST_F(HomeCells, ARequiredKindWithoutItsFileGivesNoDiskResultAndTheRowsFallBack)
{
    // no history: both kinds are required, and there is no series file
    writeCanonical(catalogkind::movies, genreLines("Drama", 1, 8));
    // Having no value differs from having no rows: it tells the caller that the disk path cannot
    // answer and that the rows must come from elsewhere.
    EXPECT_EQ(settle(_homeGenreDiskResultProvider), std::nullopt);

    // the catalogue in memory serves the rows instead, without popularity or rotation
    writeRaw(catalogkind::movies, genreLines("Action", 1, 7));
    // With the canonical file gone, only the raw list is left. The family changes from drama to
    // action, so the result below cannot come from the earlier file.
    QFile::remove(store().canonicalPath(kCatalogProfile, catalogkind::movies));
    fresh();
    const QList<HomeGenreRecommendationRow> rows = settle(homeGenreRecommendationRowsProvider);
    ASSERT_EQ(familiesOf(rows), QStringList{QStringLiteral("action")});
    EXPECT_EQ(rows.first().movies.size(), 7);
    // The fallback runs under its own gate name, which tells it apart from the "genre_rails" runs
    // of the disk path.
    EXPECT_GE(gateRuns(QStringLiteral("home_genre_recommendations")), 1);
}

TEST_F(HomeCells, ClearingAndReloadingMakesTheDiskResultComputeAfresh)
{
    writeCanonical(catalogkind::movies, genreLines("Drama", 1, 8));
    writeCanonical(catalogkind::series, genreLines("Crime", 100, 7, true));
    ASSERT_TRUE(settle(_homeGenreDiskResultProvider));
    const int runs = gateRuns(QStringLiteral("genre_rails"));
    // Clearing must come before reloading. With the result file still in place the reload would be
    // served from it, and the number of runs would not rise.
    runTask(clearHistoryDerivedHomeRows(*cells, kCatalogProfile));
    EXPECT_FALSE(QFile::exists(homeGenreDiskPath(store(), kCatalogProfile)));
    reloadHistoryDerivedHomeRows(*cells);
    ASSERT_TRUE(settle(_homeGenreDiskResultProvider));
    EXPECT_GT(gateRuns(QStringLiteral("genre_rails")), runs);
    EXPECT_TRUE(settle(cachedHomeBecauseYouWatchedProvider).isEmpty());
}

// Only a raw film list exists, yet both films are found, and the series catalogue settles as empty
// instead of failing.
TEST_F(HomeCells, GenreBrowseCataloguesComeFromTheMergedLists)
{
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "Alien")});
    EXPECT_EQ(settle(genreBrowseMovieCatalogProvider).size(), 2);
    EXPECT_TRUE(settle(genreBrowseSeriesCatalogProvider).isEmpty());
}

TEST_F(HomeCells, BecauseYouWatchedRowsAreStoredUnderTheirSignatureAndReused)
{
    fake.addMovie({.id = 949, .title = QStringLiteral("Heat"), .date = QStringLiteral("1995-12-15")});
    fake.addMovie({.id = 11, .title = QStringLiteral("Alien"), .date = QStringLiteral("1979-05-25")});
    fake.addMovie({.id = 12, .title = QStringLiteral("Ronin"), .date = QStringLiteral("1998-09-25")});
    fake.setMovieRecommendations(949, {11, 12});
    // Ronin is the only film in category 7, so hiding that category later takes one of the two
    // recommendations away.
    writeCanonical(catalogkind::movies, {movieLine(1, "Heat", "1", R"(,"year":"1995")"), movieLine(2, "Alien", "1", R"(,"year":"1979")"),
                                         movieLine(3, "Ronin", "7", R"(,"year":"1998")")});
    watch(QStringLiteral("movie"), 1, QStringLiteral("Heat"));

    const QList<BecauseYouWatchedRow> rows = settle(homeBecauseYouWatchedProvider);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().watchedTitle, QStringLiteral("Heat"));
    EXPECT_EQ(rows.first().seedTmdbId, 949);
    ASSERT_EQ(rows.first().movies.size(), 2);
    // Heat is the seed and is not among its own recommendations; Alien, the first one recommended,
    // is catalogue film 2.
    EXPECT_EQ(rows.first().movies.first().iptv.streamId, 2);
    DerivedResultCaches caches(storage, *cells->read(playlistCatalogCacheProvider));
    // The signature starts with a version mark, so rows stored under another mark do not match and
    // are not reused.
    EXPECT_TRUE(caches.getHomeComputeSignature(becauseyouwatched::cacheKind, kCatalogProfile)
                    .value_or(QString())
                    .startsWith(QStringLiteral("v6|")));

    // the stored rows serve the next start without TMDB, and the cached cell hides categories
    const int requests = fake.requestCount();
    fresh();
    const QList<BecauseYouWatchedRow> again = settle(homeBecauseYouWatchedProvider);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().watchedTitle, rows.first().watchedTitle);
    EXPECT_EQ(again.first().movies.size(), 2);
    EXPECT_EQ(fake.requestCount(), requests);
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("7")});
    const QList<BecauseYouWatchedRow> cached = settle(cachedHomeBecauseYouWatchedProvider);
    ASSERT_EQ(cached.size(), 1);
    // The filter applies to the stored rows as they are read: the row stays and loses only Ronin,
    // so nothing has to be built again.
    EXPECT_EQ(cached.first().movies.size(), 1);
}

// An empty result caused by an outage must not look like a finished one. If a signature were
// stored with it, a later start could take the empty rows as valid and never ask again.
TEST_F(HomeCells, BecauseYouWatchedDuringAnOutageStoresNoSignature)
{
    fake.addMovie({.id = 949, .title = QStringLiteral("Heat"), .date = QStringLiteral("1995-12-15")});
    fake.setMovieRecommendations(949, {});
    writeCanonical(catalogkind::movies, {movieLine(1, "Heat", "1", R"(,"year":"1995")")});
    watch(QStringLiteral("movie"), 1, QStringLiteral("Heat"));
    // Set after the history is written and before the provider is first read, so the outage covers
    // the whole build.
    fake.setOutage(503);
    EXPECT_TRUE(settle(homeBecauseYouWatchedProvider).isEmpty());
    DerivedResultCaches caches(storage, *cells->read(playlistCatalogCacheProvider));
    EXPECT_EQ(caches.getHomeComputeSignature(becauseyouwatched::cacheKind, kCatalogProfile), std::nullopt);
}

TEST_F(HomeCells, TrendingFallsBackToTheCatalogueInMemoryAndFillsTheHeroCache)
{
    fake.addMovie({.id = 949, .title = QStringLiteral("Heat"), .date = QStringLiteral("1995-12-15")});
    fake.addMovie({.id = 11, .title = QStringLiteral("Alien"), .date = QStringLiteral("1979-05-25")});
    fake.setTrendingMovies({949, 11});
    // no canonical file: the disk match steps aside
    writeRaw(catalogkind::movies, {movieLine(1, "Heat", "1", R"(,"year":"1995")"), movieLine(2, "Alien", "9", R"(,"year":"1979")")});

    // This cell ignores hidden categories and also fills the hero cache. It has to settle before
    // the cached cell is read below.
    const QList<MatchedTrendingMovie> all = settle(_unfilteredMatchedTrendingMoviesProvider);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.first().iptv.streamId, 1);
    EXPECT_EQ(settle(matchedTrendingMoviesProvider), all);
    EXPECT_EQ(settle(cachedMatchedTrendingMoviesProvider).size(), 2);
    // Alien is in category 9. The cached list drops from 2 to 1 through filtering alone, so the
    // stored match can stay complete and serve any later choice of categories.
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    EXPECT_EQ(settle(cachedMatchedTrendingMoviesProvider).size(), 1);
    // Has no value to compare; it checks that waiting for fresh trending titles comes to an end
    // once they have settled.
    runTask(awaitFreshMatchedTrending(*cells));
}

// Heat plus ids 2 to 700 make 700 titles. The match must still find the one real hit among them,
// and the gate count shows that it ran as a job.
TEST_F(HomeCells, TrendingAgainstSevenHundredTitlesIsMatchedOnAWorker)
{
    fake.addMovie({.id = 949, .title = QStringLiteral("Heat"), .date = QStringLiteral("1995-12-15")});
    fake.setTrendingMovies({949});
    QList<QByteArray> lines{movieLine(1, "Heat", "1", R"(,"year":"1995")")};
    for (qint64 id = 2; id <= 700; ++id)
        lines.append(movieLine(id, QStringLiteral("Film number %1").arg(id)));
    writeRaw(catalogkind::movies, lines);
    const QList<MatchedTrendingMovie> all = settle(_unfilteredMatchedTrendingMoviesProvider);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().iptv.streamId, 1);
    EXPECT_GE(gateRuns(QStringLiteral("trending_movies_memfallback")), 1);
}

TEST(HomeTrending, WatchableFilterDropsOnlyForeignTitles)
{
    const auto pair = [](const char *name) {
        MatchedTrendingMovie m;
        m.iptv.name = QString::fromUtf8(name);
        return m;
    };
    // For English only "DE: Heat" is dropped. An untagged title counts as watchable, and "MULTI"
    // rescues a title despite its foreign prefix.
    const QList<MatchedTrendingMovie> list{pair("Heat"), pair("DE: Heat"), pair("DE: Heat MULTI"), pair("EN: Heat")};
    QStringList names;
    for (const MatchedTrendingMovie &m : _filterWatchableTrendingMovies(list, {QStringLiteral("en")}))
        names.append(m.iptv.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Heat"), QStringLiteral("DE: Heat MULTI"), QStringLiteral("EN: Heat")}));
    // An empty language set means no preference, so nothing is filtered; otherwise every tagged
    // title would count as foreign.
    EXPECT_EQ(_filterWatchableTrendingMovies(list, {}).size(), 4);
    EXPECT_EQ(_trendingYearOf(QStringLiteral("1995")), QStringLiteral("1995"));
    // Three digits are not a year, and the result is no value instead of a shortened one.
    EXPECT_EQ(_trendingYearOf(QStringLiteral("199")), std::nullopt);
    EXPECT_EQ(_trendingYearOf(std::nullopt), std::nullopt);
}

} // namespace
