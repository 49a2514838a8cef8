// The movie library in the real window (Xvfb) against the demo stack with a library of 300 films
// and their posters: the discovery page with its rails (their loading bar first), a category's
// grid, a genre's grid (growing, with its loading row), search, and the detail page from a card;
// the keyboard through pills, rails and grid in both reading directions; screenshots light and
// dark, English, German and Arabic, at 1024×640 and 1920×1080.
#include "library_window_test.h"
#include "core/backend/backend_session_notifier.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/library/vod_library_cells.h"
#include "core/models/tmdb_image_host.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "fake_film_library.h"
#include "fake_tavoro_backend.h"
#include "fake_tmdb.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Items of a QML type (its meta-object class name starts with the type name).
void vodCollectType(QQuickItem *root, const char *type, QList<QQuickItem *> &out)
{
    if (QByteArray(root->metaObject()->className()).contains(type) && root->isVisible())
        out.append(root);
    for (QQuickItem *child : root->childItems())
        vodCollectType(child, type, out);
}

class VodWindow : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        panel.useFilmLibrary(300);
        for (const fakes::FakeTmdbTitle &film : fakes::fakeFilmTmdbTitles(fakes::fakeFilmLibrary(300)))
            tmdb.addMovie(film);
        useFakeTmdb(tmdb);
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("movies"));
    }

    QObject *vm() { return item(QStringLiteral("vodScreen"))->property("vm").value<QObject *>(); }
    void openAnnasLibrary()
    {
        runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
        ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
        QQuickItem *circle = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (const ViewerProfile &p : app.session->storage().getViewerProfiles())
                if (p.name == u"Anna")
                    circle = item(QStringLiteral("profileCircle-") + p.id);
            return circle != nullptr;
        }, 15s));
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *e = item(QStringLiteral("profileAccountEmail"));
            return e && e->property("text") == email;
        }));
        QTest::qWait(500);
        click(circle);
        const bool opened = waitUntil([&] { return router->path() == QStringLiteral("/"); }, 30s);
        if (!opened)
            shoot(QStringLiteral("debug-profile-open"));
        ASSERT_TRUE(opened) << router->path().toStdString();
    }
    // The profile's merged film list on disk: the first refresh has run.
    // The films' list is on disk and the first build has said so: until it has, the screen lands on
    // the first category instead of the discovery rails.
    bool catalogueOnDisk()
    {
        const auto store = cells().read(catalogDiskStoreProvider);
        const auto profile = cells().read(activeProfileIdProvider);
        const std::optional<ColdCatalogStage> stage = cells().read(catalogColdWindowProvider).stageFor(QStringLiteral("movies"));
        return store && profile && QFileInfo::exists(store->canonicalPath(*profile, QStringLiteral("movies")))
               && (!stage || *stage == ColdCatalogStage::canonicalReady);
    }
    QQuickItem *railNamed(const QString &key) { return item(QStringLiteral("vodRail-") + key); }
    QAbstractItemModel *model(const char *property) { return qobject_cast<QAbstractItemModel *>(vm()->property(property).value<QObject *>()); }
    QStringList railKeys()
    {
        QStringList keys;
        auto *model = qobject_cast<QAbstractItemModel *>(vm()->property("rails").value<QObject *>());
        const int role = model->roleNames().key("railKey");
        for (int row = 0; row < model->rowCount(); ++row)
            keys.append(model->index(row, 0).data(role).toString());
        return keys;
    }
    // Whether the rails list the rail with its cards, not with its loading bar (whose item has
    // another name).
    bool railLoaded(const QString &key)
    {
        auto *model = qobject_cast<QAbstractItemModel *>(vm()->property("rails").value<QObject *>());
        const int keyRole = model->roleNames().key("railKey");
        const int loadingRole = model->roleNames().key("loading");
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(keyRole).toString() == key)
                return !model->index(row, 0).data(loadingRole).toBool();
        return false;
    }
    int gridCount()
    {
        QQuickItem *grid = item(QStringLiteral("vodGridView"));
        return grid ? grid->property("count").toInt() : -1;
    }

    static inline fw::WorkerPool busyPool{4};
    std::vector<QCoro::Task<int>> busyJobs;
    fakes::FakeTmdb tmdb;
};

