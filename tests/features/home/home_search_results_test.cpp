#include "features/home/home_search_results.h"

#include "core/catalog_state/catalog_list_cells.h"
#include "core/discovery/genre_browse_index.h"
#include "core/profiles/active_profile.h"
#include "core/search/home_search_service.h"
#include "local_storage_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::waitUntil;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

class HomeSearchResultsTest : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        HomeSearchService::resetShared();
        config.signature = QStringLiteral("p1|1");
        config.moviesIndexPath = folder.file(QStringLiteral("movies.jsonl"));
        config.seriesIndexPath = folder.file(QStringLiteral("series.jsonl"));
        config.liveIndexPath = folder.file(QStringLiteral("live.jsonl"));
        QByteArray films;
        for (int i = 0; i < 12; ++i)
            films += QStringLiteral("{\"stream_id\":%1,\"name\":\"Harbor Story %1 (%2)\"}\n").arg(100 + i).arg(1990 + i).toUtf8();
        films += "{\"stream_id\":200,\"name\":\"Heat (1995)\"}\n{\"stream_id\":201,\"name\":\"Heat (1995)\"}\n";
        writeFile(*config.moviesIndexPath, films);
        writeFile(*config.seriesIndexPath, "{\"series_id\":7,\"name\":\"Harbor Lights\"}\n");
        writeFile(*config.liveIndexPath, "{\"stream_id\":70,\"name\":\"Harbor TV\"}\n");
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            homeSearchServiceConfigProvider.overrideWith(
                [this](fw::Ref &) { return indexed ? std::optional<HomeSearchConfig>(config) : std::nullopt; }),
            allMoviesProvider.overrideWith([this](fw::Ref &) -> QCoro::Task<QList<Movie>> { co_return filmsInMemory; })});
        cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), storage);
        results = std::make_unique<HomeSearchResults>(*cells);
    }
    void TearDown() override
    {
        results.reset();
        cells.reset();
        HomeSearchService::resetShared();
        LocalStorageFixture::TearDown();
    }
    bool settles(const char *state)
    {
        return waitUntil([&] { return results->state() == QLatin1String(state); }, std::chrono::seconds(10));
    }

    tavoro::testing::TempDir folder;
    HomeSearchConfig config;
    bool indexed{true};
    QList<Movie> filmsInMemory;
    LocalStorage storage;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<HomeSearchResults> results;
};

} // namespace

TEST_F(HomeSearchResultsTest, ShortQueriesWaitAndFullRowsAreCutToTen)
{
    results->setQuery(QStringLiteral(" h "));
    EXPECT_EQ(results->state(), QStringLiteral("keepTyping"));
    results->setQuery(QStringLiteral("harbor"));
    ASSERT_TRUE(settles("results"));
    ASSERT_TRUE(waitUntil([&] { return results->live()->count() == 1 && results->series()->count() == 1; }));
    EXPECT_EQ(results->movies()->count(), 10);
    EXPECT_EQ(results->live()->locationOf(0).left(16), QStringLiteral("/player/live/70?"));
}

TEST_F(HomeSearchResultsTest, TwoSourcesOfOneFilmShareOneCard)
{
    results->setQuery(QStringLiteral("heat"));
    ASSERT_TRUE(settles("results"));
    EXPECT_EQ(results->movies()->count(), 1);
}

TEST_F(HomeSearchResultsTest, NothingFoundIsEmptyButAnUnreadableIndexIsAnErrorWithRetry)
{
    results->setQuery(QStringLiteral("zzqqxx"));
    ASSERT_TRUE(settles("empty"));

    // the movie index turns into something that cannot be read
    QFile::remove(*config.moviesIndexPath);
    QDir().mkpath(*config.moviesIndexPath);
    config.signature = QStringLiteral("p1|2");
    cells->invalidate(homeSearchServiceConfigProvider);
    results->setQuery(QStringLiteral("zzqqxy"));
    ASSERT_TRUE(settles("unavailable")) << results->state().toStdString();

    QDir(*config.moviesIndexPath).removeRecursively();
    writeFile(*config.moviesIndexPath, "{\"stream_id\":1,\"name\":\"zzqqxy\"}\n");
    results->retry();
    ASSERT_TRUE(settles("results")) << results->state().toStdString();
    EXPECT_EQ(results->movies()->count(), 1);
}

