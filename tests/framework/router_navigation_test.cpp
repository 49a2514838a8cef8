/*
 * Drives the router through a small route table and reads back its stacks, entry keys, page
 * properties and signals; no page is loaded. A request passes the redirect first, and the location
 * it settles on then changes either the root stack or the stack of one shell branch. Entry keys
 * carry most of the proof: an unchanged key means that the page was kept, a new one that it was
 * built again. The redirect tests share a session state that they alter between navigations, since
 * the router asks the rule afresh at each one.
 */
#include "framework/router.h"

#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace tavoro::fw;

namespace {

// The address just has to tell one page from another, since nothing here opens it.
QUrl testPage(const char *name)
{
    return QUrl(QStringLiteral("qrc:/router-test/") + QLatin1String(name));
}

// Child paths are given relative to their parent, as in "series/:key" under "/offline".
RouteDef testRoute(const QString &path, const char *page, QList<RouteDef> children = {})
{
    RouteDef route;
    route.path = path;
    route.page = testPage(page);
    route.children = std::move(children);
    return route;
}

// Shaped like the app's table: sign-in and profile pages, settings, the player, an offline
// library with nested children, and a four-branch shell whose live branch has a child page.
RouteTable routerTestTable()
{
    RouteTable table;
    table.routes = {
        testRoute(QStringLiteral("/connect"), "Connect.qml"),
        testRoute(QStringLiteral("/profiles"), "Profiles.qml"),
        testRoute(QStringLiteral("/settings"), "Settings.qml"),
        testRoute(QStringLiteral("/player/:type/:id"), "Player.qml"),
        testRoute(QStringLiteral("/offline"), "Offline.qml",
                  {testRoute(QStringLiteral("series/:key"), "OfflineSeries.qml",
                             {testRoute(QStringLiteral("season/:season"), "OfflineSeason.qml")})}),
    };
    table.shell.frame = testPage("Shell.qml");
    // The position in this list is the branch number used throughout the tests: 0 home, 1 live, 2
    // vod, 3 series. Inserting a branch shifts those numbers.
    table.shell.branches = {
        testRoute(QStringLiteral("/"), "Home.qml"),
        testRoute(QStringLiteral("/live"), "Live.qml", {testRoute(QStringLiteral("category/:id"), "LiveCategory.qml")}),
        testRoute(QStringLiteral("/vod"), "Vod.qml"),
        testRoute(QStringLiteral("/series"), "Series.qml"),
    };
    return table;
}

// Lists the rows from the bottom to the top. It goes by rowCount(), so a page that is still
// departing shows up as the last row although entries() leaves it out.
QStringList stackLocations(const RouterStackModel *stack)
{
    QStringList out;
    for (int row = 0; row < stack->rowCount(); ++row)
        out.append(stack->data(stack->index(row), RouterStackModel::LocationRole).toString());
    return out;
}

// Keys identify the entries themselves. Two equal lists mean that the same pages are still there
// and not just pages with equal locations.
QList<int> stackKeys(const RouterStackModel *stack)
{
    QList<int> out;
    for (int row = 0; row < stack->rowCount(); ++row)
        out.append(stack->data(stack->index(row), RouterStackModel::EntryKeyRole).toInt());
    return out;
}

// Gives one flag per branch in branch order, true once that branch has its pages.
QList<bool> builtBranches(const Router &router)
{
    QList<bool> out;
    const RouterBranchModel *model = router.branches();
    for (int row = 0; row < model->rowCount(); ++row)
        out.append(model->data(model->index(row), RouterBranchModel::BuiltRole).toBool());
    return out;
}

// Gives the properties of the page in front. Call it after a navigation, as it reads the top
// entry.
QVariantMap topProperties(const Router &router)
{
    // The branch number alone doesn't settle which stack to read: a full-screen page over the
    // shell leaves it set, for example 3 with the player over the series branch. The top entry has
    // to be the shell itself before the branch's stack is the one in front.
    const RouterStackModel *stack = router.currentBranch() >= 0 && router.pages()->top()->kind == RouterEntry::Kind::Shell
        ? router.branchStack(router.currentBranch())
        : router.pages();
    return stack->data(stack->index(stack->rowCount() - 1), RouterStackModel::PagePropertiesRole).toMap();
}

// Session state the redirect reads, like the app's sign-in and profile gate.
struct SessionState {
    bool signedIn = false;
    bool profileConfirmed = false;
};

// The state is captured by reference, so a test can change it after setRedirect and the next
// navigation sees the change; it has to exist for as long as the router may ask. With seen given,
// the path of each question is recorded.
Redirect sessionRedirect(const SessionState &state, QStringList *seen = nullptr)
{
    return [&state, seen](const Location &target, const QVariant &) -> std::optional<Location> {
        const QString path = target.path();
        if (seen)
            seen->append(path);
        // Compared with the slash, so that a path which merely begins with the same letters
        // doesn't pass as part of the offline library.
        const bool offline = path == QStringLiteral("/offline") || path.startsWith(QStringLiteral("/offline/"));
        // Signed out, the offline pages and "/connect" itself are let through. Without the
        // exception for "/connect" the rule would send that page to itself.
        if (!state.signedIn)
            return offline || path == QStringLiteral("/connect") ? std::nullopt
                                                                  : std::optional(Location::parse(QStringLiteral("/connect")));
        // Holds for a confirmed profile too. The answer "/profiles" is accepted when it is checked
        // in turn, so the chain ends there.
        if (path == QStringLiteral("/connect"))
            return Location::parse(QStringLiteral("/profiles"));
        const bool allowed = path == QStringLiteral("/profiles") || path.startsWith(QStringLiteral("/settings"));
        if (!state.profileConfirmed && !allowed)
            return Location::parse(QStringLiteral("/profiles"));
        return std::nullopt;
    };
}

TEST(Router, RedirectRunsOnGoPushPopBranchSwitchAndRefresh)
{
    Router router(routerTestTable());
    // With both flags set none of the locations below is redirected, so the rule is asked once per
    // navigation and the list stays easy to count.
    SessionState session{true, true};
    QStringList seen;
    router.setRedirect(sessionRedirect(session, &seen));

    router.go(QStringLiteral("/"));
    EXPECT_EQ(seen, QStringList({QStringLiteral("/")}));
    router.push(QStringLiteral("/settings"));
    EXPECT_EQ(seen.last(), QStringLiteral("/settings"));
    router.pop();
    // Pop asks about the page it is about to uncover, not about the one that closes.
    EXPECT_EQ(seen.last(), QStringLiteral("/"));
    router.switchBranch(2);
    EXPECT_EQ(seen.last(), QStringLiteral("/vod"));
    router.refresh();
    EXPECT_EQ(seen.last(), QStringLiteral("/vod"));
    // One question each for go, push, pop, switchBranch and refresh.
    EXPECT_EQ(seen.size(), 5);
}

TEST(Router, RedirectDecidesWhereEachNavigationLands)
{
    Router router(routerTestTable());
    SessionState session;
    router.setRedirect(sessionRedirect(session));

    // The session as it stands before the step, the location asked for and the path the router
    // should end on.
    struct Step {
        bool signedIn;
        bool confirmed;
        const char *target;
        const char *lands;
    };
    const Step steps[] = {
        {false, false, "/live", "/connect"},
        {false, false, "/settings", "/connect"},
        {false, false, "/offline/series/k", "/offline/series/k"},
        {true, false, "/connect", "/profiles"},
        {true, false, "/live", "/profiles"},
        {true, false, "/settings", "/settings"},
        {true, true, "/connect", "/profiles"},
        {true, true, "/live", "/live"},
    };
    // One router runs through the steps, so each one starts from where the last one landed.
    // Example: signed in without a confirmed profile, "/live" is answered with "/profiles", which
    // is allowed and becomes the path.
    for (const Step &step : steps) {
        session = {step.signedIn, step.confirmed};
        router.go(QString::fromLatin1(step.target));
        EXPECT_EQ(router.path(), QString::fromLatin1(step.lands)) << step.target;
    }
}

TEST(Router, PopAndBranchSwitchFollowTheRedirectWhenStateChanged)
{
    Router router(routerTestTable());
    SessionState session{true, true};
    router.setRedirect(sessionRedirect(session));
    router.go(QStringLiteral("/"));
    router.push(QStringLiteral("/settings"));

    // Settings stay reachable without a profile, the shell under it does not.
    session.profileConfirmed = false;
    // Pop still reports true: the settings page did close, even though the redirect chose another
    // place to land.
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.path(), QStringLiteral("/profiles"));
    // The redirected landing replaces the whole stack, so the shell isn't left lying under the
    // profile page.
    EXPECT_EQ(stackLocations(router.pages()), QStringList({QStringLiteral("/profiles")}));