TEST_F(VodWindow, DiscoveryRailsCategoryGridGenreSearchDetailAndKeys)
{
    ASSERT_NO_FATAL_FAILURE(openAnnasLibrary());
    ASSERT_TRUE(waitUntil([&] { return catalogueOnDisk(); }, 60s));
    // the first computation of the rails waits for the catalogue gate: their loading bar shows
    for (int i = 0; i < 4; ++i)
        busyJobs.push_back(runGatedCatalogIsolate(
            [] { return fw::runInBackground(busyPool, 0, [](int) { QThread::msleep(2500); return 0; }); },
            QStringLiteral("test_busy")));
    // trending titles may be known already (from the home page): their rail is hidden meanwhile so
    // the loading bar is on screen
    auto &layout = cells().read(movieDiscoverySectionLayoutProvider.notifier());
    layout.setVisible(CatalogDiscoverySection::trending, false);
    // the home page may have had the rows computed and stored already: the bar shows only while
    // the first computation waits
    const auto store = cells().read(catalogDiskStoreProvider);
    const auto profile = cells().read(activeProfileIdProvider);
    const bool rowsKnown = cells().read(vodDiscoveryRowsProvider).valueOrNull() != nullptr
                           || (store && profile && QFileInfo::exists(store->derivedPath(*profile, QStringLiteral("vod_discovery"))));
    router->go(QStringLiteral("/vod"));
    ASSERT_NE(waitForItem(QStringLiteral("vodScreen")), nullptr);
    if (!rowsKnown) {
        const bool barShown = waitForItem(QStringLiteral("vodRailLoading"), 5s) != nullptr;
        const auto &rowsNow = cells().read(vodDiscoveryRowsProvider);
        EXPECT_TRUE(barShown) << railKeys().join(u' ').toStdString() << " value=" << (rowsNow.valueOrNull() != nullptr)
                              << " error=" << rowsNow.hasError() << " loading=" << rowsNow.isLoading()
                              << " empty=" << vm()->property("catalogueEmpty").toBool();
    }
    shoot(QStringLiteral("discovery-rails-loading-1280x800-dark"));
    layout.setVisible(CatalogDiscoverySection::trending, true);
    for (auto &job : busyJobs)
        runTask(std::move(job));
    ASSERT_TRUE(waitUntil([&] { return railLoaded(QStringLiteral("newArrivals")) && railLoaded(QStringLiteral("mustWatch")); }, 90s))
        << railKeys().join(u' ').toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("vodRail-mustWatch"), 10s), nullptr);
    EXPECT_EQ(item(QStringLiteral("vodRailLoading")), nullptr);
    // the newest film of the panel's list (its last) leads the new arrivals
    const LibraryDiscoveryRows<Movie> rows = runTask(cells().readAsync(vodDiscoveryRowsProvider));
    ASSERT_FALSE(rows.newArrivals.isEmpty());
    EXPECT_EQ(rows.newArrivals.first().streamId, 5299);
    EXPECT_FALSE(rows.rails.isEmpty());

    // content cards carry their film's poster and title, and the pictures load
    QList<QQuickItem *> cards;
    ASSERT_NE(railNamed(QStringLiteral("mustWatch")), nullptr);
    vodCollectType(railNamed(QStringLiteral("mustWatch")), "ContentCard", cards);
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_FALSE(cards.first()->property("title").toString().isEmpty());
    EXPECT_TRUE(cards.first()->property("posterUrl").toString().startsWith(u"http"));
    shootLooks(QStringLiteral("discovery"));

    // the genre tiles show their artwork
    QList<QQuickItem *> genreTiles;
    ASSERT_NE(item(QStringLiteral("vodGenreRail")), nullptr);
    vodCollectType(item(QStringLiteral("vodGenreRail")), "TmdbGenreTile", genreTiles);
    ASSERT_FALSE(genreTiles.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return genreTiles.first()->property("artworkShown").toBool(); }, 5s));

    // a film half watched: once its section is shown, the continue-watching rail offers it
    ASSERT_GE(rows.newArrivals.size(), 3);
    {
        WatchHistoryStore history(app.session->storage());
        for (int i = 2; i >= 0; --i) {
            const Movie &watched = rows.newArrivals.at(i);
            runTask(history.addToHistory(QStringLiteral("movie"), watched.streamId, watched.name, watched.streamIcon,
                                         watched.containerExtension));
            runTask(history.updateProgress(QStringLiteral("movie"), watched.streamId, 0.35 + 0.1 * i, 2100000, 6000000));
            QTest::qWait(5);
        }
        runTask(cells().read(watchHistoryProvider.notifier()).refresh());
    }
    layout.setVisible(CatalogDiscoverySection::continueWatching, true);
    // the history is read first: the rail shows its loading bar meanwhile
    ASSERT_TRUE(waitUntil([&] { return railLoaded(QStringLiteral("continueWatching")); }, 20s)) << railKeys().join(u' ').toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("vodRail-continueWatching"), 10s), nullptr);
    QList<QQuickItem *> continueCards;
    ASSERT_TRUE(waitUntil([&] {
        continueCards.clear();
        vodCollectType(item(QStringLiteral("vodRail-continueWatching")), "ContentCard", continueCards);
        return continueCards.size() == 3;
    }, 10s)) << continueCards.size();
    // the newest first
    QAbstractItemModel *continueModel = model("continueWatching");
    ASSERT_NE(continueModel, nullptr);
    EXPECT_EQ(continueModel->index(0, 0).data(continueModel->roleNames().key("cardId")).toLongLong(),
              rows.newArrivals.first().streamId);
    shootLooks(QStringLiteral("discovery-continue-watching"));
    // keys along it in both reading directions (the page remembers its rail: the walk starts at the top)
    item(QStringLiteral("vodDiscoveryPage"))->setProperty("railIndex", 0);
    ASSERT_NO_FATAL_FAILURE(walkPillsAndRail(QStringLiteral("vod"), QStringLiteral("continueWatching"),
                                             int(railKeys().indexOf(QStringLiteral("continueWatching")))));
    item(QStringLiteral("vodDiscoveryPage"))->setProperty("railIndex", 0);
    layout.setVisible(CatalogDiscoverySection::continueWatching, false);
    ASSERT_TRUE(waitUntil([&] { return !railKeys().contains(u"continueWatching"); }, 10s));

    // keys: into the pills, along them, down into the rails and along a rail, both directions
    ASSERT_NO_FATAL_FAILURE(walkPillsAndRail(QStringLiteral("vod"), QStringLiteral("mustWatch"),
                                             int(railKeys().indexOf(QStringLiteral("mustWatch")))));

    // Enter on a card opens the detail page; Escape closes it
    ASSERT_TRUE(focusedIn(QStringLiteral("vodRails")));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("vodMovieDetail")), nullptr);
    shoot(QStringLiteral("detail-1280x800-dark"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("vodMovieDetail")) == nullptr; }, 5s));

    // the new arrivals' see-more opens the full list, the rail's films first, then more of them
    QMetaObject::invokeMethod(vm(), "openList", Q_ARG(QString, QStringLiteral("newArrivals")));
    ASSERT_NE(waitForItem(QStringLiteral("vodListHeader"), 20s), nullptr);
    ASSERT_TRUE(waitUntil([&] { return gridCount() > rows.newArrivals.size(); }, 30s)) << gridCount();
    EXPECT_EQ(model("grid")->index(0, 0).data(model("grid")->roleNames().key("tileId")).toLongLong(),
              rows.newArrivals.first().streamId);
    shoot(QStringLiteral("new-arrivals-list-1280x800-dark"));
    QMetaObject::invokeMethod(vm(), "closeList");
    ASSERT_NE(waitForItem(QStringLiteral("vodRails"), 10s), nullptr);

    // a category: its grid, 38 films of the eighth and 9 second sources of films of others, in the
    // panel's order
    QMetaObject::invokeMethod(vm(), "selectCategory", Q_ARG(QString, QStringLiteral("100")));
    ASSERT_TRUE(waitUntil([&] { return gridCount() == 47; }, 20s)) << gridCount();
    {
        // the sort pill starts 14 below the sticky header, and the first row 14 below the pill
        QQuickItem *sort = findNamedItem(item(QStringLiteral("vodSortHeader")), QStringLiteral("sortHeader"));
        ASSERT_NE(sort, nullptr);
        // the tiles reach the view's cells by its first frame (the last grid's may still be on
        // their way back to the screen's kept tiles)
        QList<QQuickItem *> cards;
        ASSERT_TRUE(waitUntil([&] {
            cards.clear();
            vodCollectType(item(QStringLiteral("vodGridView")), "ContentCard", cards);
            return !cards.isEmpty();
        }));
        qreal firstRow = 1e9;
        for (QQuickItem *card : cards)
            firstRow = std::min(firstRow, card->mapToScene(QPointF(0, 0)).y());
        const QRectF pill = sort->mapRectToScene(QRectF(0, 0, sort->width(), sort->height()));
        EXPECT_NEAR(pill.top(), 140 + 14, 1.0);
        EXPECT_NEAR(firstRow - pill.bottom(), 14, 1.0) << "first row at " << firstRow << ", the pill ends at " << pill.bottom();
    }
    shootLooks(QStringLiteral("category-grid"));
    // keys in the grid: the reading direction, rows by Down, the header and the pills by Up
    ASSERT_NO_FATAL_FAILURE(walkGrid(QStringLiteral("vod")));

    // search filters the list
    cells().read(appSearchQueryProvider.notifier()).set(QStringLiteral("Harbor"));
    cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    QMetaObject::invokeMethod(vm(), "showDiscovery");
    ASSERT_TRUE(waitUntil([&] { return gridCount() > 0 && gridCount() < 300; }, 20s)) << gridCount();
    QList<QQuickItem *> found;
    ASSERT_TRUE(waitUntil([&] {
        found.clear();
        vodCollectType(item(QStringLiteral("vodGridView")), "ContentCard", found);
        return !found.isEmpty();
    }));
    for (QQuickItem *card : found)
        EXPECT_TRUE(card->property("title").toString().contains(u"Harbor")) << card->property("title").toString().toStdString();
    shoot(QStringLiteral("search-1280x800-dark"));
    cells().read(appSearchQueryProvider.notifier()).clear();
    cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();

    // a genre: the grid grows with the TMDB pages, its loading row under it meanwhile
    QMetaObject::invokeMethod(vm(), "openGenre", Q_ARG(int, 28));
    ASSERT_NE(waitForItem(QStringLiteral("vodGenreHeader"), 20s), nullptr);
    EXPECT_NE(waitForItem(QStringLiteral("vodGridLoadingMore"), 20s), nullptr);
    ASSERT_TRUE(waitUntil([&] { return gridCount() > 0; }, 30s));
    shoot(QStringLiteral("genre-grid-1280x800-dark"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("vodGridLoadingMore")) == nullptr; }, 10s));
}

} // namespace
} // namespace tavoro::testing
