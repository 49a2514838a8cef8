/*
 * Tests the cells that pick the home screen's top films, featured film and channels, and those
 * that tell whether a kind has content. The plain tests rank lists directly; the fixture tests
 * write raw or canonical catalogue files, or fill the cache, and then let the providers settle.
 * Hidden categories, the cold window and the active profile are changed through their notifiers.
 */
#include "catalog_state_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/home/home_catalog_cells.h"
#include "core/models/preferred_language_ranking.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

using HomeCatalogCells = CatalogStateFixture;

Movie namedFilm(qint64 id, const QString &name)
{
    Movie m;
    m.streamId = id;
    m.name = name;
    return m;
}

// With the default language the "EN" titles 2 and 4 lead, "MULTI" 3 follows, and the untagged 1
// and 5 come last, each tier by ascending id. Id 0 is dropped despite its tag. For fr-FR the "VF"
// title takes the lead, even with the highest id.
TEST(HomeTopPicks, RankByLanguageTagsThenAscendingIdAndNeverBelowOne)
{
    TopPicksJob<Movie> job;
    job.items = {namedFilm(5, "Heat"), namedFilm(4, "EN - Heat"), namedFilm(0, "EN - Zero"),
                 namedFilm(3, "Dune MULTI"), namedFilm(2, "EN - Dune MULTI"), namedFilm(1, "Alien")};
    EXPECT_EQ(_pickTopMovieIdsInBackground(job), (QList<qint64>{2, 4, 3, 1, 5}));
    job.limit = 2;
    EXPECT_EQ(_pickTopMovieIdsInBackground(job), (QList<qint64>{2, 4}));
    job.limit = 0;
    EXPECT_TRUE(_pickTopMovieIdsInBackground(job).isEmpty());
    job.limit = kHomeTopPicks;
    job.lang = QStringLiteral("fr-FR");
    job.items.append(namedFilm(9, "VF - Heat"));
    EXPECT_EQ(_pickTopMovieIdsInBackground(job).first(), 9);
}

TEST(HomeTopPicks, LargeAndSmallListsRankAlike)
{
    QList<Movie> films;
    const char *prefixes[] = {"", "EN - ", "FR - ", "MULTI - ", "DE - "};
    for (int i = 1; i <= 700; ++i)
        films.append(namedFilm(i, QString::fromUtf8(prefixes[i % 5]) + QStringLiteral("Film %1").arg(i)));
    QList<qint64> onMain;
    for (const Movie &m : pickTopMoviesByCatalogLanguage(films, u"en-US"))
        onMain.append(m.streamId);
    // The job has no language set and must rank as the direct call does with en-US. Each prefix
    // occurs 140 times in the 700 films, so ties within a tier are tested too.
    EXPECT_EQ(_pickTopMovieIdsInBackground(TopPicksJob<Movie>{std::nullopt, kHomeTopPicks, films}), onMain);
}

TEST_F(HomeCatalogCells, TopFilmsFromALargeListComeFromTheBackgroundJob)
{
    QList<Movie> films;
    for (int i = 1; i <= 700; ++i)
        films.append(namedFilm(i, QStringLiteral("Film %1 Qz%2").arg(i).arg(i * 13)));
    // Index 350 holds id 351, since the ids start at 1. It is the only tagged title, so it must
    // come out ahead of 350 films with lower ids.
    films[350].name = QStringLiteral("EN - Film Favourite");
    runTask(cells->read(playlistCatalogCacheProvider)->saveCachedVodMovies(films, kCatalogProfile));
    const QList<Movie> top = settle(homeMoviesProvider);
    ASSERT_EQ(top.size(), kHomeTopPicks);
    EXPECT_EQ(top.first().streamId, 351);
    EXPECT_EQ(gateRuns(QStringLiteral("pick_top_movies")), 1);
    EXPECT_EQ(settle(featuredMovieProvider)->streamId, 351);
}

TEST_F(HomeCatalogCells, TopPicksWaitForTheMergedCatalogueInTheColdWindow)
{
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "Dune")});
    auto &window = cells->read(catalogColdWindowProvider.notifier());
    window.open();
    // The raw list alone must not release the top picks; they would be chosen from titles that
    // have not been merged yet.
    window.mark(catalogkind::movies, ColdCatalogStage::rawReady);
    EXPECT_TRUE(staysLoading(homeMoviesProvider));
    window.mark(catalogkind::movies, ColdCatalogStage::canonicalReady);
    EXPECT_EQ(settle(homeMoviesProvider).size(), 2);
}

TEST_F(HomeCatalogCells, NoFilmsGiveNoFeaturedFilm)
{
    EXPECT_TRUE(settle(homeMoviesProvider).isEmpty());
    EXPECT_FALSE(settle(featuredMovieProvider));
}

TEST_F(HomeCatalogCells, HasAnyLooksAtTheCanonicalFileFirst)
{
    EXPECT_TRUE(settle(homeHasMoviesProvider)); // no file at all
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    // The only canonical film is in hidden category 9, so the answer is false although the raw
    // file has a visible film. A readable canonical file settles the question alone.
    writeCanonical(catalogkind::movies, {movieLine(1, "Heat", "9")});
    writeRaw(catalogkind::movies, {movieLine(2, "Dune", "1")});
    EXPECT_FALSE(settle(homeHasMoviesProvider));
    // An unreadable canonical file leaves the answer to the raw file.
    writeCanonical(catalogkind::movies, {"{not json"});
    cells->invalidate(homeHasMoviesProvider);
    EXPECT_TRUE(settle(homeHasMoviesProvider));
}

TEST_F(HomeCatalogCells, KindOnDiskIsTrueWithoutAProfileAndFalseWithoutFiles)
{
    EXPECT_FALSE(cells->read(catalogKindOnDiskProvider(catalogkind::series)));
    writeRaw(catalogkind::series, {seriesLine(1, "Show")});
    // Invalidates the whole family, without naming a kind, so the next read looks at the disk
    // again and finds the new file.
    cells->invalidate(catalogKindOnDiskProvider);
    EXPECT_TRUE(cells->read(catalogKindOnDiskProvider(catalogkind::series)));
    // With no active profile there is nothing to look up, and the answer is true even for live,
    // which has no file here.
    cells->read(activeProfileIdProvider.notifier()).deactivate(storage);
    EXPECT_TRUE(cells->read(catalogKindOnDiskProvider(catalogkind::live)));
}

TEST_F(HomeCatalogCells, FirstTenChannels)
{
    QList<QByteArray> lines;
    for (int i = 1; i <= 12; ++i)
        lines.append(channelLine(i, QStringLiteral("Channel %1 Zx%2").arg(i).arg(i * 17)));
    writeCanonical(catalogkind::live, lines);
    EXPECT_EQ(settle(homeLiveStreamsProvider).size(), kHomeLiveStreams);
}

} // namespace
