// What start-up wires into the application's cells.
#include "app_test_session.h"
#include "core/api/playlist_health.h"
#include "core/api/xtream_providers.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_sync_service.h"
#include "core/history/history_sync.h"
#include "core/history/watch_history_store.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/prefs/download_folder_access.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_tavoro_backend.h"
#include "framework/clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// Runs real application sessions and then looks at the cells, the bootstrap or the storage to see
// what opening, signing in, restoring or closing left there. Tests that need an account start the
// fake backend and publish its address in TAVORO_BACKEND_URL before they open the session. Closing
// an AppTestSession and opening it again plays the next run of the app, because the data folder
// stays the same. Work is either run to its end with runTask or left under way while waitUntil
// turns the event loop. Limits and probe intervals are crossed on a fake clock instead of being
// waited out.
TEST(AppSession, MetadataKeyComesFromTheAccountBackend)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    backend.setTmdbKey(QStringLiteral("backend-key-1"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    // Owns nothing: the pointer is non-null only so that the deleter runs at scope exit. Declared
    // after the backend and before the app, it acts once the session is gone and while the fake
    // server still exists.
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { tavoro::testing::useClosedBackend(); });
    tavoro::testing::AppTestSession app;
    auto &cells = app.open().container();
    tavoro::testing::runTask(cells.read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    // The cell holds a function, not the key; the key comes from running the task that function
    // returns.
    const tavoro::TmdbKeySource source = cells.read(tavoro::tmdbKeySourceProvider);
    EXPECT_EQ(tavoro::testing::runTask(source()), QStringLiteral("backend-key-1"));
}

TEST(AppSession, MetadataKeyIsFetchedAgainAtSignInAndAtEveryStart)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    backend.setTmdbKey(QStringLiteral("backend-key-1"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { tavoro::testing::useClosedBackend(); });
    tavoro::testing::AppTestSession app;
    // Goes through app.session at every call, because closing and opening replaces the session;
    // the container reference taken below is dead after the close.
    const auto storedKey = [&] { return app.session->container().read(tavoro::tmdbApiKeyProvider); };

    auto &cells = app.open().container();
    tavoro::testing::runTask(cells.read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return storedKey() == QStringLiteral("backend-key-1"); }));

    // the account's key changed while the app was closed: the next start takes the new one
    backend.setTmdbKey(QStringLiteral("backend-key-2"));
    app.close();
    tavoro::AppBootstrap &bootstrap = app.open().bootstrap();
    // Opening alone still shows the key kept from the last run; the new one is expected only after
    // restoreCredentials.
    EXPECT_EQ(storedKey(), QStringLiteral("backend-key-1"));
    tavoro::testing::runTask(bootstrap.restoreCredentials());
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return storedKey() == QStringLiteral("backend-key-2"); }));
}

TEST(AppSession, LogoWaitsForTheAccountsProfilesAtMostEightSeconds)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { tavoro::testing::useClosedBackend(); });
    // Declared before the app, so the fake clock is in place when the session opens and outlasts
    // it.
    tavoro::fw::ScopedFakeClock clock;
    tavoro::testing::AppTestSession app;
    tavoro::testing::runTask(app.open().container().read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    // This first run only leaves a signed-in account in the folder for the second one to restore.
    app.close();

    tavoro::AppBootstrap &bootstrap = app.open().bootstrap();
    // no profile on the device: the picker needs the account's, which answer long after the
    // limit (in fake time)
    app.session->storage().saveViewerProfiles({});
    // The real waits before the checks add up to about 250 ms, well inside this delay, while the
    // fake clock covers the full limit: 7900 + 100 = 8000 ms.
    backend.delayNext(QStringLiteral("/profiles"), 1500ms);
    auto restore = bootstrap.restoreCredentials();
    // A condition that never holds turns the event loop for the given time; here it lets the
    // restore get as far as waiting for the profiles.
    tavoro::testing::waitUntil([] { return false; }, 200ms);
    ASSERT_FALSE(restore.isReady());
    clock->advance(7900ms);
    tavoro::testing::waitUntil([] { return false; }, 50ms);
    EXPECT_FALSE(bootstrap.ready()) << "the logo stays while the profiles are on their way";
    clock->advance(100ms);
    // Nothing turns the event loop after the advance, so readiness has to follow from the clock
    // step alone.
    EXPECT_TRUE(bootstrap.ready());
    EXPECT_FALSE(restore.isReady()) << "the profiles are still fetched behind";
    // the late answer still reaches the stored profile list
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return restore.isReady(); }));
    // The list was emptied before the restore, so both entries come from the late answer.
    EXPECT_EQ(app.session->storage().getViewerProfiles().size(), 2);
}

