// The app's route table as the feature registrations build it: every route names a page that
// is there (or says it is planned), no two families claim one location, and every service a
// family needs is served by another.
#include "app/app_features.h"
#include "app/app_router.h"
#include "features/detail/detail_app_hooks.h"
#include "features/live/live_app_hooks.h"
#include "features/profiles/profile_app_hooks.h"
#include "features/settings/settings_app_hooks.h"
#include "features/shell/shell_app_hooks.h"
#include "framework/cells.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Tests the route table from two sides: the registrations of appFeatures() must pass
// routeTableProblems() without complaint and give an exact set of locations, while small made-up
// registrations must each draw the complaint meant for them. The made-up ones are put together
// with family(), built() and planned(), and collect() flattens the nested table so that full
// patterns can be compared. The AppFeatures tests then install registrations into a provider
// container and read the hooks back, both while InstalledFeatures lives and after it has gone.
const QString kPlaceholder = QStringLiteral("qrc:/TavoroTV/App/PlaceholderPage.qml");

// The name matters to the tests, since complaints quote it: "b: route /player/:kind/:n is also
// claimed by a" names both families.
FeatureRegistration family(const char *name, QList<FeatureRoute> routes, QList<FeatureOverlay> overlays = {})
{
    FeatureRegistration f;
    f.name = QLatin1String(name);
    f.routes = std::move(routes);
    f.overlays = std::move(overlays);
    return f;
}

// page is relative to the TavoroTV resource folder. A branch of 0 or more puts the route on that
// shell tab, and the default -1 keeps it off the tabs. The fixed title key is what the placeholder
// test reads back.
FeatureRoute built(const char *path, const char *page, int branch = -1)
{
    return {.path = QLatin1String(path), .page = QLatin1String(page), .titleKey = QStringLiteral("navHome"), .branch = branch};
}

// Like built(), but the state says the page is still to come: its file may be absent, and one that
// does exist is reported as a problem.
FeatureRoute planned(const char *path, const char *page)
{
    FeatureRoute r = built(path, page);
    r.state = FeatureRoute::Page::planned;
    return r;
}

// Every full pattern of the table, children joined to their parents.
void collect(const QList<fw::RouteDef> &routes, const QString &parent, QMap<QString, QUrl> &out)
{
    for (const fw::RouteDef &route : routes) {
        // A child's path is relative to its parent, so the full pattern is joined here and handed
        // down as the parent of the next level.
        const QString pattern = parent.isEmpty() ? route.path : fw::RoutePattern::join(parent, route.path);
        // Inserting the same pattern twice keeps only the last page, so this map cannot show
        // duplicates; routeTableProblems() has to find those.
        out.insert(pattern, route.page);
        collect(route.children, pattern, out);
    }
}

} // namespace