    session.profileConfirmed = true;
    router.go(QStringLiteral("/"));
    session.signedIn = false;
    // The switch asks about "/live" and is sent to "/connect". That page lies outside the shell,
    // so the shell ends and no branch is current.
    router.switchBranch(1);
    EXPECT_EQ(router.path(), QStringLiteral("/connect"));
    EXPECT_EQ(router.currentBranch(), -1);
}

TEST(Router, RefreshMovesTheCurrentScreenWhenTheRedirectSaysSo)
{
    Router router(routerTestTable());
    SessionState session{true, true};
    router.setRedirect(sessionRedirect(session));
    router.go(QStringLiteral("/vod"));
    // Created after the first navigation, so its count covers the refreshes alone.
    QSignalSpy changed(&router, &Router::locationChanged);

    // A refresh whose answer is the present location changes nothing and therefore must not
    // announce a change.
    router.refresh();
    EXPECT_EQ(changed.count(), 0);

    session.signedIn = false; // the session was revoked elsewhere
    router.refresh();
    EXPECT_EQ(router.path(), QStringLiteral("/connect"));
    EXPECT_EQ(changed.count(), 1);

    // The offline library stays put for a signed-out user.
    router.go(QStringLiteral("/offline"));
    router.refresh();
    EXPECT_EQ(router.path(), QStringLiteral("/offline"));
}

