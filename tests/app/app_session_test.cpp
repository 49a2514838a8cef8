// What start-up wires into the application's cells.
#include "app_test_session.h"
#include "core/backend/backend_session_notifier.h"
#include "core/tmdb/tmdb_cells.h"
#include "fake_tavoro_backend.h"

#include <gtest/gtest.h>

#include <memory>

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
