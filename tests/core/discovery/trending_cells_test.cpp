#include "core/discovery/genre_browse_index.h"
#include "core/discovery/trending_cells.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/models/catalog_title_match_key.h"
#include "core/prefs/interface_language.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_tmdb.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

const QString kProfile = QStringLiteral("p1");

class TrendingCellsTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(kProfile);
        runTask(storage->setTmdbApiKey(QStringLiteral("trend-key-1")));
        setTmdbContentLanguage(*storage, QStringLiteral("en-US"));
        fake.addApiKey(QStringLiteral("trend-key-1"));
        addTrending(693134, "Dune: Part Two", "2024-02-27", 90);
        addTrending(949, "Heat", "1995-12-15", 50);
        addTrending(11, "Alien", "1979-05-25", 40);
        fakes::FakeTmdbTitle dark{.id = 70523, .title = QStringLiteral("Dark"), .date = QStringLiteral("2017-12-01")};
        fake.addShow(dark);
        QDir().mkpath(store.rootPath() + QStringLiteral("/catalog"));
        writeMovies({movie(2, "FR: Dune Part 2 4K", "2024", "5"), movie(3, "Heat", "1995", "9"), movie(4, "Dune (1984)", "1984", "5")});
    }

    void addTrending(qint64 id, const char *title, const char *date, double popularity)
    {
        fake.addMovie({.id = id, .title = QString::fromUtf8(title), .date = QString::fromLatin1(date), .popularity = popularity});
    }
    static QJsonObject movie(qint64 id, const char *name, const char *year, const char *category)
    {
        Movie m;
        m.streamId = id;
        m.name = QString::fromUtf8(name);
        m.year = QString::fromLatin1(year);
        m.categoryId = QString::fromLatin1(category);
        m.titleMatchKey = CatalogTitleMatchKey::build(m.name, m.year);
        return m.toJson();
    }
    void writeMovies(const QList<QJsonObject> &records)
    {
        QFile f(store.canonicalPath(kProfile, QStringLiteral("movies")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QJsonObject &r : records)
            f.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
    }

    std::unique_ptr<fw::ProviderContainer> container()
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            catalogDiskStoreProvider.overrideWithValue(store),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))})});
        c->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        return c;
    }

    QList<qint64> matchedMovieIds(fw::ProviderContainer &c)
    {
        const auto pairs = runTask(c.readAsync(_matchedTrendingMoviesDiskProvider));
        QList<qint64> ids;
        for (const auto &p : pairs.value_or(QList<MatchedTrendingMovie>{}))
            ids.append(p.iptv.streamId);
        return ids;
    }

    fakes::FakeTmdb fake;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    TempDir catalogRoot;
    CatalogDiskStore store{catalogRoot.path()};
};

} // namespace

TEST_F(TrendingCellsTest, TrendingMoviesMatchTheCatalogueAndAreCached)
{
    auto c = container();
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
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
    c->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2}));
}

TEST_F(TrendingCellsTest, OutageShowsTheLastGoodRows)
{
    {
        auto c = container();
        EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
    }
    fake.setOutage(503);
    auto c = container();
    EXPECT_EQ(matchedMovieIds(*c), (QList<qint64>{2, 3}));
}

TEST_F(TrendingCellsTest, WithoutProfileOrFileTheDiskPathStepsAside)
{
    auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(storage), catalogDiskStoreProvider.overrideWithValue(store),
        tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))})});
    EXPECT_EQ(runTask(c->readAsync(_matchedTrendingMoviesDiskProvider)), std::nullopt);
    EXPECT_EQ(fake.requestCount(), 0);
    QFile::remove(store.canonicalPath(kProfile, QStringLiteral("movies")));
    auto withProfile = container();
    EXPECT_EQ(runTask(withProfile->readAsync(_matchedTrendingMoviesDiskProvider)), std::nullopt);
}

TEST_F(TrendingCellsTest, GenreBrowseIndexFromDiskHydratesFullRecords)
{
    auto c = container();
    const auto index = runTask(c->readAsync(genreBrowseMovieIndexProvider));
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->catalogPath);
    EXPECT_FALSE(index->byId);
    const auto hit = index->index->findMatch(QStringLiteral("heat"), QStringLiteral("1995"));
    ASSERT_TRUE(hit);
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
    EXPECT_FALSE(config->moviesIndexPath);
    EXPECT_EQ(config->liveIndexPath, store.searchIndexPath(kProfile, QStringLiteral("live")));
    EXPECT_EQ(config->signature.count(QLatin1Char('|')), 4);
    c->read(hiddenSeriesCategoryIdsProvider.notifier()).setHidden({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_TRUE(c->read(homeSearchServiceConfigProvider)->signature.endsWith(QStringLiteral("|hs:a,b|hl:")));
}