TEST(Router, RedirectLoopEndsOnTheErrorPage)
{
    Router router(routerTestTable());
    int calls = 0;
    router.setRedirect([&calls](const Location &target, const QVariant &) -> std::optional<Location> {
        ++calls;
        if (target.path() == QStringLiteral("/vod"))
            return Location::parse(QStringLiteral("/series"));
        if (target.path() == QStringLiteral("/series"))
            return Location::parse(QStringLiteral("/vod"));
        return std::nullopt;
    });
    QSignalSpy failed(&router, &Router::navigationFailed);

    router.go(QStringLiteral("/vod"));
    // The rule turns "/vod" into "/series" and back. The second answer already names a location
    // that was seen, so three calls are the most that noticing the repeat may take.
    EXPECT_LE(calls, 3);
    EXPECT_TRUE(router.lastError().startsWith(QStringLiteral("redirect loop")));
    EXPECT_EQ(failed.count(), 1);
    // A failed navigation still leaves a page to show: the stack holds the error entry and isn't
    // empty.
    ASSERT_EQ(router.pages()->rowCount(), 1);
    EXPECT_EQ(router.pages()->top()->kind, RouterEntry::Kind::Error);

    // The error page is replaced by the next good navigation.
    router.go(QStringLiteral("/live"));
    EXPECT_TRUE(router.lastError().isEmpty());
    EXPECT_EQ(router.path(), QStringLiteral("/live"));
}

TEST(Router, RedirectChainWithoutRepeatsIsBounded)
{
    Router router(routerTestTable());
    // Set low so that the exact number of calls can be checked.
    router.setRedirectLimit(5);
    int calls = 0;
    // Every answer is a new location, so only the hop limit can stop it.
    router.setRedirect([&calls](const Location &target, const QVariant &) -> std::optional<Location> {
        ++calls;
        // withQuery replaces n, so the locations run n=1, n=2 and so on. None repeats, and the
        // loop check can't be what ends the chain.
        return target.withQuery(QStringLiteral("n"), QString::number(calls));
    });
    router.go(QStringLiteral("/"));
    // Five redirects are followed; the sixth answer goes over the limit.
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(router.lastError().startsWith(QStringLiteral("too many redirects")));
}

TEST(Router, UnknownLocationShowsErrorPageAndPushKeepsWhatWasBelow)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/settings"));
    // A push that fails stacks the error page like any other page, so the settings page stays
    // below it and pop leads back there.
    router.push(QStringLiteral("/nowhere/at/all"));
    EXPECT_EQ(router.lastError(), QStringLiteral("no route for /nowhere/at/all"));
    ASSERT_EQ(router.pages()->rowCount(), 2);
    EXPECT_EQ(router.pages()->top()->kind, RouterEntry::Kind::Error);
    // The error entry carries the location that was asked for, so the page can name it.
    EXPECT_EQ(router.pages()->top()->properties.value(QStringLiteral("location")).toString(),
              QStringLiteral("/nowhere/at/all"));
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.path(), QStringLiteral("/settings"));
}

TEST(Router, BranchKeepsItsStackWhenSwitchingAwayAndBack)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/live"));
    router.push(QStringLiteral("/live/category/12"));
    // Taken before leaving the branch; the comparison after the return shows that its pages were
    // kept and not built again from their locations.
    const QList<int> liveKeys = stackKeys(router.branchStack(1));
    ASSERT_EQ(stackLocations(router.branchStack(1)),
              QStringList({QStringLiteral("/live"), QStringLiteral("/live/category/12")}));

    router.switchBranch(0);
    EXPECT_EQ(router.path(), QStringLiteral("/"));
    EXPECT_EQ(router.currentBranch(), 0);
    router.switchBranch(3);
    router.switchBranch(1);
    EXPECT_EQ(router.path(), QStringLiteral("/live/category/12"));
    EXPECT_EQ(stackKeys(router.branchStack(1)), liveKeys);

    // Pop walks back inside the branch; the root stack is untouched.
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.path(), QStringLiteral("/live"));
    EXPECT_EQ(router.pages()->rowCount(), 1);
    // One entry is left in the branch and one in the root stack, so there is nothing to go back
    // to. Pop then returns false and leaves the path alone.
    EXPECT_FALSE(router.canPop());
    EXPECT_FALSE(router.pop());
}

