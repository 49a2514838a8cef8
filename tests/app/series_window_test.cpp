// The series library in the real window (Xvfb) against the demo stack with a library of 240
// shows, their covers and seasons: the discovery page with its rails, a category's grid of show
// tiles (taller than film tiles), search, and the show's page from a card; the keyboard through
// pills, rails and grid in both reading directions; screenshots light and dark, English, German
// and Arabic, at 1024×640 and 1920×1080.
#include "library_window_test.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/library/series_library_cells.h"
#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "fake_show_library.h"

#include <QAbstractItemModel>
#include <QFileInfo>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SeriesWindow : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        panel.useShowLibrary(240);
        for (const fakes::FakeTmdbTitle &show : fakes::fakeShowTmdbTitles(fakes::fakeShowLibrary(240)))
            tmdb.addShow(show);
        useFakeTmdb(tmdb);
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("series"));
    }

    QObject *vm() { return item(QStringLiteral("seriesScreen"))->property("vm").value<QObject *>(); }
    QAbstractItemModel *model(const char *property) { return qobject_cast<QAbstractItemModel *>(vm()->property(property).value<QObject *>()); }
    QStringList railKeys()
    {
        QStringList keys;
        QAbstractItemModel *rails = model("rails");
        for (int row = 0; row < rails->rowCount(); ++row)
            keys.append(rails->index(row, 0).data(rails->roleNames().key("railKey")).toString());
        return keys;
    }
    int gridCount()
    {
        QQuickItem *grid = item(QStringLiteral("seriesGridView"));
        return grid ? grid->property("count").toInt() : -1;
    }
    bool seriesOnDisk()
    {
        const auto store = cells().read(catalogDiskStoreProvider);
        const auto profile = cells().read(activeProfileIdProvider);
        return store && profile && QFileInfo::exists(store->canonicalPath(*profile, QStringLiteral("series")));
    }

    fakes::FakeTmdb tmdb;
};

TEST_F(SeriesWindow, DiscoveryCategoryGridSearchShowPageAndKeys)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    ASSERT_TRUE(waitUntil([&] { return seriesOnDisk(); }, 60s));
    router->go(QStringLiteral("/series"));
    ASSERT_NE(waitForItem(QStringLiteral("seriesScreen")), nullptr);
    EXPECT_EQ(item(QStringLiteral("seriesTitle"))->property("text").toString(), QStringLiteral("Series"));
    ASSERT_TRUE(waitUntil([&] { return railKeys().contains(u"newArrivals") && railKeys().contains(u"mustWatch"); }, 90s))
        << railKeys().join(u' ').toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("seriesRail-mustWatch"), 10s), nullptr);
    // shows are new by their release: the latest year leads the new arrivals
    const LibraryDiscoveryRows<Series> rows = runTask(cells().readAsync(seriesDiscoveryRowsProvider));
    ASSERT_FALSE(rows.newArrivals.isEmpty());
    EXPECT_EQ(rows.newArrivals.first().year, QStringLiteral("2025"));
    EXPECT_FALSE(rows.rails.isEmpty());
    // the movie library's selection and rails are untouched
    EXPECT_EQ(cells().read(selectedVodCategoryProvider), std::nullopt);
    shootLooks(QStringLiteral("discovery"));

    // keys: into the pills, along them, down into the rails and along a rail, both directions
    ASSERT_NO_FATAL_FAILURE(walkPillsAndRail(QStringLiteral("series"), QStringLiteral("mustWatch"),
                                             int(railKeys().indexOf(QStringLiteral("mustWatch")))));

    // Enter on a card opens the show's page; Escape closes it
    ASSERT_TRUE(focusedIn(QStringLiteral("seriesRails")));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("seriesDetailPage")), nullptr);
    shoot(QStringLiteral("show-page-1280x800-dark"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("seriesDetailPage")) == nullptr; }, 5s));

    // the must-watch see-more opens the full list of shows
    QMetaObject::invokeMethod(vm(), "openList", Q_ARG(QString, QStringLiteral("mustWatch")));
    ASSERT_NE(waitForItem(QStringLiteral("seriesListHeader"), 20s), nullptr);
    ASSERT_TRUE(waitUntil([&] { return gridCount() > 0; }, 30s)) << gridCount();
    shoot(QStringLiteral("must-watch-list-1280x800-dark"));
    QMetaObject::invokeMethod(vm(), "closeList");
    ASSERT_NE(waitForItem(QStringLiteral("seriesRails"), 10s), nullptr);

    // a category: its grid of show tiles, 0.52 as wide as high, the language variants merged
    QMetaObject::invokeMethod(vm(), "selectCategory", Q_ARG(QString, QStringLiteral("300")));
    ASSERT_TRUE(waitUntil([&] { return gridCount() > 20 && gridCount() < 40; }, 20s)) << gridCount();
    QQuickItem *gridBody = item(QStringLiteral("seriesGrid"));
    EXPECT_NEAR(gridBody->property("tileWidth").toReal() / gridBody->property("tileHeight").toReal(), 0.52, 0.001);
    // the tiles on screen asked the panel for their shows' details
    EXPECT_TRUE(waitUntil([&] { return panel.actionsSeen().contains(QStringLiteral("get_series_info")); }, 10s));
    shootLooks(QStringLiteral("category-grid"));
    ASSERT_NO_FATAL_FAILURE(walkGrid(QStringLiteral("series")));

    // search filters the shows
    cells().read(appSearchQueryProvider.notifier()).set(QStringLiteral("Harbor"));
    cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    QMetaObject::invokeMethod(vm(), "showDiscovery");
    ASSERT_TRUE(waitUntil([&] { return gridCount() > 0 && gridCount() < 240; }, 20s)) << gridCount();
    QAbstractItemModel *tiles = model("grid");
    for (int row = 0; row < tiles->rowCount(); ++row)
        EXPECT_TRUE(tiles->index(row, 0).data(tiles->roleNames().key("title")).toString().contains(u"Harbor"));
    shoot(QStringLiteral("search-1280x800-dark"));
    cells().read(appSearchQueryProvider.notifier()).clear();
    cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
}

} // namespace
} // namespace tavoro::testing
