#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "features/shell/shell_app_hooks.h"
#include "features/shell/shell_refresh_pill.h"
#include "features/shell/top_nav_shell_model.h"
#include "core/storage/local_storage.h"
#include "row_signals.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

QList<ViewerProfile> twoProfiles()
{
    ViewerProfile a;
    a.id = QStringLiteral("p1");
    a.name = QStringLiteral("Anna");
    ViewerProfile b;
    b.id = QStringLiteral("p2");
    b.name = QStringLiteral("Ben");
    b.accentColor = 0xFF26A69A;
    return {a, b};
}

class ShellModel : public ::testing::Test {
protected:
    fw::FakeClock clock;
    fw::ProviderContainer cells{viewerProfilesProvider.overrideWithValue(twoProfiles())};
    TopNavShellModel model{cells, clock};
    QStringList emitted;
    fw::Subscription watch = cells.listen(appSearchQueryProvider, [this](const QString &t) { emitted.append(t); });
};

} // namespace

TEST(RefreshPill, FollowsTheRunsPhaseAndLabel)
{
    using P = PlaylistRefreshPhase;
    EXPECT_EQ(refreshPillOf({P::idle, 0, {}, 1}).kind, RefreshPillKind::none);
    auto pill = refreshPillOf({P::refreshing, 0.4, QStringLiteral("Loading movies (1200)"), 2});
    EXPECT_EQ(pill.kind, RefreshPillKind::running);
    EXPECT_EQ(pill.titleKey, QStringLiteral("playlistRefreshing"));
    EXPECT_EQ(pill.detailText, QStringLiteral("Loading movies (1200)"));
    EXPECT_DOUBLE_EQ(pill.progress, 0.4);
    EXPECT_EQ(refreshPillOf({P::completed, 1, {}, 2}).titleKey, QStringLiteral("playlistRefreshUpdated"));
    pill = refreshPillOf({P::failed, 0, QStringLiteral("Playlist refresh incomplete: vod, series"), 3});
    EXPECT_EQ(pill.kind, RefreshPillKind::incomplete);
    EXPECT_EQ(pill.titleKey, QStringLiteral("playlistRefreshIncompleteTitle"));
    EXPECT_EQ(pill.kindKeys, (QStringList{"navMovies", "navSeries"}));
    pill = refreshPillOf({P::failed, 0, QStringLiteral("Playlist refresh rate limited"), 4});
    EXPECT_EQ(pill.kind, RefreshPillKind::failed);
    EXPECT_EQ(pill.detailKey, QStringLiteral("playlistRefreshRateLimitedFailed"));
    pill = refreshPillOf({P::failed, 0, QStringLiteral("Playlist refresh too slow"), 6});
    EXPECT_EQ(pill.detailKey, QStringLiteral("playlistRefreshTooSlowFailed"));
    pill = refreshPillOf({P::failed, 0, QStringLiteral("boom"), 5});
    EXPECT_EQ(pill.titleKey, QStringLiteral("playlistRefreshFailedTitle"));
    EXPECT_TRUE(pill.detailKey.isEmpty());
}