TEST(Router, BranchesAreBuiltOnFirstVisitOnly)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/"));
    EXPECT_EQ(builtBranches(router), QList<bool>({true, false, false, false}));
    // The stack object of an unvisited branch exists and can be asked; it is just empty.
    EXPECT_TRUE(router.branchStack(2)->isEmpty());

    router.switchBranch(2);
    EXPECT_EQ(builtBranches(router), QList<bool>({true, false, true, false}));
    EXPECT_EQ(stackLocations(router.branchStack(2)), QStringList({QStringLiteral("/vod")}));
    const QList<int> vodKeys = stackKeys(router.branchStack(2));

    // A second visit reuses the pages built on the first.
    router.switchBranch(0);
    router.switchBranch(2);
    EXPECT_EQ(stackKeys(router.branchStack(2)), vodKeys);

    // Pushing into a branch not yet visited builds it with its root below the pushed page.
    router.push(QStringLiteral("/live/category/3"));
    EXPECT_EQ(router.currentBranch(), 1);
    EXPECT_EQ(stackLocations(router.branchStack(1)),
              QStringList({QStringLiteral("/live"), QStringLiteral("/live/category/3")}));
}

TEST(Router, GoToBranchLocationResetsThatBranchOnly)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/live/category/1"));
    router.push(QStringLiteral("/live/category/2"));
    router.go(QStringLiteral("/vod"));
    router.push(QStringLiteral("/player/movie/5")); // full screen, over the shell

    // The live branch held its root and two category pages, the vod branch its root, and the
    // player lay over the shell. Going to "/live" removes the player and cuts the live branch back
    // to its root, while vod keeps its page.
    router.go(QStringLiteral("/live"));
    EXPECT_EQ(stackLocations(router.pages()).size(), 1);
    EXPECT_EQ(router.pages()->top()->kind, RouterEntry::Kind::Shell);
    EXPECT_EQ(stackLocations(router.branchStack(1)), QStringList({QStringLiteral("/live")}));
    EXPECT_EQ(stackLocations(router.branchStack(2)), QStringList({QStringLiteral("/vod")}));
}

TEST(Router, FullScreenPushKeepsTheShellAndGoReplacesIt)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/series"));
    const int shellKey = router.pages()->top()->key;
    router.push(QStringLiteral("/player/live/9?title=News"));
    EXPECT_EQ(router.path(), QStringLiteral("/player/live/9"));
    // The covered shell remembers its branch, so the number stays 3 although a page outside the
    // branches is in front.
    EXPECT_EQ(router.currentBranch(), 3);
    EXPECT_TRUE(router.canPop());

    router.pop();
    EXPECT_EQ(router.path(), QStringLiteral("/series"));
    EXPECT_EQ(router.pages()->top()->key, shellKey);

    // Leaving the shell for a full-screen page ends it: branches start over next time.
    router.switchBranch(1);
    router.go(QStringLiteral("/profiles"));
    EXPECT_EQ(router.currentBranch(), -1);
    // Series and live had both been built; with the shell gone the flags are cleared, so a page
    // from the old shell can't turn up in the next one.
    EXPECT_EQ(builtBranches(router), QList<bool>({false, false, false, false}));
    router.go(QStringLiteral("/"));
    EXPECT_EQ(builtBranches(router), QList<bool>({true, false, false, false}));
    // A different key proves that this is a new shell and not the old one put back.
    EXPECT_NE(router.pages()->top()->key, shellKey);
}

