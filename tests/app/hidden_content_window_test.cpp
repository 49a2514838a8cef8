// Hidden content end to end, in the real window (Xvfb) on the demo stack: a hidden movie, series
// and live category and a hidden live channel leave the live, movie and series screens, the home
// rails and the search at once, and come back when shown again; "Hide adult content" on the
// settings page hides the demo panel's adult category. (Restarts and a second device are covered
// by the restart test and the two-device sync test.)
#include "app_window_test.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/home/home_catalog_cells.h"
#include "core/search/search_query_state.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "test_support.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class HiddenContentWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useFilmLibrary(60);
        panel.useShowLibrary(20);
        panel.useDemoLiveCatalogue();
        panel.addDemoAdultCategory();
        seedDemoAccount();
        keyPause = 40ms;
        openWindow(QStringLiteral("hidden-content"));
        if (HasFatalFailure())
            return;
        window->resize(1280, 800);
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); }, 60s));
    }

    template<typename P>
    auto settled(const P &provider)
    {
        return runTask(cells().readAsync(provider));
    }
    // The category ids a screen's view model lists.
    QStringList screenCategories(const QString &screen)
    {
        QQuickItem *page = waitForItem(screen, 15s);
        if (!page)
            return {};
        QStringList ids;
        for (const QVariant &c : page->property("vm").value<QObject *>()->property("categories").toList())
            ids.append(c.toMap().value(QStringLiteral("id")).toString());
        return ids;
    }
    void clearSearch()
    {
        cells().read(appSearchQueryProvider.notifier()).set(QString());
        cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    }
    QStringList openScreenCategories(int branch, const QString &screen)
    {
        clearSearch();
        router->switchBranch(branch);
        QStringList ids;
        waitUntil([&] {
            ids = screenCategories(screen);
            return !ids.isEmpty();
        }, 20s);
        return ids;
    }
    // The card ids of one part of the search's answer, once the search has answered.
    QStringList searchFor(const QString &text, const char *part)
    {
        router->switchBranch(0);
        cells().read(appSearchQueryProvider.notifier()).set(text);
        cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
        QObject *results = nullptr;
        waitUntil([&] {
            QQuickItem *home = item(QStringLiteral("homeScreen"));
            results = home ? home->property("vm").value<QObject *>()->property("search").value<QObject *>() : nullptr;
            if (!results || results->property("query").toString() != text)
                return false;
            const QString state = results->property("state").toString();
            return state == u"results" || state == u"empty";
        }, 30s);
        QStringList ids;
        if (!results)
            return ids;
        auto *model = results->property(part).value<QAbstractItemModel *>();
        const int role = model->roleNames().key("cardId");
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data(role).toString());
        return ids;
    }
};

