/*
 * Runs the trending, genre browse and search configuration providers inside containers, over a
 * catalogue on disk and a fake TMDB server. Containers made in one test share the fixture's
 * storage, which is how a later one can reuse what an earlier one saved. The search tests depend
 * on order: an index file is written or removed first, then the provider is invalidated or the
 * cold window moves on, and only then is the configuration read again.
 */
#include "core/discovery/genre_browse_index.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/discovery/trending_cells.h"
#include "discovery_cells_fixture.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {
class TrendingCellsTest : public DiscoveryCellsFixture {};
} // namespace


TEST_F(TrendingCellsTest, TrendingMoviesMatchTheCatalogueAndAreCached)
{
    auto c = container();
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
    // The caches are built directly on the storage, outside the container, so the checks below
    // show that the match was saved and not just held in memory.
    PlaylistCatalogCache cache(*storage);
    DerivedResultCaches caches(*storage, cache);
    const auto signature = caches.getHomeComputeSignature(QStringLiteral("home_trending_movies_v4"), kProfile);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->startsWith(QStringLiteral("v5|")));
    EXPECT_EQ(runTask(caches.getCachedHomeHeroTrendingMovies(kProfile)).size(), 2);
    // a new container inside six hours reuses the stored rows
    auto again = container();
    EXPECT_EQ(matchedMovieIds(*again), (QList<qint64>{2, 3}));
}

TEST_F(TrendingCellsTest, HidingACategoryChangesTheStampAndDropsItsTitles)
{
    auto c = container();
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
    // Title 3 belongs to category 9. The rows saved a moment ago are still young, so only a
    // changed stamp can keep 3 from being served again.
    c->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2}));
}

TEST_F(TrendingCellsTest, OutageShowsTheLastGoodRows)
{
    {
        // The inner scope destroys the first container before the outage begins, so the second
        // cannot draw on its memory and depends on what was stored.
        auto c = container();
        EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
    }
    fake.setOutage(503);
    auto c = container();
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
}

TEST_F(TrendingCellsTest, WithoutProfileOrFileTheDiskPathStepsAside)
{
    // This container is built by hand with no profile chosen; the fixture's container() is used
    // further down for the case with one.
    auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(storage), catalogDiskStoreProvider.overrideWithValue(store),
        tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))})});
    EXPECT_EQ(runTask(c->readAsync(_matchedTrendingMoviesDiskProvider)), std::nullopt);
    // No request at all shows that the path gave up before turning to the server.
    EXPECT_EQ(fake.requestCount(), 0);
    // Now a profile is present but its movie file is not, and the answer is again nullopt, which
    // is distinct from an empty list of matches.
    QFile::remove(store.canonicalPath(kProfile, QStringLiteral("movies")));
    auto withProfile = container();
    EXPECT_EQ(runTask(withProfile->readAsync(_matchedTrendingMoviesDiskProvider)), std::nullopt);
}

TEST_F(TrendingCellsTest, GenreBrowseIndexFromDiskHydratesFullRecords)
{
    auto c = container();
    const auto index = runTask(c->readAsync(genreBrowseMovieIndexProvider));
    ASSERT_TRUE(index);
    // An index built from disk carries the catalogue's path in place of the records by id, so full
    // records have to be fetched by hydration.
    ASSERT_TRUE(index->catalogPath);
    EXPECT_FALSE(index->byId);
    const auto hit = index->index->findMatch(QStringLiteral("heat"), QStringLiteral("1995"));
    ASSERT_TRUE(hit);
    // Both inputs carry nothing but an id. Hydration fills in the record for the first and leaves
    // out 999, which the catalogue lacks, instead of handing back a bare stub.
    Movie stub;
    stub.streamId = hit->streamId;
    Movie missing;
    missing.streamId = 999;
    const QList<Movie> full = runTask(hydrateGenreBrowseMovies(index, {stub, missing}));
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full[0].categoryId, QStringLiteral("9"));
}