// The app's player route: however it is reached, the shell it covers stays.
TEST(Router, GoToARouteThatKeepsTheShellBelowLaysItOverTheShell)
{
    RouteTable table = routerTestTable();
    // Sets the flag on the player route alone, so the settings and profile routes serve as the
    // contrast in the same table.
    for (RouteDef &route : table.routes)
        route.keepsShellBelow = route.path.startsWith(QStringLiteral("/player/"));
    Router router(std::move(table));
    router.go(QStringLiteral("/live/category/4"));
    router.switchBranch(3);
    router.push(QStringLiteral("/settings"));
    // The shell is the bottom entry of the root stack and is read from there because the settings
    // page covers it at this point.
    const int shellKey = router.pages()->entries().first().key;
    const QList<int> liveKeys = stackKeys(router.branchStack(1));
    QSignalSpy closed(&router, &Router::pageClosed);

    router.go(QStringLiteral("/player/live/9?title=News"));
    EXPECT_EQ(router.path(), QStringLiteral("/player/live/9"));
    EXPECT_EQ(stackLocations(router.pages()).size(), 2);
    EXPECT_EQ(router.pages()->entries().first().key, shellKey);
    EXPECT_EQ(closed.count(), 1); // the settings page only
    // The player was asked for while series was the current branch, and laying it over the shell
    // doesn't change that.
    EXPECT_EQ(router.currentBranch(), 3);
    EXPECT_EQ(stackKeys(router.branchStack(1)), liveKeys);

    // another player location replaces the player, still over the shell
    router.go(QStringLiteral("/player/movie/5"));
    EXPECT_EQ(stackLocations(router.pages()).size(), 2);
    EXPECT_EQ(router.pages()->entries().first().key, shellKey);

    // back lands on the branch it covered, a go on the branch asked for, the shell whole both ways
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.path(), QStringLiteral("/series"));
    EXPECT_EQ(router.pages()->top()->key, shellKey);
    router.go(QStringLiteral("/player/live/9"));
    router.go(QStringLiteral("/live"));
    EXPECT_EQ(router.pages()->top()->key, shellKey);
    // Going to "/live" drops the category page but keeps the branch's root entry, so the first of
    // the old keys is what remains.
    EXPECT_EQ(stackKeys(router.branchStack(1)), liveKeys.mid(0, 1));
    // Live was built by the first go and series by the switch. Both flags still being set shows
    // that the shell survived the player.
    EXPECT_EQ(builtBranches(router), QList<bool>({false, true, false, true}));

    // with no shell there is nothing to keep; another full-screen route still ends the shell
    router.go(QStringLiteral("/profiles"));
    // The profile page has ended the shell and isn't kept itself, so the player stands alone and
    // can't be popped.
    router.go(QStringLiteral("/player/live/9"));
    EXPECT_EQ(stackLocations(router.pages()), QStringList({QStringLiteral("/player/live/9")}));
    EXPECT_EQ(router.currentBranch(), -1);
    EXPECT_FALSE(router.canPop());
}

TEST(Router, PushOfShellLocationWhileShellIsCoveredLandsOnIt)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/"));
    router.push(QStringLiteral("/settings"));
    // A shell location can't be stacked over the covered shell as a second one. The settings page
    // above it closes, and the category page is pushed inside the live branch.
    router.push(QStringLiteral("/live/category/4"));
    EXPECT_EQ(stackLocations(router.pages()).size(), 1);
    EXPECT_EQ(router.path(), QStringLiteral("/live/category/4"));
    EXPECT_EQ(stackLocations(router.branchStack(1)),
              QStringList({QStringLiteral("/live"), QStringLiteral("/live/category/4")}));
}

TEST(Router, ChildLocationStacksItsParents)
{
    Router router(routerTestTable());
    // One location three levels deep produces three entries, each with its own shorter location,
    // so that back walks up through pages that were never visited.
    router.go(QStringLiteral("/offline/series/dr%20who/season/2"));
    EXPECT_EQ(stackLocations(router.pages()),
              QStringList({QStringLiteral("/offline"), QStringLiteral("/offline/series/dr%20who"),
                           QStringLiteral("/offline/series/dr%20who/season/2")}));
    // The innermost page also gets the parameters of its parents: key comes from "series/:key",
    // season from its own part. The property is decoded while the locations above stay encoded.
    EXPECT_EQ(topProperties(router).value(QStringLiteral("key")).toString(), QStringLiteral("dr who"));
    EXPECT_EQ(topProperties(router).value(QStringLiteral("season")).toString(), QStringLiteral("2"));
    router.pop();
    EXPECT_EQ(router.path(), QStringLiteral("/offline/series/dr%20who"));
}

TEST(Router, PageGetsPathAndQueryValuesAsProperties)
{
    RouteTable table = routerTestTable();
    // A route with its own arguments function, which maps the match to property names chosen by
    // the page.
    RouteDef custom = testRoute(QStringLiteral("/custom/:id"), "Custom.qml");
    custom.arguments = [](const RouteMatch &match) {
        // A valid extra turns offline on, so the result also shows that the extra reaches the
        // function.
        return QVariantMap{{QStringLiteral("streamId"), match.params.value(QStringLiteral("id"))},
                           {QStringLiteral("offline"), match.extra.isValid()}};
    };
    table.routes.append(custom);
    Router router(std::move(table));

    // The query repeats the name of a path parameter. The path wins: type is "catchup" and
    // "ignored" is lost, so a query can't change which page parameters matched.
    router.go(QStringLiteral("/player/catchup/77?title=Late%20Show&start=1700000000&type=ignored"));
    const QVariantMap player = topProperties(router);
    EXPECT_EQ(player.value(QStringLiteral("type")).toString(), QStringLiteral("catchup"));
    EXPECT_EQ(player.value(QStringLiteral("id")).toString(), QStringLiteral("77"));
    EXPECT_EQ(player.value(QStringLiteral("title")).toString(), QStringLiteral("Late Show"));
    EXPECT_EQ(player.value(QStringLiteral("start")).toString(), QStringLiteral("1700000000"));

    router.go(QStringLiteral("/custom/a%2Fb"), QVariant(42));
    // Compared as a whole map: with an arguments function the page gets exactly what it returns,
    // without an extra "id" added from the path.
    EXPECT_EQ(topProperties(router),
              QVariantMap({{QStringLiteral("streamId"), QStringLiteral("a/b")}, {QStringLiteral("offline"), true}}));
    EXPECT_EQ(router.currentExtra(), QVariant(42));
}

