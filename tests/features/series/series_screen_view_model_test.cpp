/*
 * Runs the series screen's view model against a provider container whose catalogue, discovery rows
 * and categories are fixed values, with real local storage behind it. Each test prepares its data
 * first and then calls open(), which builds the container, activates the profile and creates the
 * view model. From there the tests act through the view model or by writing cells, and wait for
 * the result to show up in its models. One test also sets up a fake panel, to count how many
 * detail requests the tiles really send.
 */
#include "core/api/xtream_providers.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/discovery/browse_requests.h"
#include "core/home/home_trending.h"
#include "core/library/bounded_request_queue.h"
#include "core/library/series_library_cells.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/enrichment_cells.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "features/series/series_screen_view_model.h"
#include "features/series/series_tile_source.h"
#include "local_storage_fixture.h"

#include <QAbstractItemModel>
#include <QUrl>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The id is the only thing that varies and is repeated in the name, so a show can be told from its
// neighbours by either.
Series showNumbered(qint64 id)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("Show %1").arg(id);
    s.rating = QStringLiteral("7,5");
    return s;
}

// Ids run upwards without gaps: showsFrom(100, 30) gives 100 to 129.
QList<Series> showsFrom(qint64 from, int count)
{
    QList<Series> out;
    for (int i = 0; i < count; ++i)
        out.append(showNumbered(from + i));
    return out;
}

class SeriesScreenViewModelTest : public LocalStorageFixture {
protected:
    // Fills the rows before any test calls open(), which builds the overrides from them. The id
    // ranges 1 to 20, 100 to 129 and 200 to 217 do not overlap, so an id tells which row a show
    // came from.
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
        rows.mustWatch = showsFrom(1, 20);
        rows.newArrivals = showsFrom(100, 30);
        rows.rails = {{QStringLiteral("Drama"), showsFrom(200, 18)}};
    }

    // Whatever a test wants different, such as a shorter catalogue or a stored watch history, has
    // to be in place before this call, because the overrides are built from the fixture's fields
    // here. Overrides passed as extra are appended after the standard ones.
    void open(std::vector<fw::Override> extra = {})
    {
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(storage),
            enrichmentServiceProvider.overrideWithValue(nullptr),
            seriesDiscoveryRowsProvider.overrideWithValue(rows),
            seriesDiscoveryFavoritesProvider.overrideWithValue(QList<Series>{}),
            seriesSortedListProvider.overrideWithValue(catalogue),
            matchedTrendingShowsProvider.overrideWithValue(QList<MatchedTrendingShow>{}),
            seriesCategoriesProvider.overrideWithValue(QList<Category>{{QStringLiteral("30"), QStringLiteral("Drama")}}),
        };
        for (fw::Override &o : extra)
            overrides.push_back(std::move(o));
        cells = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        // The profile is activated before the view model exists, so the view model never starts
        // without one. The event pass afterwards lets work queued during construction run.
        cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
        vm = std::make_unique<SeriesScreenViewModel>(*cells);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    LibraryDiscoveryRows<Series> rows;
    QList<Series> catalogue = showsFrom(1, 40);
    // Declared before vm, so it is destroyed after it: the view model is built on a reference to
    // this container.
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<SeriesScreenViewModel> vm;
};

TEST_F(SeriesScreenViewModelTest, ShowsTheSeriesCellsAndTexts)
{
    open();
    EXPECT_EQ(vm->look().value(QStringLiteral("emptyKey")).toString(), QStringLiteral("noSeriesFound"));
    EXPECT_EQ(vm->look().value(QStringLiteral("tileAspect")).toDouble(), 0.52);
    EXPECT_EQ(vm->categories().size(), 1);
    QAbstractItemModel *railsModel = vm->rails();
    // Collects the rail keys in row order, finding the role by its name. The continue-watching
    // rail is not among them; the last test has to switch it on.
    QStringList keys;
    for (int row = 0; row < railsModel->rowCount(); ++row)
        keys.append(railsModel->index(row, 0).data(railsModel->roleNames().key("railKey")).toString());
    EXPECT_EQ(keys, (QStringList{QStringLiteral("genres"), QStringLiteral("mustWatch"), QStringLiteral("favorites"),
                                 QStringLiteral("newArrivals"), QStringLiteral("popularGenre")}));

    vm->selectCategory(QStringLiteral("30"));
    EXPECT_EQ(cells->read(selectedSeriesCategoryProvider), QStringLiteral("30"));
    // The film library has a selection cell of its own, which choosing a series category must
    // leave empty.
    EXPECT_EQ(cells->read(selectedVodCategoryProvider), std::nullopt);
    // The 40 rows are the whole default catalogue, shows 1 to 40, so row 0 is show 1 and its pin
    // key is series:1.
    EXPECT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() == 40; }));
    EXPECT_EQ(vm->grid()->data(vm->grid()->index(0), LibraryTileModel::pinKeyRole).toString(), QStringLiteral("series:1"));
    EXPECT_EQ(vm->grid()->detailOf(0).value(QStringLiteral("kind")).toString(), QStringLiteral("series"));
}

