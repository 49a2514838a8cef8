// The refresh entry through the background refresh, against the fake panel and the fake M3U host:
// what it stores and which cells it tells.
#include "core/playlist_refresh/playlist_background_refresh.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/playlist_refresh/playlist_refresh_invalidation.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "fake_m3u_playlist.h"
#include "refresh_fixture.h"

using namespace std::chrono_literals;

namespace tavoro {
namespace {

class RefreshFromRefTest : public testing::RefreshFixture {
protected:
    void makeCells(const Credential &saved)
    {
        testing::runTask(storage.saveCredential(saved, profile));
        cells = refreshCells();
    }
    void TearDown() override
    {
        cells.reset();
        RefreshFixture::TearDown();
    }
    PlaylistRefreshRunState refreshNow()
    {
        // the outcome as published: the fake clock moves while the network answers, so a shown
        // outcome may already be hidden again when the run's task ends
        std::optional<PlaylistRefreshRunState> outcome;
        const fw::Subscription sub = cells->listen(playlistBackgroundRefreshProvider, [&](const PlaylistRefreshRunState &s) {
            if (s.phase == PlaylistRefreshPhase::completed || s.phase == PlaylistRefreshPhase::failed)
                outcome = s;
        });
        const fw::SharedTask<void> run = cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
        testing::driveWithNetwork([](fw::SharedTask<void> r) -> QCoro::Task<bool> {
            co_await r;
            co_return true;
        }(run), *clock);
        // the cells are told after the next frame, which a loaded machine may draw late
        testing::waitUntil([&] { return outcome.has_value(); });
        return outcome.value_or(cells->read(playlistBackgroundRefreshProvider));
    }
    quint64 filesCounter(const QString &kind) { return cells->read(catalogPublicationProvider).filesOf(kind); }