// A page hands its extra over from QML, where a map becomes a script object: redirect rules and
// the next page still read a plain map (an offline playback's marker lets it past the sign-in).
TEST(Router, AnExtraFromQmlArrivesAsAPlainMap)
{
    Router router(routerTestTable());
    QJSEngine engine;
    // Built as a script object, which is the form a QML map has when it is passed to C++.
    QJSValue extra = engine.newObject();
    extra.setProperty(QStringLiteral("offlinePlayback"), true);
    extra.setProperty(QStringLiteral("filePath"), QStringLiteral("/media/vod_1.ts"));
    router.push(QStringLiteral("/player/movie/1"), QVariant::fromValue(extra));
    const QVariant arrived = router.currentExtra();
    // The type itself is checked. A wrapped script value would no longer be a plain map for code
    // that looks at the type.
    ASSERT_EQ(arrived.typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(arrived.toMap().value(QStringLiteral("offlinePlayback")).toBool());
    EXPECT_EQ(arrived.toMap().value(QStringLiteral("filePath")).toString(), QStringLiteral("/media/vod_1.ts"));
}

TEST(Router, SamePageWithNewQueryIsUpdatedInPlace)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/player/live/1?source=0"));
    const int key = router.pages()->top()->key;
    // Watches the root stack from here on, so an update in place shows as one dataChanged and no
    // new row.
    QSignalSpy dataChanged(router.pages(), &QAbstractItemModel::dataChanged);

    // The path is the same and just source goes from 0 to 2, so the page is kept and given new
    // properties.
    router.go(QStringLiteral("/player/live/1?source=2"));
    EXPECT_EQ(router.pages()->top()->key, key);
    EXPECT_EQ(topProperties(router).value(QStringLiteral("source")).toString(), QStringLiteral("2"));
    EXPECT_EQ(dataChanged.count(), 1);

    // Here the path parameter differs, so go builds a new page. Replace treats the same change
    // differently and keeps the page.
    router.go(QStringLiteral("/player/live/2?source=2"));
    EXPECT_NE(router.pages()->top()->key, key);
}

TEST(Router, NavigationAskedForDuringAnotherIsAppliedAfterIt)
{
    Router router(routerTestTable());
    QStringList observed;
    // The handler runs while the router is still announcing the first navigation, so its go() is a
    // nested request.
    QObject::connect(&router, &Router::locationChanged, &router, [&] {
        observed.append(router.path());
        if (router.path() == QStringLiteral("/connect"))
            router.go(QStringLiteral("/profiles"));
    });
    router.go(QStringLiteral("/connect"));
    // The nested request must not have been carried out yet when the outer go returns; it follows
    // once the event loop runs.
    EXPECT_EQ(router.path(), QStringLiteral("/connect"));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return router.path() == QStringLiteral("/profiles"); }));
    // Both locations are announced, in the order in which they were applied, and neither is
    // skipped or repeated.
    EXPECT_EQ(observed, QStringList({QStringLiteral("/connect"), QStringLiteral("/profiles")}));
}

TEST(Router, BranchModelTracksCurrentAndLocation)
{
    Router router(routerTestTable());
    QSignalSpy branchChanged(&router, &Router::currentBranchChanged);
    router.go(QStringLiteral("/live/category/8"));
    router.switchBranch(2);
    const RouterBranchModel *model = router.branches();
    EXPECT_FALSE(model->data(model->index(1), RouterBranchModel::CurrentRole).toBool());
    EXPECT_TRUE(model->data(model->index(2), RouterBranchModel::CurrentRole).toBool());
    // A branch in the background still reports the location of its top page, so the model can show
    // where a switch back would lead.
    EXPECT_EQ(model->data(model->index(1), RouterBranchModel::LocationRole).toString(),
              QStringLiteral("/live/category/8"));
    // The root location comes from the route table and is known without the branch having been
    // visited.
    EXPECT_EQ(model->data(model->index(3), RouterBranchModel::RootLocationRole).toString(), QStringLiteral("/series"));
    // The branch went from none to 1 and then to 2, which makes two changes.
    EXPECT_EQ(branchChanged.count(), 2);
}

} // namespace

namespace {

TEST(Router, ReplaceKeepsAPageOfTheSameRouteAndSwapsOthers)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/settings"));
    router.push(QStringLiteral("/player/live/1?source=0"));
    const int playerKey = router.pages()->top()->key;

