/*
 * Checks the provider cells that hold the TMDB key, the service built from it and the season and
 * episode data. The fixture swaps storage, endpoints and key source for its own, with a fake
 * server that knows a single key. A test puts the storage in the wanted state, then makes a
 * container and reads the cells through it. The backend fields of the fixture steer what the key
 * source answers and count how often it is asked.
 */
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/tmdb_cells.h"

#include "core/storage/local_storage_provider.h"
#include "fake_tmdb.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class TmdbCellsTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        fake.addApiKey(QStringLiteral("backend-key-1"));
        fake.addShow(fakes::FakeTmdbTitle{.id = 70523, .title = QStringLiteral("Dark"), .date = QStringLiteral("2017-12-01")});
        fake.setSeason(70523, 1, QJsonArray{QJsonObject{{"episode_number", 1}, {"overview", "One"}}});
    }

    // Every container works on the fixture's one storage, so a key stored before the call is there
    // for its cells. The key source captures the fixture itself, so the container must not outlive
    // it.
    std::unique_ptr<fw::ProviderContainer> container()
    {
        return std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            tmdbEndpointsProvider.overrideWithValue(TmdbEndpoints{fake.apiBase(), fake.url(QStringLiteral(""))}),
            tmdbKeySourceProvider.overrideWithValue([this]() -> QCoro::Task<QString> {
                // Counted on entry, before the wait and a possible failure, so calls that fail are
                // counted too.
                ++backendCalls;
                // Keeps the call open for a while, so that a second caller can arrive before the
                // first has its answer.
                co_await fw::Clock::instance().delay(std::chrono::milliseconds(20));
                if (backendFails)
                    throw std::runtime_error("backend down");
                co_return backendKey;
            })});
    }

    fakes::FakeTmdb fake;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    int backendCalls{0};
    bool backendFails{false};
    // The blanks are deliberate: the tests expect the key without them, both in the cell and in
    // storage.
    QString backendKey{QStringLiteral(" backend-key-1 ")};
};

} // namespace

TEST_F(TmdbCellsTest, KeyFromBackendIsStoredAndBuildsANewService)
{
    auto c = container();
    EXPECT_EQ(c->read(tmdbApiKeyProvider), std::nullopt);
    // Kept for comparison: a new key has to lead to another service object, not to a change inside
    // the one already handed out.
    const auto before = c->read(tmdbServiceProvider);
    EXPECT_FALSE(before->hasUsableKey());
    runTask(c->read(tmdbApiKeyProvider.notifier()).refreshFromBackend());
    EXPECT_EQ(c->read(tmdbApiKeyProvider), QStringLiteral("backend-key-1"));
    EXPECT_EQ(storage->getTmdbApiKey(), QStringLiteral("backend-key-1"));
    EXPECT_FALSE(storeFilesContain("backend-key-1")) << "the key lives in the secure store";
    EXPECT_NE(c->read(tmdbServiceProvider), before);
    EXPECT_TRUE(c->read(tmdbServiceProvider)->hasUsableKey());

    // An empty answer from the backend must not wipe the key already held; the failing call
    // further down must not either.
    backendKey.clear();
    runTask(c->read(tmdbApiKeyProvider.notifier()).refreshFromBackend());
    EXPECT_EQ(c->read(tmdbApiKeyProvider), QStringLiteral("backend-key-1"));
    backendFails = true;
    runTask(c->read(tmdbApiKeyProvider.notifier()).refreshFromBackend());
    EXPECT_EQ(c->read(tmdbApiKeyProvider), QStringLiteral("backend-key-1"));
}

TEST_F(TmdbCellsTest, RecoveryIsSingleFlightAndRateLimited)
{
    // The fake server was given only backend-key-1, so it rejects this one.
    runTask(storage->setTmdbApiKey(QStringLiteral("revoked-key")));
    auto c = container();
    auto &notifier = c->read(tmdbApiKeyProvider.notifier());
    // Both recoveries are started before either is awaited. The second must join the call in
    // progress, so both get the key while the backend is asked once.
    auto first = notifier.recoverRejectedKey();
    auto second = notifier.recoverRejectedKey();
    EXPECT_EQ(runTask(std::move(first)), QStringLiteral("backend-key-1"));
    EXPECT_EQ(runTask(std::move(second)), QStringLiteral("backend-key-1"));
    EXPECT_EQ(backendCalls, 1);
    // The empty result means that no new attempt was made, which the unchanged count confirms.
    EXPECT_EQ(runTask(notifier.recoverRejectedKey()), std::nullopt) << "within 5 minutes of the last attempt";
    EXPECT_EQ(backendCalls, 1);
}

TEST_F(TmdbCellsTest, RevokedKeyIsReplacedOnTheFlyByTheService)
{
    runTask(storage->setTmdbApiKey(QStringLiteral("revoked-key")));
    auto c = container();
    const auto service = c->read(tmdbServiceProvider);
    // The service still holds the rejected key. This one call has to notice that, fetch a new key
    // and ask again, so that the caller sees nothing but the show.
    const auto show = runTask(service->getShowById(70523));
    ASSERT_TRUE(show);
    EXPECT_EQ(backendCalls, 1);
    EXPECT_EQ(c->read(tmdbApiKeyProvider), QStringLiteral("backend-key-1"));
}

TEST_F(TmdbCellsTest, SeasonCellRetriesSixtySecondsAfterAnOutage)
{
    // Set before the container exists, so the cell's retry wait runs on the fake clock from the
    // start.
    fw::ScopedFakeClock clock;
    runTask(storage->setTmdbApiKey(QStringLiteral("backend-key-1")));
    auto c = container();
    fake.setOutage(503);
    // Keeps a listener on the cell for the whole test; the callback does nothing, as the values
    // are read separately. The key names the season first and then the show.
    fw::Subscription keep = c->listen(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{1, 70523}), [](const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return !c->read(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{1, 70523})).isLoading(); }));
    // An outage ends in an empty list and not in an error state, so users of the cell need no
    // special case.
    EXPECT_TRUE(c->read(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{1, 70523})).value().isEmpty());
    fake.setOutage(0);
    // 59 seconds are one short of the retry, so the list must still be empty although the server
    // answers again; the next second completes the 60.
    clock->advance(std::chrono::seconds(59));
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->read(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{1, 70523})).value().isEmpty());
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] {
        const auto &v = c->read(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{1, 70523}));
        return v.hasValue() && !v.value().isEmpty();
    }));
    EXPECT_EQ(runTask(c->readAsync(episodeTmdbMediaProvider(TmdbEpisodeKey{1, 1, 70523}))).overview, QStringLiteral("One"));
    // A show id of 0 yields the empty default instead of data or an error.
    EXPECT_EQ(runTask(c->readAsync(episodeTmdbMediaProvider(TmdbEpisodeKey{1, 1, 0}))), EpisodeTmdbMedia{});
}