TEST(AppRouteTable, EveryRouteOfTheAppNamesAPageThatIsThereAndNoneIsClaimedTwice)
{
    // An empty list means a sound table; otherwise the failure prints one problem per line.
    const QStringList problems = routeTableProblems(appFeatures());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(AppRouteTable, KeepsEveryLocationWithBuiltPagesAndPlaceholders)
{
    const fw::RouteTable table = appRouteTable(appFeatures(), nullptr);
    QMap<QString, QUrl> pages;
    collect(table.routes, {}, pages);
    const QStringList fullScreen{
        "/tavoro-connect", "/offline-library", "/offline-library/series/:seriesKey", "/offline-library/series/:seriesKey/season/:season",
        "/select-profile", "/ai-search", "/sports", "/formula1", "/nba", "/nhl", "/nfl", "/ufc", "/tennis", "/cricket", "/sports/table",
        "/settings", "/settings/hidden-categories", "/settings/hidden-live-channels", "/settings/page-sections", "/settings/profiles",
        "/player/:type/:id",
    };
    // Compared as sets, so the order of registration does not matter, but a missing location and
    // an unexpected one both fail. The four tab locations are not among them: the table keeps
    // those under shell.branches.
    EXPECT_EQ(QSet<QString>(pages.keyBegin(), pages.keyEnd()), QSet<QString>(fullScreen.cbegin(), fullScreen.cend()));
    EXPECT_EQ(pages.value("/tavoro-connect"), QUrl("qrc:/TavoroTV/Auth/TavoroAccountScreen.qml"));
    EXPECT_EQ(pages.value("/select-profile"), QUrl("qrc:/TavoroTV/Profiles/ProfileSelectScreen.qml"));
    EXPECT_EQ(pages.value("/settings/profiles"), QUrl("qrc:/TavoroTV/Profiles/ProfilesSettingsScreen.qml"));
    EXPECT_EQ(pages.value("/player/:type/:id"), QUrl("qrc:/TavoroTV/Player/PlayerScreen.qml"));
    EXPECT_EQ(pages.value("/offline-library/series/:seriesKey/season/:season"),
              QUrl("qrc:/TavoroTV/OfflineLibrary/OfflineLibrarySeasonScreen.qml"));
    EXPECT_EQ(pages.value("/settings"), QUrl("qrc:/TavoroTV/Settings/SettingsScreen.qml"));
    EXPECT_EQ(pages.value("/sports"), QUrl("qrc:/TavoroTV/Sports/SportsScreen.qml"));
    EXPECT_EQ(pages.value("/ai-search"), QUrl("qrc:/TavoroTV/AiSearch/AiSearchScreen.qml"));
    EXPECT_EQ(pages.value("/nba"), QUrl("qrc:/TavoroTV/Sports/NbaScreen.qml"));
    EXPECT_EQ(pages.value("/ufc"), QUrl("qrc:/TavoroTV/Sports/UfcScreen.qml"));
    EXPECT_EQ(pages.value("/formula1"), QUrl("qrc:/TavoroTV/Sports/Formula1Screen.qml"));
    EXPECT_EQ(pages.value("/cricket"), QUrl("qrc:/TavoroTV/Sports/CricketScreen.qml"));
    EXPECT_EQ(pages.value("/sports/table"), QUrl("qrc:/TavoroTV/Sports/SportsHubTablePage.qml"));

    QStringList branches;
    for (const fw::RouteDef &branch : table.shell.branches) {
        branches.append(branch.path);
        if (branch.path == u"/")
            EXPECT_EQ(branch.page, QUrl("qrc:/TavoroTV/Home/HomeScreen.qml"));
        else if (branch.path == u"/live")
            EXPECT_EQ(branch.page, QUrl("qrc:/TavoroTV/Live/LiveScreen.qml"));
        else if (branch.path == u"/vod")
            EXPECT_EQ(branch.page, QUrl("qrc:/TavoroTV/Vod/VodScreen.qml"));
        else if (branch.path == u"/series")
            EXPECT_EQ(branch.page, QUrl("qrc:/TavoroTV/Series/SeriesScreen.qml"));
        else
            EXPECT_EQ(branch.page, QUrl(kPlaceholder)) << branch.path.toStdString();
    }
    // Here order does count, because a branch's place is its tab number: /vod stands third and is
    // branch 2. The inner parentheses keep the commas of the braced list from splitting the
    // macro's arguments.
    EXPECT_EQ(branches, (QStringList{"/", "/live", "/vod", "/series"}));
}

TEST(AppRouteTable, PlaceholderNamesItsLocationAndTitle)
{
    // The only route is a planned one, so the table's first route is the placeholder whose
    // arguments are wanted.
    const fw::RouteTable table = appRouteTable({family("ai", {planned("/ai-search", "AiSearch/AiSearchScreen.qml")})}, nullptr);
    ASSERT_EQ(table.routes.size(), 1);
    fw::RouteMatch match;
    match.location = fw::Location::parse(QStringLiteral("/ai-search?q=x"));
    // The arguments are worked out from the match, so the location shown is the one asked for,
    // query included, and not the bare pattern /ai-search.
    const QVariantMap args = table.routes.first().arguments(match);
    EXPECT_EQ(args.value("titleKey").toString(), QStringLiteral("navHome"));
    EXPECT_EQ(args.value("location").toString(), QStringLiteral("/ai-search?q=x"));
}

TEST(AppRouteTable, ReportsEveryUnsoundRegistration)
{
    // No family in its case registers /library, so this route has nothing to hang from.
    FeatureRoute orphan = built("episode/:id", "Player/PlayerScreen.qml");
    orphan.parent = QStringLiteral("/library");
    // Has both a tab number and a parent, a combination that is refused even though the parent is
    // registered in the same case.
    FeatureRoute child = built("series/:key", "Player/PlayerScreen.qml", 1);
    child.parent = QStringLiteral("/player/:type/:id");
    // Each case is a whole table with one thing wrong and a fragment of the complaint it must
    // cause. Parameter names do not tell routes apart: /player/:type/:id and /player/:kind/:n
    // match the same locations and so clash. Tab numbers must run on without a gap, so branches 0
    // and 2 without a 1 are reported at 2.
    const struct {
        const char *name;
        std::vector<FeatureRegistration> features;
        const char *problem;
    } cases[] = {
        {"a page file that is not there", {family("live", {built("/live", "Live/LiveScren.qml")})}, "names page \"Live/LiveScren.qml\""},
        {"no page at all", {family("live", {built("/live", "")})}, "names page \"\""},
        {"two families on one route",
         {family("a", {built("/player/:type/:id", "Player/PlayerScreen.qml")}), family("b", {built("/player/:kind/:n", "Player/PlayerScreen.qml")})},
         "b: route /player/:kind/:n is also claimed by a"},
        {"one family twice on one route",
         {family("a", {built("/x", "Player/PlayerScreen.qml"), planned("/x", "X/X.qml")})},
         "a: route /x is also claimed by a"},
        {"a planned page that exists", {family("p", {planned("/p", "Player/PlayerScreen.qml")})}, "is declared planned"},
        {"a child without its parent", {family("o", {orphan})}, "hangs below /library"},
        {"a shell branch that is a child", {family("p", {built("/player/:type/:id", "Player/PlayerScreen.qml"), child})}, "a shell branch and a child"},
        {"two routes on one tab",
         {family("h", {built("/", "Player/PlayerScreen.qml", 0), built("/h", "Player/PlayerScreen.qml", 0)})},
         "takes shell branch 0 of /"},
        {"a gap between tabs", {family("h", {built("/", "Player/PlayerScreen.qml", 0), built("/v", "Player/PlayerScreen.qml", 2)})}, "shell branch 2"},
        {"a missing overlay", {family("o", {}, {{.component = QStringLiteral("Profiles/Nowhere.qml")}})}, "overlay \"Profiles/Nowhere.qml\""},
    };
    for (const auto &c : cases) {
        const QStringList problems = routeTableProblems(c.features);
        // Only the fragment is looked for, so a case may raise further problems without failing.
        EXPECT_TRUE(problems.join(QLatin1Char('\n')).contains(QLatin1String(c.problem)))
            << c.name << ": " << problems.join(QLatin1Char('\n')).toStdString();
    }
    // The counterpart to the cases: a sound registration must draw no complaint at all.
    EXPECT_TRUE(routeTableProblems({family("ok", {built("/player/:type/:id", "Player/PlayerScreen.qml")})}).isEmpty());
}

TEST(AppFeatures, EveryNeededServiceIsServedAndTheWiringIsUndone)
{
    // Outlives the installed features below, so the hooks can be read again once the wiring has
    // been undone.
    fw::ProviderContainer cells;
    QStringList went;
    {
        // The inner block sets the lifetime of the wiring: the hooks are filled while installed
        // exists and emptied when it is destroyed at the closing brace.
        InstalledFeatures installed(appFeatures(), [&](const QString &l) { went.append(l); }, {}, cells);
        EXPECT_TRUE(installed.missingServices().isEmpty()) << installed.missingServices().join(", ").toStdString();
        // Goes through the hook in the container and ends in the callback given above, which notes
        // /live in went.
        profileGo(cells, approutes::live);
        EXPECT_EQ(went, QStringList{"/live"});
        EXPECT_TRUE(cells.read(shellAppHooksProvider)->activateProfile);
        EXPECT_TRUE(cells.read(profileAppHooksProvider)->editPlaylist);
    }
    // The container still answers after the block, but its hooks no longer hold a function to
    // call.
    EXPECT_FALSE(cells.read(shellAppHooksProvider)->activateProfile);
    EXPECT_FALSE(cells.read(profileAppHooksProvider)->go);

    // without the profiles family nobody serves the profile switch
    std::vector<FeatureRegistration> withoutProfiles;
    for (const FeatureRegistration &f : appFeatures()) {
        if (f.name != QLatin1String("profiles"))
            withoutProfiles.push_back(f);
    }
    // Uses the same container again, which works because the first wiring was taken back. The list
    // must hold exactly one name, so profile activation is the only needed service that profiles
    // alone serves.
    InstalledFeatures partial(withoutProfiles, {}, {}, cells);
    EXPECT_EQ(partial.missingServices(), QStringList{"profile activation"}) << partial.missingServices().join(", ").toStdString();
}

// A family reaches another's page only by the path that family serves: each one names a page
// that is in the resources.
TEST(AppFeatures, EveryServedPageIsInTheResources)
{
    fw::ProviderContainer cells;
    // Has to stay alive to the end of the test, as its destruction would clear the hooks read
    // below.
    InstalledFeatures installed(appFeatures(), {}, {}, cells);
    const auto detail = cells.read(detailAppHooksProvider);
    const auto settings = cells.read(settingsAppHooksProvider);
    const auto live = cells.read(liveAppHooksProvider);
    const struct {
        const char *name;
        QString page;
    } served[] = {
        {"film detail page", detail->moviePage},
        {"film detail sheet page", detail->movieSheetPage},
        {"show detail page", detail->seriesPage},
        {"show detail sheet page", detail->seriesSheetPage},
        {"profiles panel", settings->profilesPanelPage},
        {"start-up choices", settings->startupSectionPage},
        {"account section", settings->accountSectionPage},
        {"update line", settings->updateLinePage},
        {"legal rows", settings->legalRowsPage},
        {"sports discovery sections", live->sportsSectionsPage},
    };
    for (const auto &s : served) {
        // Checked separately because an empty path would leave just the resource folder in the
        // next check, and a folder can exist too.
        EXPECT_FALSE(s.page.isEmpty()) << s.name;
        // QFile takes the :/ form of a resource path, where the route table's URLs use qrc:/ for
        // the same files.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/TavoroTV/") + s.page)) << s.name << ": " << s.page.toStdString();
    }
}