TEST_F(ShellModel, RefreshPillFollowsThePublishedState)
{
    QSignalSpy changed(&model, &TopNavShellModel::refreshPillChanged);
    cells.read(playlistRefreshPillSourceProvider.notifier()).publish({PlaylistRefreshPhase::refreshing, 0.2, QStringLiteral("x"), 7});
    EXPECT_EQ(model.refreshPillKind(), QStringLiteral("running"));
    EXPECT_EQ(model.refreshRunId(), 7);
    cells.read(playlistRefreshPillSourceProvider.notifier()).publish({PlaylistRefreshPhase::failed, 0, QStringLiteral("x"), 7});
    EXPECT_EQ(model.refreshPillKind(), QStringLiteral("failed"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ShellModel, TypingIsHandedOverOncePerPause)
{
    model.setSearchText(QStringLiteral("a"));
    clock.advance(100ms);
    model.setSearchText(QStringLiteral("ab"));
    clock.advance(100ms);
    model.setSearchText(QStringLiteral("abc"));
    clock.advance(219ms);
    EXPECT_TRUE(emitted.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(emitted, QStringList{"abc"});
    model.setSearchText(QStringLiteral("abcd"));
    clock.advance(50ms);
    model.setSearchText(QStringLiteral("abc"));
    clock.advance(300ms);
    EXPECT_EQ(emitted, QStringList{"abc"});
    model.setSearchText(QStringLiteral("abcx"));
    model.clearSearch();
    EXPECT_EQ(emitted, (QStringList{"abc", ""}));
    clock.advance(300ms);
    EXPECT_EQ(emitted.size(), 2);
    // text from elsewhere (expiry, profile activation) reaches the field
    cells.read(appSearchQueryProvider.notifier()).set(QStringLiteral("news"));
    EXPECT_EQ(model.searchText(), QStringLiteral("news"));
}

TEST_F(ShellModel, DrawerSlidesInAndOutAndANewOpenKeepsItMounted)
{
    model.openProfileDrawer();
    EXPECT_TRUE(model.drawerMounted());
    EXPECT_FALSE(model.drawerOpen());
    clock.advance(16ms);
    EXPECT_TRUE(model.drawerOpen());
    model.dismissProfileDrawer();
    EXPECT_FALSE(model.drawerOpen());
    clock.advance(100ms);
    model.openProfileDrawer(); // during the slide out
    EXPECT_TRUE(model.drawerOpen());
    clock.advance(300ms);
    EXPECT_TRUE(model.drawerMounted());
    model.dismissProfileDrawer();
    clock.advance(220ms);
    tavoro::testing::waitUntil([&] { return !model.drawerMounted(); }, 1s);
    EXPECT_FALSE(model.drawerMounted());
}

TEST_F(ShellModel, DrawerActionsCloseFirstAndIgnoreTapsWhileBusy)
{
    QStringList activated;
    cells.read(shellAppHooksProvider)->activateProfile = [&](QString id) -> QCoro::Task<> {
        activated.append(id);
        co_return;
    };
    QSignalSpy navigate(&model, &TopNavShellModel::navigate);
    EXPECT_EQ(model.profiles()->count(), 2);
    EXPECT_EQ(model.activeProfileAccent(), QColor::fromRgba(0xFF7E57C2));

    model.openProfileDrawer();
    clock.advance(16ms);
    model.chooseProfile(QStringLiteral("p2"));
    EXPECT_TRUE(model.busy());
    model.openProfileDrawer(); // ignored while the action runs
    model.manageProfiles();    // ignored too
    clock.advance(220ms);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return !model.busy(); }, 1s));
    EXPECT_EQ(activated, QStringList{"p2"});
    EXPECT_EQ(navigate.count(), 0);
    EXPECT_FALSE(model.drawerMounted());

    model.openProfileDrawer();
    clock.advance(16ms);
    model.manageProfiles();
    clock.advance(220ms);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return navigate.count() == 1; }, 1s));
    EXPECT_EQ(navigate.first().first().toString(), QStringLiteral("/settings/profiles"));
}

TEST_F(ShellModel, ActivatingAProfileChangesItsRowAloneInTheDrawer)
{
    fw::CellListModel &rows = *model.profiles();
    const int activeRole = rows.roleNames().key("active");
    tavoro::testing::RowSignals seen(rows);
    LocalStorage storage;
    cells.read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p2"), storage);
    EXPECT_EQ(seen.structural, 0) << "the other tile keeps its delegate";
    EXPECT_EQ(seen.changedRows, std::vector<int>{1});
    EXPECT_TRUE(rows.data(rows.index(1), activeRole).toBool());
    EXPECT_EQ(rows.data(rows.index(1), rows.roleNames().key("profileId")).toString(), QStringLiteral("p2"));
}