TEST_F(TrendingCellsTest, SearchConfigurationSignatureFollowsFilesAndHiddenSets)
{
    auto c = container();
    EXPECT_EQ(c->read(homeSearchServiceConfigProvider), std::nullopt);
    QFile live(store.searchIndexPath(kProfile, QStringLiteral("live")));
    ASSERT_TRUE(live.open(QIODevice::WriteOnly));
    live.write("{}\n");
    live.close();
    c->invalidate(homeSearchServiceConfigProvider);
    const auto config = c->read(homeSearchServiceConfigProvider);
    ASSERT_TRUE(config);
    // One kind's index is enough for a configuration; the path of a kind without a file stays
    // empty.
    EXPECT_FALSE(config->moviesIndexPath);
    EXPECT_EQ(config->liveIndexPath, store.searchIndexPath(kProfile, QStringLiteral("live")));
    EXPECT_EQ(config->signature.count(QLatin1Char('|')), 4);
    c->read(hiddenSeriesCategoryIdsProvider.notifier()).setHidden({QStringLiteral("b"), QStringLiteral("a")});
    // The hidden ids are set as b, a but appear sorted, so the same set gives the same signature
    // in whatever order it was built. No invalidation is needed here, unlike for the files.
    EXPECT_TRUE(c->read(homeSearchServiceConfigProvider)->signature.endsWith(QStringLiteral("|hs:a,b|hl:")));
}

// The configuration does not watch the index files: a rewritten file shows in the signature only
// once the refresh invalidates the search index, and a removed one drops out the same way.
TEST_F(TrendingCellsTest, RewrittenSearchIndexShowsAfterTheSearchIndexIsInvalidated)
{
    auto c = container();
    const QString path = store.searchIndexPath(kProfile, QStringLiteral("movies"));
    // The file object closes when the lambda returns, so the bytes are written out before the next
    // read of the configuration.
    auto writeIndex = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    writeIndex("{}\n");
    c->invalidate(homeSearchServiceConfigProvider);
    const auto before = c->read(homeSearchServiceConfigProvider);
    ASSERT_TRUE(before);

    writeIndex("{\"a\":1}\n{\"b\":2}\n");
    EXPECT_EQ(c->read(homeSearchServiceConfigProvider), before);
    invalidateHomeSearchIndexForWidget(*c);
    const auto after = c->read(homeSearchServiceConfigProvider);
    ASSERT_TRUE(after);
    EXPECT_NE(after->signature, before->signature);
    EXPECT_EQ(after->moviesIndexPath, path);

    QFile::remove(path);
    invalidateHomeSearchIndexForWidget(*c);
    const auto gone = c->read(homeSearchServiceConfigProvider);
    // Both outcomes are valid: no configuration when no kind has an index, or one without a movie
    // path when another kind still has its own.
    EXPECT_TRUE(!gone || !gone->moviesIndexPath);
}

// The first catalogue publishes a kind's index while the refresh still builds the others: the
// search finds that kind at once, without waiting for the refresh's end.
TEST_F(TrendingCellsTest, SearchConfigurationFindsAKindsIndexOnceTheFirstCatalogueHasBuiltIt)
{
    auto c = container();
    auto &window = c->read(catalogColdWindowProvider.notifier());
    window.open();
    EXPECT_EQ(c->read(homeSearchServiceConfigProvider), std::nullopt);
    const QString path = store.searchIndexPath(kProfile, QStringLiteral("movies"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}\n");
    f.close();
    // The file already exists at this point, so only the stage makes the difference: rawReady
    // leaves the configuration empty, and canonicalReady makes it appear without an explicit
    // invalidation.
    window.mark(QStringLiteral("movies"), ColdCatalogStage::rawReady);
    EXPECT_EQ(c->read(homeSearchServiceConfigProvider), std::nullopt) << "the raw list has no index yet";
    window.mark(QStringLiteral("movies"), ColdCatalogStage::canonicalReady);
    const auto config = c->read(homeSearchServiceConfigProvider);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->moviesIndexPath, path);
}
