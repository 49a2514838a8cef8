// The app's root under the offscreen QML harness: start-up, the redirect and the shell's tabs.
#include "app/app_entry.h"
#include "app_test_session.h"
#include "core/profiles/profile_session_gate.h"
#include "core/models/backend_session.h"
#include "core/storage/local_storage.h"
#include "framework/router.h"
#include "qml_harness.h"
#include "shared/branch_scroll_registry.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

using tavoro::testing::QmlHarness;
using tavoro::testing::waitUntil;

namespace {

// Loads the app's root into an offscreen harness and drives it through its router and by clicks,
// checking which path the router settles on and which named items can be seen. A test sets
// signedIn first, because boot() reads it to choose which session to open, then loads the root,
// fetches the router and waits out start-up and the intro. Tests that need the shell also confirm
// the profile session before going to /, since a signed-in start without that is held at the
// picker.
class AppNavigation : public ::testing::Test {
protected:
    // as the app ends at its quit, while the views and the session are whole
    void TearDown() override
    {
        // Null when no session was opened. The session is finished first, as it is handed the
        // harness's engine, which must still exist.
        if (app.session)
            tavoro::finishSession(*app.session, harness.engine());
        harness.finishSession();
    }
    void boot()
    {
        // signedIn is read here and nowhere else, so setting it after boot() changes nothing.
        tavoro::AppSession &session = signedIn ? app.openSignedIn() : app.open();
        ASSERT_TRUE(tavoro::loadRoot(harness.engine(), session));
        harness.adopt(harness.engine().rootObjects().first());
        // value() gives null if the property is missing or holds another type, hence the check
        // that follows.
        router = harness.root()->property("router").value<tavoro::fw::Router *>();
        ASSERT_NE(router, nullptr);
        session.bootstrap().start();
        ASSERT_TRUE(waitUntil([&] { return session.bootstrap().ready(); }));
        // the intro covers the app and takes its clicks until it has played
        ASSERT_TRUE(waitUntil([&] { return session.bootstrap().introFinished(); }, std::chrono::seconds(10)));
        harness.settle();
    }

    // the shell's top bar, which comes a few frames after the shell's first
    QQuickItem *topBar()
    {
        // Each poll assigns bar, so a wait that times out returns null and callers have to check
        // for it.
        QQuickItem *bar = nullptr;
        waitUntil([&] { return (bar = harness.findVisible(QStringLiteral("topBar"))) != nullptr; });
        return bar;
    }

    QQuickItem *visiblePage(const QString &location) const
    {
        return harness.findVisible(QStringLiteral("placeholder:") + location);
    }

    tavoro::testing::AppTestSession app;
    bool signedIn = false;
    // Declared after app and so destroyed before it: the QML root goes while the session it was
    // loaded with still exists.
    QmlHarness harness;
    // Not owned: it points at the router held by the loaded root and is null until boot() has
    // fetched it.
    tavoro::fw::Router *router = nullptr;
};

} // namespace