    // Switching channel inside the player: same page, new values, nothing stacked.
    router.replace(QStringLiteral("/player/live/2?source=3"));
    EXPECT_EQ(router.pages()->top()->key, playerKey);
    EXPECT_EQ(router.pages()->rowCount(), 2);
    EXPECT_EQ(topProperties(router).value(QStringLiteral("id")).toString(), QStringLiteral("2"));
    EXPECT_EQ(router.path(), QStringLiteral("/player/live/2"));

    // Another route can't reuse the page, so a new entry takes its place; the settings page below
    // isn't touched.
    router.replace(QStringLiteral("/profiles"));
    EXPECT_NE(router.pages()->top()->key, playerKey);
    EXPECT_EQ(stackLocations(router.pages()), QStringList({QStringLiteral("/settings"), QStringLiteral("/profiles")}));

    // Inside a branch the branch's top is replaced; the rest of the branch stays.
    router.go(QStringLiteral("/live/category/1"));
    router.replace(QStringLiteral("/live/category/2"));
    EXPECT_EQ(stackLocations(router.branchStack(1)),
              QStringList({QStringLiteral("/live"), QStringLiteral("/live/category/2")}));
}

TEST(Router, PoppedPageReportsItsResult)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/"));
    QSignalSpy closed(&router, &Router::pageClosed);
    // Push returns the key of the new entry, which the close signal later carries. Zero stands for
    // no entry.
    const int key = router.push(QStringLiteral("/settings"));
    ASSERT_NE(key, 0);

    EXPECT_TRUE(router.pop(QStringLiteral("saved")));
    ASSERT_EQ(closed.count(), 1);
    // The signal's arguments are the key of the closed page and the result given to pop.
    EXPECT_EQ(closed.at(0).at(0).toInt(), key);
    EXPECT_EQ(closed.at(0).at(1).toString(), QStringLiteral("saved"));

    // Pages dropped by go() close without a result.
    router.push(QStringLiteral("/live/category/1"));
    // Forgets the close of the settings page, so the count below belongs to the go alone.
    closed.clear();
    router.go(QStringLiteral("/profiles"));
    // The vod and series branches were not visited, so they have no pages that could close.
    EXPECT_EQ(closed.count(), 4); // the shell, home, and both pages of the live branch
    for (const auto &args : closed)
        EXPECT_FALSE(args.at(1).isValid());
}

TEST(Router, PushAndWaitCompletesWhenThePageCloses)
{
    Router router(routerTestTable());
    router.go(QStringLiteral("/"));
    QVariant answer;
    bool done = false;
    // Arguments, not captures: the coroutine outlives the lambda object.
    auto waitForPlayer = [](Router &r, QVariant &out, bool &finished) -> QCoro::Task<> {
        out = co_await r.pushAndWait(Location::parse(QStringLiteral("/player/movie/4")));
        finished = true;
    };
    // The coroutine starts running at once and stops at its first wait, so the page is already
    // pushed when the next line checks the path.
    auto waiting = waitForPlayer(router, answer, done);
    EXPECT_EQ(router.path(), QStringLiteral("/player/movie/4"));
    router.push(QStringLiteral("/settings"));
    router.pop(); // another page closing does not end the wait
    EXPECT_FALSE(done);
    router.pop(42);
    // The wait may be completed through the event loop, so the flag is polled instead of being
    // read straight after the pop.
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return done; }));
    EXPECT_EQ(answer.toInt(), 42);

    // A router that goes away ends the wait with no result instead of leaving it hanging.
    auto *doomed = new Router(routerTestTable());
    doomed->go(QStringLiteral("/"));
    done = false;
    // A valid value beforehand, so that an invalid answer afterwards has to come from the ended
    // wait.
    answer = 1;
    auto orphan = waitForPlayer(*doomed, answer, done);
    delete doomed;
    // Read without running the event loop: the destructor itself has to resume the waiting
    // coroutine, since no router is left to do it later.
    EXPECT_TRUE(done);
    EXPECT_FALSE(answer.isValid());
}

} // namespace