TEST(AppSession, ProviderHealthIsCheckedAgainOnReturnToTheForeground)
{
    tavoro::fw::ScopedFakeClock clock;
    tavoro::testing::AppTestSession app;
    auto &cells = app.open().container();
    int probes = 0;
    auto &monitor = cells.read(tavoro::playlistHealthMonitorProvider.notifier());
    // Answers at once with an online verdict, so the counter shows how often the monitor asks
    // without any network.
    monitor.setProbeForTesting([&](tavoro::Credential) -> QCoro::Task<tavoro::PlaylistHealth> {
        ++probes;
        co_return tavoro::PlaylistHealth{tavoro::PlaylistHealthStatus::online, 120, std::nullopt};
    });
    tavoro::Credential provider;
    // a closed port of this machine: other parts of the session (the download limits) ask the panel too
    provider.serverUrl = QStringLiteral("http://127.0.0.1:9");
    provider.username = QStringLiteral("u");
    provider.password = QStringLiteral("p");
    cells.read(tavoro::credentialProvider.notifier()).set(provider);
    // the shell's provider notice watches the verdict
    const auto watching = cells.listen(tavoro::playlistHealthMonitorProvider, [](const auto &) {});
    // Moves the fake time, then turns the real event loop briefly so that what the due timers set
    // off can run.
    const auto advance = [&](tavoro::fw::Millis by) {
        clock->advance(by);
        tavoro::testing::waitUntil([] { return false; }, 20ms);
    };
    advance(tavoro::playlist_health::firstProbe);
    ASSERT_EQ(probes, 1);

    tavoro::AppBootstrap &bootstrap = app.session->bootstrap();
    // before the start-up is done a return changes only the foreground flag
    bootstrap.onLifecycleChanged(tavoro::AppLifecycleState::paused);
    bootstrap.onLifecycleChanged(tavoro::AppLifecycleState::resumed);
    advance(tavoro::playlist_health::minimumDelay);
    EXPECT_EQ(probes, 1);

    tavoro::testing::runTask(bootstrap.restoreCredentials());
    ASSERT_TRUE(bootstrap.ready());
    bootstrap.onLifecycleChanged(tavoro::AppLifecycleState::paused);
    // Going from paused to inactive is not yet a return: the count must stay at 1 until resumed
    // arrives.
    bootstrap.onLifecycleChanged(tavoro::AppLifecycleState::inactive);
    advance(tavoro::playlist_health::minimumDelay);
    EXPECT_EQ(probes, 1);
    // back from the background without an account: the provider is asked again, not 10 min later
    bootstrap.onLifecycleChanged(tavoro::AppLifecycleState::resumed);
    advance(tavoro::playlist_health::minimumDelay);
    EXPECT_EQ(probes, 2);
}

TEST(AppSession, StartRefreshesTheRecordOfADownloadFolderReplacedSinceTheLastRun)
{
    tavoro::testing::AppTestSession app;
    tavoro::testing::TempDir outside;
    const QString path = outside.path() + QStringLiteral("/Downloads");
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(tavoro::DownloadFolderAccess(app.open().storage()).persist(path));
    app.close();

    // replaced while the app was closed; the old inode stays taken so the new one differs
    ASSERT_TRUE(QDir(path).removeRecursively());
    // Must come between the removal and the new folder: a file system that reuses inode numbers
    // could otherwise give the new folder the old one, and the last check would pass without any
    // refresh.
    ASSERT_TRUE(QDir().mkpath(outside.path() + QStringLiteral("/holder")));
    ASSERT_TRUE(QDir().mkpath(path));
    const auto now = tavoro::identifyDownloadFolder(path);
    ASSERT_TRUE(now);

    // No restoreCredentials runs here, so opening the session has to be enough. The path is
    // unchanged; only the inode tells the two folders apart.
    const auto record = tavoro::DownloadFolderAccess(app.open().storage()).stored();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path, path);
    EXPECT_EQ(record->inode, now->inode);
}

// The closing views start an upload of the account sync (the player's last watch position): the
// session closes its store once that upload is through, so what it writes at its end still finds
// the store open. Here the upload fails late: its profile stays marked for the next upload.
TEST(AppSession, AnUploadStillRunningAtCloseEndsBeforeTheStoreCloses)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { tavoro::testing::useClosedBackend(); });
    tavoro::testing::AppTestSession app;
    auto &cells = app.open().container();
    tavoro::testing::runTask(cells.read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    // This shared pointer keeps the service alive past the close, so it can still be asked whether
    // it is busy.
    const std::shared_ptr<tavoro::BackendSyncService> sync = tavoro::accountSyncService(cells);
    tavoro::testing::runTask(sync->hydrateRemoteProfiles());
    const tavoro::ViewerProfile profile = app.session->storage().getViewerProfiles().at(0);
    ASSERT_TRUE(profile.remoteId.has_value());
    cells.read(tavoro::activeProfileIdProvider.notifier()).activate(profile.id, app.session->storage());
    tavoro::testing::runTask(sync->pullProfileState(profile));
    // Written after the pull, so the device has progress to upload; 60000 of 120000 matches the
    // 0.5 passed with it.
    tavoro::testing::runTask(
        tavoro::WatchHistoryStore(app.session->storage()).updateProgress(QStringLiteral("movie"), 42, 0.5, 60000, 120000));

    tavoro::fakes::FakeReply late = tavoro::fakes::FakeReply::error(503);
    late.delay = 400ms;
    backend.failNext(QStringLiteral("/profiles/.*/history"), late);
    auto failure = std::make_shared<QString>();
    // The lambda captures nothing: its closure is gone after this statement, while parameters live
    // on in the coroutine's frame. Nobody awaits the task, so an exception is noted in the shared
    // string.
    [](std::shared_ptr<tavoro::BackendSyncService> s, std::shared_ptr<QString> out) -> QCoro::Task<> {
        try {
            co_await s->pushHistoryForActiveProfile(false);
        } catch (const std::exception &e) {
            *out = QString::fromUtf8(e.what());
        }
    }(sync, failure);
    // Without an upload under way here, the close would have nothing to wait for and the test
    // would prove nothing.
    ASSERT_TRUE(sync->isBusy());
    app.close();
    EXPECT_FALSE(sync->isBusy()) << "the store closed under a running upload";
    // Twice the reply's 400 ms delay, so an upload left behind by the close would resume within
    // this wait and could still report its failure.
    QTest::qWait(800);
    EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
    // the next run uploads the profile again
    EXPECT_TRUE(tavoro::HistorySync(app.open().storage()).getDirtyRemoteProfileIds().contains(profile.id));
}