    std::unique_ptr<fw::ProviderContainer> cells;
};

TEST_F(RefreshFromRefTest, XtreamRefreshStoresItsTimeAndTellsTheChangedKindsOnly)
{
    generate(120, 4);
    makeCells(credential());
    const PlaylistRefreshRunState first = refreshNow();
    EXPECT_EQ(first.phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(first.deliveredKinds, (QSet<QString>{catalogkind::live, catalogkind::movies, catalogkind::series}));
    EXPECT_TRUE(state.getPlaylistLastSuccessfulRefreshAt(profile).has_value());
    EXPECT_FALSE(state.isPlaylistCacheInvalidated(profile));
    for (const QString &kind : playlistRefreshKinds)
        EXPECT_EQ(filesCounter(kind), 1u) << kind.toStdString();

    // nothing changed: still a successful refresh, no cell told
    clock->advance(1h);
    const PlaylistRefreshRunState second = refreshNow();
    EXPECT_EQ(second.phase, PlaylistRefreshPhase::completed);
    EXPECT_TRUE(second.deliveredKinds.isEmpty());
    for (const QString &kind : playlistRefreshKinds)
        EXPECT_EQ(filesCounter(kind), 1u) << kind.toStdString();
}

TEST_F(RefreshFromRefTest, M3uCredentialRunsTheM3uRefreshAndDeliversEveryKind)
{
    fakes::FakeM3uPlaylistServer host;
    makeCells(Credential::m3uList(host.url(QStringLiteral("/plain.m3u")).toString()));
    const PlaylistRefreshRunState done = refreshNow();
    EXPECT_EQ(done.phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(done.deliveredKinds, (QSet<QString>{catalogkind::live, catalogkind::movies, catalogkind::series}));
    EXPECT_EQ(rawLines(catalogkind::movies), 30);
}

TEST_F(RefreshFromRefTest, AnHtmlAnswerFailsTheRunWithTheCatalogueKept)
{
    fakes::FakeM3uPlaylistServer host;
    makeCells(Credential::m3uList(host.url(QStringLiteral("/plain.m3u")).toString()));
    refreshNow();
    const QByteArray films = [&] {
        QFile f(store()._path(profile, catalogkind::movies));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    testing::runTask(storage.saveCredential(Credential::m3uList(host.url(QStringLiteral("/page.html")).toString()), profile));
    const PlaylistRefreshRunState failed = refreshNow();
    EXPECT_EQ(failed.phase, PlaylistRefreshPhase::failed);
    EXPECT_EQ(failed.message, QStringLiteral("Playlist refresh failed"));
    QFile f(store()._path(profile, catalogkind::movies));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), films);
    EXPECT_TRUE(reported(QStringLiteral("playlist refresh")));
}

// A session can close while its refresh downloads (or just after it): the run ends quietly and
// nothing of it reaches the cells that are gone or the store behind them.
TEST_F(RefreshFromRefTest, ClosingTheCellsMidDownloadEndsTheRunWithoutTouchingThem)
{
    generate(400, 4);
    panel.setPieceDelay(30ms);
    makeCells(credential());
    const fw::SharedTask<void> run = cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
    ASSERT_TRUE(testing::waitUntil([&] {
        if (clock->pendingTimers() > 0)
            clock->advance(100ms);
        return panel.actionsSeen().contains(QStringLiteral("get_live_streams"));
    }));
    cells.reset();
    // the rest of the lists fails against the closed panel, as when the app quits mid-refresh
    panel.scriptNext(fakes::FakeReply::error(500), 1000);
    testing::driveWithNetwork([](fw::SharedTask<void> r) -> QCoro::Task<bool> {
        co_await r;
        co_return true;
    }(run), *clock);
    EXPECT_TRUE(run.isDone());
    EXPECT_FALSE(state.getPlaylistLastSuccessfulRefreshAt(profile).has_value());
}

// A refresh belongs to its session: signed out, or switched to a profile that starts no refresh
// of its own, while the lists download, the old run ends as cancelled and stores nothing more for
// the profile it was for (no catalogue file, no refresh time, no "updated").
TEST_F(RefreshFromRefTest, ASessionClosedMidDownloadEndsItsRefresh)
{
    struct Case {
        const char *what;
        std::function<void(fw::ProviderContainer &)> close;
    };
    const std::vector<Case> cases{
        {"signed out", [](fw::ProviderContainer &c) { ActiveProfileSession(c).end(); }},
        {"another profile opened", [this](fw::ProviderContainer &c) {
             ViewerProfile other;
             other.id = QStringLiteral("6f1c2a3b-1d2e-4f5a-8b6c-7d8e9f0a1b2c");
             other.name = QStringLiteral("Second");
             storage.upsertViewerProfile(other);
             ActiveProfileSession(c).activate(other.id);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        generate(400, 4);
        panel.setPieceDelay(30ms);
        makeCells(credential());
        std::vector<PlaylistRefreshPhase> phases;
        const fw::Subscription seen = cells->listen(playlistBackgroundRefreshProvider,
                                                    [&](const PlaylistRefreshRunState &s) { phases.push_back(s.phase); });
        const fw::SharedTask<void> run = cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
        ASSERT_TRUE(testing::waitUntil([&] {
            if (clock->pendingTimers() > 0)
                clock->advance(100ms);
            return panel.actionsSeen().contains(QStringLiteral("get_live_streams"));
        }));
        c.close(*cells);
        testing::driveWithNetwork([](fw::SharedTask<void> r) -> QCoro::Task<bool> {
            co_await r;
            co_return true;
        }(run), *clock);
        EXPECT_TRUE(run.isDone());
        EXPECT_EQ(cells->read(playlistBackgroundRefreshProvider).phase, PlaylistRefreshPhase::idle);
        EXPECT_EQ(std::count(phases.begin(), phases.end(), PlaylistRefreshPhase::completed), 0) << "announced as updated";
        EXPECT_FALSE(state.getPlaylistLastSuccessfulRefreshAt(profile).has_value());
        for (const QString &kind : playlistRefreshKinds)
            EXPECT_EQ(rawLines(kind), -1) << kind.toStdString() << " written after the session closed";
        cells.reset();
        storage.setActiveProfileScope(profile);
    }
}

TEST_F(RefreshFromRefTest, ClosingTheCellsRightAfterARunLeavesItsLateInvalidationNothingToDo)
{
    // the changed kinds are told after the next frame, which here comes when the cells are gone
    std::vector<std::function<void()>> nextFrame;
    setAfterNextFrameHook([&](std::function<void()> fn) { nextFrame.push_back(std::move(fn)); });
    const std::unique_ptr<void, void (*)(void *)> unhook(&nextFrame, [](void *) { setAfterNextFrameHook({}); });
    generate(60, 2);
    makeCells(credential());
    const fw::SharedTask<void> run = cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
    testing::driveWithNetwork([](fw::SharedTask<void> r) -> QCoro::Task<bool> {
        co_await r;
        co_return true;
    }(run), *clock);
    EXPECT_TRUE(state.getPlaylistLastSuccessfulRefreshAt(profile).has_value());
    ASSERT_FALSE(nextFrame.empty());
    cells.reset();
    for (const auto &fn : nextFrame)
        fn();
}

} // namespace
} // namespace tavoro
