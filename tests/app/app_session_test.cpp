// What start-up wires into the application's cells.
#include "app_test_session.h"
#include "core/backend/backend_session_notifier.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_tavoro_backend.h"
#include "framework/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

TEST(AppSession, MetadataKeyComesFromTheAccountBackend)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    backend.setTmdbKey(QStringLiteral("backend-key-1"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { qunsetenv("TAVORO_BACKEND_URL"); });
    tavoro::testing::AppTestSession app;
    auto &cells = app.open().container();
    tavoro::testing::runTask(cells.read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    const tavoro::TmdbKeySource source = cells.read(tavoro::tmdbKeySourceProvider);
    EXPECT_EQ(tavoro::testing::runTask(source()), QStringLiteral("backend-key-1"));
}

TEST(AppSession, LogoWaitsForTheAccountsProfilesAtMostEightSeconds)
{
    tavoro::fakes::FakeTavoroBackend backend;
    // the profile list the picker needs answers long after the limit (in fake time)
    backend.delayNext(QStringLiteral(".*/profiles"), 1500ms);
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) { qunsetenv("TAVORO_BACKEND_URL"); });
    tavoro::fw::ScopedFakeClock clock;
    tavoro::testing::AppTestSession app;
    tavoro::AppBootstrap &bootstrap = app.openSignedIn().bootstrap();

    auto restore = bootstrap.restoreCredentials();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/profiles")) > 0; }));
    clock->advance(7900ms);
    tavoro::testing::waitUntil([] { return false; }, 50ms);
    EXPECT_FALSE(bootstrap.ready()) << "the logo stays while the profiles are on their way";
    clock->advance(100ms);
    EXPECT_TRUE(bootstrap.ready());
    EXPECT_FALSE(restore.isReady()) << "the profiles are still fetched behind";
    // the late answer ends the restore without a second change
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return restore.isReady(); }));
    EXPECT_TRUE(bootstrap.ready());
}