TEST_F(AppNavigation, WithoutASessionTheFirstScreenIsSignInAndEverythingLeadsThere)
{
    boot();
    ASSERT_NE(harness.findVisible(QStringLiteral("accountScreen")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("startupWaiting")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("topBar")), nullptr);
    for (const char *loc : {"/", "/live", "/settings", "/select-profile", "/player/live/4"}) {
        router->go(QString::fromLatin1(loc));
        EXPECT_EQ(router->path(), QStringLiteral("/tavoro-connect")) << loc;
    }
    // The offline library is the exception to the redirect: it opens without an account session.
    router->go(QStringLiteral("/offline-library"));
    EXPECT_EQ(router->path(), QStringLiteral("/offline-library"));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(AppNavigation, AStoredSessionStartsOnThePickerWhichLeadsIntoTheShell)
{
    signedIn = true;
    boot();

    ASSERT_NE(harness.findVisible(QStringLiteral("profileSelectScreen")), nullptr);
    router->go(QStringLiteral("/live"));
    EXPECT_EQ(router->path(), QStringLiteral("/select-profile"));
    // Before a profile is confirmed /live falls back to the picker, yet this settings page is let
    // through.
    router->go(QStringLiteral("/settings/hidden-categories"));
    EXPECT_EQ(router->path(), QStringLiteral("/settings/hidden-categories"));
    router->go(QStringLiteral("/select-profile"));
    harness.settle();

    // opening a profile confirms the profile session and goes home
    app.session->gate().confirmSession();
    router->go(QStringLiteral("/"));
    EXPECT_EQ(router->path(), QStringLiteral("/"));
    // the shell draws its first frame before the branch's page is made
    EXPECT_TRUE(waitUntil([&] { return harness.findVisible(QStringLiteral("homeScreen")) != nullptr; }));
    EXPECT_NE(topBar(), nullptr);
    // With a session the sign-in page is out of reach: the router turns to the picker, even though
    // a profile is already confirmed.
    router->go(QStringLiteral("/tavoro-connect"));
    EXPECT_EQ(router->path(), QStringLiteral("/select-profile"));
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(AppNavigation, RemotePlayRequestsOpenOnlyPlayerLocations)
{
    boot();
    tavoro::AppBootstrap &bootstrap = app.session->bootstrap();
    EXPECT_FALSE(bootstrap.openRemotePlayLocation(QStringLiteral("/settings")));
    // This one has the player's shape, /player/:type/:id, but its id is not a number. Both calls
    // must leave the path where boot() ended.
    EXPECT_FALSE(bootstrap.openRemotePlayLocation(QStringLiteral("/player/live/x")));
    EXPECT_EQ(router->path(), QStringLiteral("/tavoro-connect"));
}

TEST_F(AppNavigation, EveryBranchRegistersTheListTheShellBringsBackToItsTop)
{
    signedIn = true;
    boot();
    app.session->gate().confirmSession();
    router->go(QStringLiteral("/"));
    harness.settle();
    ASSERT_NE(topBar(), nullptr);
    // Home comes last because the app already stands on it; after the series tab, clicking it is a
    // real switch.
    const struct {
        int branch;
        const char *screen;
    } branches[] = {{1, "liveScreen"}, {2, "vodScreen"}, {3, "seriesScreen"}, {0, "homeScreen"}};
    for (const auto &b : branches) {
        harness.click(harness.findVisible(QStringLiteral("navTab-%1").arg(b.branch)));
        QQuickItem *screen = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (screen = harness.findVisible(QString::fromLatin1(b.screen))) != nullptr; })) << b.screen;
        QQuickItem *list = nullptr;
        // The list may be registered later than its screen appears, so the registry is asked again
        // on each poll.
        EXPECT_TRUE(waitUntil([&] {
            list = app.session->container().read(tavoro::branchScrollRegistryProvider)->listOf(b.branch);
            return list != nullptr;
        })) << b.screen << " registers its list";
        // The failure is already recorded; skipping the null list lets the remaining branches
        // still be checked.
        if (!list)
            continue;
        // Matched by class name, which also covers the types derived from it, such as ListView and
        // GridView.
        EXPECT_TRUE(list->inherits("QQuickFlickable")) << b.screen;
        bool inside = false;
        // Climbs from the list towards the root. A list belonging to another branch's screen runs
        // out of parents and leaves inside false.
        for (QQuickItem *up = list; up && !inside; up = up->parentItem())
            inside = up == screen;
        EXPECT_TRUE(inside) << b.screen << "'s own list";
    }
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(AppNavigation, BranchesAreBuiltOnFirstVisitAndKeepTheirPages)
{
    signedIn = true;
    boot();
    app.session->gate().confirmSession();
    router->go(QStringLiteral("/"));
    harness.settle();
    // only home exists until another tab is opened
    EXPECT_TRUE(router->isBranchBuilt(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(router->isBranchBuilt(i)) << i;
    EXPECT_EQ(harness.find(QStringLiteral("vodScreen")), nullptr);

    ASSERT_NE(topBar(), nullptr);
    harness.click(harness.findVisible(QStringLiteral("navTab-2")));
    EXPECT_EQ(router->path(), QStringLiteral("/vod"));
    QQuickItem *vod = harness.findVisible(QStringLiteral("vodScreen"));
    ASSERT_NE(vod, nullptr);
    // Opening tab 2 builds that branch alone; tab 1 was passed over and stays unbuilt.
    EXPECT_FALSE(router->isBranchBuilt(1));
    EXPECT_TRUE(harness.read(QStringLiteral("navTab-2"), "selected").toBool());

    // a page pushed on the movies branch stays there while home is shown
    router->push(QStringLiteral("/vod?x=1"));
    harness.click(harness.findVisible(QStringLiteral("navTab-0")));
    EXPECT_NE(harness.findVisible(QStringLiteral("homeScreen")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("vodScreen")), nullptr);
    harness.click(harness.findVisible(QStringLiteral("navTab-2")));
    // locationText() keeps the query, which shows that the pushed page is back and not the
    // branch's first location.
    EXPECT_EQ(router->locationText(), QStringLiteral("/vod?x=1"));
    // The same pointer as before means the page was kept while home was shown, not built anew.
    EXPECT_EQ(harness.find(QStringLiteral("vodScreen")), vod);
    // the home logo leads home like the Home tab
    harness.click(harness.findVisible(QStringLiteral("navHomeLogo")));
    EXPECT_EQ(router->currentBranch(), 0);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}