TEST_F(HiddenContentWindow, HiddenCategoriesAndChannelsLeaveEveryScreenAndTheSearchAtOnce)
{
    // a film and a show of the libraries, with their categories
    const QList<Movie> movies = settled(vodMoviesCatalogProvider);
    const QList<Series> shows = settled(vodSeriesCatalogProvider);
    ASSERT_FALSE(movies.isEmpty());
    ASSERT_FALSE(shows.isEmpty());
    const Movie film = movies.first();
    const Series show = shows.first();
    const QString filmCategory = film.categoryId.value_or(QString());
    const QString showCategory = show.categoryId.value_or(QString());
    ASSERT_FALSE(filmCategory.isEmpty());
    ASSERT_FALSE(showCategory.isEmpty());

    // everything shows before
    EXPECT_TRUE(openScreenCategories(2, QStringLiteral("vodScreen")).contains(filmCategory));
    EXPECT_TRUE(openScreenCategories(3, QStringLiteral("seriesScreen")).contains(showCategory));
    EXPECT_TRUE(openScreenCategories(1, QStringLiteral("liveScreen")).contains(QStringLiteral("3")));
    EXPECT_TRUE(searchFor(film.name, "movies").contains(QString::number(film.streamId)));
    EXPECT_TRUE(searchFor(QStringLiteral("Eurosport"), "live").contains(QStringLiteral("1200")));

    // hidden as the settings pages hide them
    cells().read(hiddenVodCategoryIdsProvider.notifier()).toggle(filmCategory);
    cells().read(hiddenSeriesCategoryIdsProvider.notifier()).toggle(showCategory);
    cells().read(hiddenLiveCategoryIdsProvider.notifier()).toggle(QStringLiteral("3"));
    cells().read(liveChannelArrangementProvider.notifier())
        .hide({QStringLiteral("1"), QStringLiteral("FR | Généralistes"), 1001, QStringLiteral("FR: TF1 HD")}, {1001});

    clearSearch();
    router->switchBranch(1);
    EXPECT_TRUE(waitUntil([&] { return !screenCategories(QStringLiteral("liveScreen")).contains(QStringLiteral("3")); }, 10s))
        << "the live screen's categories";
    cells().read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("1"));
    ASSERT_NE(waitForItem(QStringLiteral("liveTile-101"), 15s), nullptr);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("liveTile-1001")) == nullptr; }, 10s))
        << "the hidden channel leaves its category";
    shoot(QStringLiteral("live-without-hidden"));
    cells().read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
    EXPECT_FALSE(openScreenCategories(2, QStringLiteral("vodScreen")).contains(filmCategory)) << "the movie screen";
    EXPECT_FALSE(openScreenCategories(3, QStringLiteral("seriesScreen")).contains(showCategory)) << "the series screen";
    for (const Movie &m : settled(homeMoviesProvider))
        EXPECT_NE(m.categoryId, filmCategory) << "a home rail's film: " << m.name.toStdString();
    for (const Series &s : settled(homeSeriesProvider))
        EXPECT_NE(s.categoryId, showCategory) << "a home rail's show: " << s.name.toStdString();
    for (const StreamItem &c : settled(homeLiveStreamsProvider))
        EXPECT_NE(c.categoryId, QStringLiteral("3")) << "a home rail's channel: " << c.name.toStdString();
    EXPECT_FALSE(searchFor(film.name, "movies").contains(QString::number(film.streamId))) << "the search";
    EXPECT_FALSE(searchFor(show.name, "series").contains(QString::number(show.seriesId)));
    EXPECT_FALSE(searchFor(QStringLiteral("Eurosport"), "live").contains(QStringLiteral("1200")));
    shoot(QStringLiteral("search-without-hidden"));

    // shown again: back at once
    cells().read(hiddenVodCategoryIdsProvider.notifier()).toggle(filmCategory);
    EXPECT_TRUE(searchFor(film.name, "movies").contains(QString::number(film.streamId)));
    clearSearch();
}

TEST_F(HiddenContentWindow, HideAdultContentHidesTheDemoPanelsAdultCategory)
{
    EXPECT_TRUE(openScreenCategories(1, QStringLiteral("liveScreen")).contains(QStringLiteral("90")));
    router->push(QStringLiteral("/settings/hidden-categories"));
    ASSERT_NE(waitForItem(QStringLiteral("hiddenCategoriesScreen")), nullptr);
    click(waitForItem(QStringLiteral("hiddenCategoriesTab-2")));
    ASSERT_NE(waitForItem(QStringLiteral("categorySwitch-90"), 15s), nullptr);
    QTest::qWait(300);
    click(waitForItem(QStringLiteral("hideAdultButton")));
    ASSERT_TRUE(waitUntil([&] { return cells().read(hiddenLiveCategoryIdsProvider).contains(QStringLiteral("90")); }, 5s));
    EXPECT_EQ(cells().read(hiddenLiveCategoryIdsProvider).size(), 1) << "only the adult one";
    shootLooks(QStringLiteral("adult-hidden"));
    router->pop();
    EXPECT_TRUE(waitUntil([&] { return !openScreenCategories(1, QStringLiteral("liveScreen")).contains(QStringLiteral("90")); }, 10s));
}

} // namespace
} // namespace tavoro::testing