TEST_F(SeriesScreenViewModelTest, TakesTrendingRequestsOfItsKindOnly)
{
    open();
    // A genre request for films. The event pass gives the view model its chance to take it by
    // mistake; it must stay in discovery mode and leave the request in the cell.
    cells->read(genreBrowseRequestProvider.notifier()).set({.genreId = 28, .kind = DiscoveryContentKind::movie});
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->mode(), QStringLiteral("discovery"));
    EXPECT_TRUE(cells->read(genreBrowseRequestProvider).has_value()) << "left for the movie library";
    cells->read(trendingBrowseRequestProvider.notifier()).open();
    EXPECT_TRUE(waitUntil([&] { return vm->mode() == u"trending"; }));
    // Taking a request also clears its cell, so it is not acted on a second time.
    EXPECT_FALSE(cells->read(trendingBrowseRequestProvider).has_value());
}

TEST_F(SeriesScreenViewModelTest, TilesAskThePanelForDetailsFourAtATime)
{
    fakes::FakeXtreamPanel panel;
    QJsonArray streams;
    for (int id = 1; id <= 12; ++id)
        streams.append(QJsonObject{{"series_id", id}, {"name", QStringLiteral("Show %1").arg(id)},
                                   {"cover", QStringLiteral("http://127.0.0.1:9/c/%1.jpg").arg(id)}});
    panel.setStreams(QStringLiteral("series"), streams);
    // The 300 ms delay keeps the first requests unanswered while the queue's counts are read
    // below; with instant replies the number running could already have dropped.
    panel.scriptAction(QStringLiteral("get_series_info"), std::nullopt, fakes::FakeReply::json(QByteArray("[]")).withDelay(300ms), 12);
    catalogue = showsFrom(1, 12);
    open();
    cells->read(credentialProvider.notifier()).set(credentialOf(panel));
    vm->selectCategory(QStringLiteral("30"));
    ASSERT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() == 12; }));

    // The queue is reached through a static function and does not belong to this test's container.
    // The test therefore waits further down until nothing is running.
    BoundedRequestQueue &queue = SeriesTileSource::detailsQueue();
    for (int row = 0; row < 12; ++row)
        vm->grid()->requestArtwork(row);
    EXPECT_EQ(queue.running(), 4);
    EXPECT_EQ(queue.waiting(), 8);
    // the last seven scrolled away before their turn
    for (int row = 5; row < 12; ++row)
        vm->grid()->releaseArtwork(row);
    EXPECT_EQ(queue.waiting(), 1);
    EXPECT_TRUE(waitUntil([&] { return queue.running() == 0; }, 10s));
    // Four requests that had started plus the one left waiting make five; the released rows never
    // reach the panel.
    EXPECT_EQ(panel.actionsSeen().count(QStringLiteral("get_series_info")), 5);
}


// The shows' continue-watching rail: one card per show, for its most recent episode, never a film;
// the card resumes that episode of its show.
TEST_F(SeriesScreenViewModelTest, ContinueWatchingRailHoldsOneCardPerShow)
{
    WatchHistoryStore history(*storage);
    runTask(history.addToHistory(QStringLiteral("series"), 501, QStringLiteral("Dark - S01E01 - Secrets"), std::nullopt,
                                 QStringLiteral("mkv"), 90));
    runTask(history.updateProgress(QStringLiteral("series"), 501, 0.96, 3456000, 3600000));
    // Keeps the two episodes' times apart, so that the second is clearly the more recent one.
    QTest::qWait(5);
    runTask(history.addToHistory(QStringLiteral("series"), 502, QStringLiteral("Dark - S01E02 - Lies"), std::nullopt,
                                 QStringLiteral("mkv"), 90));
    runTask(history.updateProgress(QStringLiteral("series"), 502, 0.25, 900000, 3600000));
    // The film is half watched, so only its kind keeps it off this rail.
    runTask(history.addToHistory(QStringLiteral("movie"), 7, QStringLiteral("Film 7")));
    runTask(history.updateProgress(QStringLiteral("movie"), 7, 0.5, 1800000, 3600000));
    open();
    cells->read(seriesDiscoverySectionLayoutProvider.notifier()).setVisible(CatalogDiscoverySection::continueWatching, true);
    // The pointer is tested before count(), as the rail model may not exist yet.
    ASSERT_TRUE(waitUntil([&] { return vm->continueWatching() && vm->continueWatching()->count() == 1; }));
    ContinueWatchingRailModel *cards = vm->continueWatching();
    // The card's id is that of the episode, 502, while the show's id, 90, has a role of its own.
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::cardIdRole).toLongLong(), 502);
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::seriesIdRole).toLongLong(), 90);
    // Built from the stored name "Dark - S01E02 - Lies": the show's name and the numbers without
    // leading zeros stay, the episode's own title goes.
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::titleRole).toString(), QStringLiteral("Dark S1 E2"));
    const QUrl location(cards->locationOf(0));
    EXPECT_EQ(location.path(), QStringLiteral("/player/series/502"));
    EXPECT_EQ(QUrlQuery(location).queryItemValue(QStringLiteral("seriesId")), QStringLiteral("90"));
    // The resume value is the stored position, 900000 of 3600000, which matches the progress of
    // 0.25 saved above.
    EXPECT_EQ(QUrlQuery(location).queryItemValue(QStringLiteral("resume")), QStringLiteral("900000"));
}

} // namespace
} // namespace tavoro::testing