namespace {

TEST(Router, ModelsStayConsistentThroughEveryKindOfNavigation)
{
    Router router(routerTestTable());
    using Mode = QAbstractItemModelTester::FailureReportingMode;
    // The testers check the models again at each change signal and abort on the first
    // inconsistency, so rows have to be announced exactly as they are inserted, removed or
    // changed.
    QAbstractItemModelTester pages(router.pages(), Mode::Fatal);
    QAbstractItemModelTester branches(router.branches(), Mode::Fatal);
    // Attached before the live branch is built. The model object is thus expected to stay the same
    // while its rows come and go.
    QAbstractItemModelTester live(router.branchStack(1), Mode::Fatal);

    // The steps cover both stacks: pushes inside a branch and over the shell, a replace, pops, a
    // switch, deep links that end the shell, an error page and the return to a new shell.
    router.go(QStringLiteral("/live/category/1"));
    router.push(QStringLiteral("/live/category/2"));
    router.push(QStringLiteral("/player/live/1"));
    router.replace(QStringLiteral("/player/live/2"));
    router.pop();
    router.pop();
    router.switchBranch(3);
    router.go(QStringLiteral("/offline/series/x/season/1"));
    router.go(QStringLiteral("/offline/series/y"));
    router.push(QStringLiteral("/nowhere"));
    router.go(QStringLiteral("/"));
    EXPECT_EQ(router.pages()->rowCount(), 1);
    EXPECT_TRUE(router.pages()->data(router.pages()->index(0), RouterStackModel::TopRole).toBool());
}

// A page that plays its own way out stays, after the pages and off the top, however it was
// left, until it says it has gone; a page pushed over it ends it; other pages go at once.
TEST(Router, AHeldPageDepartsAfterThePagesUntilItSaysItHasGone)
{
    Router router(routerTestTable());
    QAbstractItemModelTester tester(router.pages(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    RouterStackModel *pages = router.pages();
    auto role = [&](int row, int r) { return pages->data(pages->index(row), r); };
    struct Case {
        const char *name;
        // The way the page is left. The function runs after the page has been pushed and held, and
        // it refers to the router declared above.
        std::function<void()> leave;
        QStringList after; // the rows once the page has left, the departing one last
    };
    // Settings ends up in the last row each time, whatever takes its place: the shell after a pop,
    // the profile page after a go, the offline page after a replace.
    const QList<Case> cases{
        {"popped", [&] { router.pop(); }, {QStringLiteral("/"), QStringLiteral("/settings")}},
        {"another location", [&] { router.go(QStringLiteral("/profiles")); }, {QStringLiteral("/profiles"), QStringLiteral("/settings")}},
        {"replaced", [&] { router.replace(QStringLiteral("/offline")); }, {QStringLiteral("/"), QStringLiteral("/offline"), QStringLiteral("/settings")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the stack back to the shell alone, so one case doesn't build on the rows of the
        // one before.
        router.go(QStringLiteral("/"));
        const int key = router.push(QStringLiteral("/settings"));
        // Has to be called while the page is still in place; leaving is the moment at which the
        // hold decides between departing and going at once.
        pages->holdOnLeave(key);
        c.leave();
        EXPECT_EQ(stackLocations(pages), c.after);
        // After the pop, for example, there are two rows but a count of 1. Code that means pages
        // has to use count() or entries(), and a view that draws rows uses rowCount().
        EXPECT_EQ(pages->count(), c.after.size() - 1) << "the departing row is not a page of the stack";
        EXPECT_EQ(pages->entries().size(), c.after.size() - 1);
        const int last = pages->rowCount() - 1;
        EXPECT_TRUE(role(last, RouterStackModel::DepartingRole).toBool());
        EXPECT_FALSE(role(last, RouterStackModel::TopRole).toBool());
        // The row just below the departing one is the top, so a view can already treat that page
        // as the active one.
        EXPECT_TRUE(role(last - 1, RouterStackModel::TopRole).toBool());
        EXPECT_EQ(pages->departingKey(), key);
        EXPECT_NE(router.topPageKey(), key);
        // A key that belongs to no departing page. A late report for another page must not remove
        // the present one.
        pages->departed(key + 1000);
        EXPECT_EQ(pages->departingKey(), key) << "another key does not end it";
        pages->departed(key);
        EXPECT_EQ(stackLocations(pages), c.after.mid(0, c.after.size() - 1));
        // Zero means that no page is departing.
        EXPECT_EQ(pages->departingKey(), 0);
    }

    // a page pushed while it departs ends the departure; a page not held goes at once
    router.go(QStringLiteral("/"));
    const int held = router.push(QStringLiteral("/settings"));
    pages->holdOnLeave(held);
    router.pop();
    // The departing row goes as the offline page arrives, so the new page is the last row and the
    // stack has no leftover between its pages.
    router.push(QStringLiteral("/offline"));
    EXPECT_EQ(stackLocations(pages), (QStringList{QStringLiteral("/"), QStringLiteral("/offline")}));
    EXPECT_EQ(pages->departingKey(), 0);
    router.pop();
    // The offline page was not held, so its row is gone as soon as pop returns.
    EXPECT_EQ(stackLocations(pages), QStringList{QStringLiteral("/")});
    // a page left below the top goes at once, and is not held when it comes back
    const int below = router.push(QStringLiteral("/settings"));
    pages->holdOnLeave(below);
    router.push(QStringLiteral("/offline"));
    // Both pages above the shell are dropped together. Settings was held but covered by the
    // offline page, so it had no visible exit to play and leaves no departing row.
    router.go(QStringLiteral("/"));
    EXPECT_EQ(stackLocations(pages), QStringList{QStringLiteral("/")});
}

} // namespace