TEST_F(HomeSearchResultsTest, ALaterQueryReplacesTheEarlierOnesResults)
{
    results->setQuery(QStringLiteral("harbor"));
    results->setQuery(QStringLiteral("heat"));
    ASSERT_TRUE(settles("results"));
    ASSERT_TRUE(waitUntil([&] { return results->movies()->count() == 1; }));
    // the earlier query's answers, had they come late, would have filled the other rows
    QTest::qWait(200);
    EXPECT_EQ(results->movies()->count(), 1);
    EXPECT_EQ(results->live()->count(), 0);
    EXPECT_EQ(results->query(), QStringLiteral("heat"));
}

// Typed while the first catalogue was still coming in: the answer follows once its indexes are
// there, without the words being typed again.
TEST_F(HomeSearchResultsTest, ASearchMadeBeforeTheIndexesCameIsAnsweredAgainWhenTheyCome)
{
    indexed = false;
    cells->invalidate(homeSearchServiceConfigProvider);
    results->setQuery(QStringLiteral("harbor"));
    ASSERT_TRUE(waitUntil([&] { return results->state() != QLatin1String("loading"); }, std::chrono::seconds(10)));
    EXPECT_EQ(results->series()->count(), 0);

    indexed = true;
    cells->invalidate(homeSearchServiceConfigProvider);
    ASSERT_TRUE(settles("results")) << results->state().toStdString();
    ASSERT_TRUE(waitUntil([&] { return results->series()->count() == 1; }));
    EXPECT_EQ(results->query(), QStringLiteral("harbor"));
}

// Indexes rewritten by a later refresh: the cards shown stay until the new answer, so one under
// the pointer never vanishes for the time of the search.
TEST_F(HomeSearchResultsTest, NewIndexesKeepTheShownCardsUntilTheNewAnswer)
{
    results->setQuery(QStringLiteral("harbor"));
    ASSERT_TRUE(waitUntil([&] { return results->series()->count() == 1 && results->live()->count() == 1; }));
    writeFile(*config.seriesIndexPath, "{\"series_id\":7,\"name\":\"Harbor Lights\"}\n{\"series_id\":8,\"name\":\"Harbor Nights\"}\n");
    config.signature = QStringLiteral("p1|2");
    int emptied = 0;
    QObject::connect(results.get(), &HomeSearchResults::changed, [&] { emptied += results->series()->count() == 0 ? 1 : 0; });
    cells->invalidate(homeSearchServiceConfigProvider);
    EXPECT_EQ(results->series()->count(), 1);
    ASSERT_TRUE(waitUntil([&] { return results->series()->count() == 2; }));
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(results->state(), QStringLiteral("results"));
}


// A first catalogue publishes each kind's index once that kind is built: with the channels'
// index there and the films' not yet, films are still found in the catalogue in memory, and a
// film shown does not turn into "No results" when the channels' index comes.
TEST_F(HomeSearchResultsTest, AKindWhoseIndexIsNotBuiltYetIsSearchedInMemory)
{
    Movie film;
    film.streamId = 900;
    film.name = QStringLiteral("Harbor Quay (2001)");
    filmsInMemory = {film};
    config.moviesIndexPath.reset();
    config.seriesIndexPath.reset();
    config.signature = QStringLiteral("p1|live-only");
    cells->invalidate(homeSearchServiceConfigProvider);
    results->setQuery(QStringLiteral("harbor"));
    ASSERT_TRUE(waitUntil([&] { return results->live()->count() == 1 && results->state() == QLatin1String("results"); }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitUntil([&] { return results->movies()->count() == 1; }, std::chrono::seconds(10))) << results->movies()->count();
}
