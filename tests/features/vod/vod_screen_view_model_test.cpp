#include "core/api/xtream_providers.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/discovery/browse_requests.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_catalog_cells.h"
#include "core/home/home_trending.h"
#include "core/library/vod_library_cells.h"
#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/enrichment_cells.h"
#include "features/vod/vod_screen_view_model.h"
#include "local_storage_fixture.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

const QString kProfile = QStringLiteral("p1");

Movie film(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film %1").arg(id);
    m.streamIcon = QStringLiteral("http://panel.example/p/%1.jpg").arg(id);
    return m;
}

QList<Movie> films(qint64 from, int count)
{
    QList<Movie> out;
    for (int i = 0; i < count; ++i)
        out.append(film(from + i));
    return out;
}

class VodScreenViewModelTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(kProfile);
        rows.mustWatch = films(1, 40);
        rows.newArrivals = films(100, 30);
        rows.rails = {{QStringLiteral("Action"), films(200, 18)}, {QStringLiteral("Nothing"), films(300, 10)}};
    }

    void open()
    {
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(storage),
            enrichmentServiceProvider.overrideWithValue(nullptr),
            vodDiscoveryRowsProvider.overrideWithValue(rows),
            vodDiscoveryFavoritesProvider.overrideWithValue(favorites),
            vodSortedStreamsProvider.overrideWithValue(catalogue),
            matchedTrendingMoviesProvider.overrideWithValue(trending),
            vodNewArrivalsBrowseProvider.overrideWithValue(films(100, 300)),
            vodMustWatchBrowseProvider.overrideWithValue(films(1, 150)),
            homeBecauseYouWatchedProvider.overrideWithValue(watched),
            homeHasMoviesProvider.overrideWithValue(hasMovies),
            vodCategoriesProvider.overrideWithValue(QList<Category>{{QStringLiteral("10"), QStringLiteral("Action")},
                                                                    {QStringLiteral("11"), QStringLiteral("Drama")}}),
        };
        if (noCatalogueFiles)
            overrides.push_back(profileCatalogProvider.overrideWithValue(ProfileCatalog{}));
        cells = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        cells->read(activeProfileIdProvider.notifier()).activate(kProfile, *storage);
        if (prepare)
            prepare(*cells);
        vm = std::make_unique<VodScreenViewModel>(*cells);
        QCoreApplication::processEvents();
    }

    struct Rail {
        QString key;
        QString genre;
        int tiles{0};
        QString closing;
        int genreId{0};
        bool truncated{false};
    };
    QList<Rail> rails()
    {
        QAbstractItemModel *model = vm->rails();
        const auto role = [&](const char *name) { return model->roleNames().key(name); };
        QList<Rail> out;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex i = model->index(row, 0);
            auto *tiles = qobject_cast<QAbstractItemModel *>(i.data(role("tiles")).value<QObject *>());
            out.append({i.data(role("railKey")).toString(), i.data(role("genre")).toString(), tiles ? tiles->rowCount() : -1,
                        i.data(role("closing")).toString(), i.data(role("genreId")).toInt(), i.data(role("truncated")).toBool()});
        }
        return out;
    }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    LibraryDiscoveryRows<Movie> rows;
    QList<Movie> favorites;
    QList<MatchedTrendingMovie> trending;
    QList<BecauseYouWatchedRow> watched;
    bool hasMovies{true};
    // a profile whose catalogue is not kept in files (every kind counts as present)
    bool noCatalogueFiles{false};
    std::function<void(fw::ProviderContainer &)> prepare;
    QList<Movie> catalogue = films(1, 2500);
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<VodScreenViewModel> vm;
};

TEST_F(VodScreenViewModelTest, DiscoveryRailsFollowTheSectionLayout)
{
    favorites = films(1, 16);
    open();
    const QList<Rail> shown = rails();
    QStringList keys;
    for (const Rail &r : shown)
        keys.append(r.key);
    // the default order without the sections the library does not draw itself
    EXPECT_EQ(keys, (QStringList{QStringLiteral("genres"), QStringLiteral("mustWatch"), QStringLiteral("favorites"),
                                 QStringLiteral("newArrivals"), QStringLiteral("popularGenre"), QStringLiteral("popularGenre")}));
    // must-watch leaves out the favourites it would repeat, then keeps 30
    EXPECT_EQ(shown[1].tiles, 24);
    // 16 favourites: 15 cards and the manage card marked truncated
    EXPECT_EQ(shown[2].tiles, 15);
    EXPECT_TRUE(shown[2].truncated);
    EXPECT_EQ(shown[2].closing, QStringLiteral("favorites"));
    EXPECT_EQ(shown[3].tiles, 30);
    // a genre that maps to a TMDB browse genre closes with its see-more card
    EXPECT_EQ(shown[4].genre, QStringLiteral("Action"));
    EXPECT_EQ(shown[4].closing, QStringLiteral("genre"));
    EXPECT_EQ(shown[4].genreId, 28);
    EXPECT_EQ(shown[5].closing, QString());

    cells->read(movieDiscoverySectionLayoutProvider.notifier()).setVisible(CatalogDiscoverySection::favorites, false);
    QCoreApplication::processEvents();
    const QList<Rail> without = rails();
    EXPECT_EQ(without[1].key, QStringLiteral("mustWatch"));
    EXPECT_EQ(without[1].tiles, 30);
    EXPECT_EQ(without[2].key, QStringLiteral("newArrivals"));
}

TEST_F(VodScreenViewModelTest, TrendingRailShowsTheTmdbTitlesOfItsFirst18Matches)
{
    for (int i = 0; i < 30; ++i) {
        TmdbMovie tmdb;
        tmdb.id = 900 + i;
        tmdb.title = QStringLiteral("Official %1").arg(i);
        tmdb.voteAverage = 7.4;
        tmdb.releaseDate = QStringLiteral("2021-05-01");
        trending.append({tmdb, film(500 + i)});
    }
    open();
    const QList<Rail> shown = rails();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1].key, QStringLiteral("trending"));
    EXPECT_EQ(shown[1].tiles, 18);
    EXPECT_EQ(shown[1].closing, QStringLiteral("trending"));
    QAbstractItemModel *model = vm->rails();
    auto *tiles = qobject_cast<LibraryTileModel *>(model->index(1, 0).data(model->roleNames().key("tiles")).value<QObject *>());
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->data(tiles->index(0), LibraryTileModel::titleRole).toString(), QStringLiteral("Official 0"));
    EXPECT_EQ(tiles->data(tiles->index(0), LibraryTileModel::subtitleRole).toString(), QStringLiteral("2021 - 7.4 / 10"));
    EXPECT_EQ(tiles->idAt(17), 517);
}

TEST_F(VodScreenViewModelTest, ModesAndSearchChooseTheBody)
{
    open();
    EXPECT_EQ(vm->body(), QStringLiteral("discovery"));
    vm->selectCategory(QStringLiteral("10"));
    EXPECT_EQ(vm->body(), QStringLiteral("catalog"));
    EXPECT_EQ(cells->read(selectedVodCategoryProvider), QStringLiteral("10"));
    EXPECT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() == 2500; }));

    vm->openList(QStringLiteral("newArrivals"));
    EXPECT_EQ(vm->body(), QStringLiteral("newArrivals"));
    EXPECT_EQ(cells->read(selectedVodCategoryProvider), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return vm->grid()->rowCount() == 300; })) << "the full list, not the rail";
    EXPECT_EQ(vm->listTitle().value(QStringLiteral("key")), QStringLiteral("newArrivals"));

    // a search text wins over every mode; only blanks change nothing
    cells->read(appSearchQueryProvider.notifier()).set(QStringLiteral("   "));
    cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    EXPECT_EQ(vm->body(), QStringLiteral("newArrivals"));
    cells->read(appSearchQueryProvider.notifier()).set(QStringLiteral("Film 2499"));
    cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    EXPECT_EQ(vm->body(), QStringLiteral("search"));
    EXPECT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(vm->grid()->idAt(0), 2499);
    cells->read(appSearchQueryProvider.notifier()).clear();
    cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    EXPECT_EQ(vm->body(), QStringLiteral("newArrivals"));

    vm->openGenre(0);
    EXPECT_EQ(vm->body(), QStringLiteral("discovery")) << "a genre grid without a genre is the discovery page";
    vm->closeList();
    EXPECT_EQ(vm->mode(), QStringLiteral("discovery"));
}

TEST_F(VodScreenViewModelTest, KnowsWhetherTheProfileHasAPlaylist)
{
    open();
    EXPECT_FALSE(vm->hasPlaylist());
    QSignalSpy changed(vm.get(), &VodScreenViewModel::hasPlaylistChanged);
    Credential credential;
    credential.serverUrl = QStringLiteral("http://panel.example");
    credential.username = QStringLiteral("u");
    cells->read(credentialProvider.notifier()).set(credential);
    EXPECT_TRUE(vm->hasPlaylist());
    EXPECT_GE(changed.count(), 1);
}

TEST_F(VodScreenViewModelTest, HidingTheSelectedCategoryReturnsToDiscovery)
{
    open();
    vm->selectCategory(QStringLiteral("__favorites__"));
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("10")});
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->body(), QStringLiteral("catalog")) << "hiding categories leaves the favourites alone";
    EXPECT_EQ(vm->categories().size(), 1);

    vm->selectCategory(QStringLiteral("11"));
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("11")});
    EXPECT_TRUE(waitUntil([&] { return vm->body() == u"discovery"; }));
    EXPECT_EQ(cells->read(selectedVodCategoryProvider), std::nullopt);
}

TEST_F(VodScreenViewModelTest, TakesGenreRequestsOfItsKindOnly)
{
    open();
    cells->read(genreBrowseRequestProvider.notifier()).set({.genreId = 35, .kind = DiscoveryContentKind::series});
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->mode(), QStringLiteral("discovery"));
    EXPECT_TRUE(cells->read(genreBrowseRequestProvider).has_value()) << "left for the series library";
    cells->read(genreBrowseRequestProvider.notifier()).set({.genreId = 35, .kind = DiscoveryContentKind::movie});
    EXPECT_TRUE(waitUntil([&] { return vm->mode() == u"genre"; }));
    EXPECT_EQ(vm->genreId(), 35);
    EXPECT_FALSE(cells->read(genreBrowseRequestProvider).has_value());
}

TEST_F(VodScreenViewModelTest, BecauseYouWatchedRailsOpenTheRecommendationsOfTheirSeed)
{
    const auto row = [](const QString &title, std::optional<qint64> seed, qint64 from, int movies, int shows) {
        BecauseYouWatchedRow r{title, seed, {}, {}};
        for (int i = 0; i < movies; ++i) {
            TmdbMovie tmdb;
            tmdb.id = 7000 + from + i;
            tmdb.title = QStringLiteral("Recommended %1").arg(from + i);
            r.movies.append({tmdb, film(from + i)});
        }
        for (int i = 0; i < shows; ++i)
            r.shows.append({TmdbShow{}, Series{}});
        return r;
    };
    // a row of shows only is skipped; two rails at most; the must-watch rail leaves out what
    // they show
    watched = {row(QStringLiteral("Only shows"), 1, 0, 0, 3), row(QStringLiteral("Heat"), 949, 1, 20, 0),
               row(QStringLiteral("No seed"), std::nullopt, 600, 4, 0), row(QStringLiteral("Third"), 5, 700, 4, 0)};
    open();
    QList<Rail> because;
    int mustWatch = -1;
    for (const Rail &r : rails()) {
        if (r.key == u"becauseYouWatched")
            because.append(r);
        if (r.key == u"mustWatch")
            mustWatch = r.tiles;
    }
    ASSERT_EQ(because.size(), 2);
    EXPECT_EQ(because[0].genre, QStringLiteral("Heat"));
    EXPECT_EQ(because[0].tiles, 18);
    EXPECT_EQ(because[0].closing, QStringLiteral("recommendations"));
    EXPECT_EQ(because[1].genre, QStringLiteral("No seed"));
    EXPECT_EQ(because[1].closing, QString()) << "no seed, no list to open";
    // films 1..18 of the first rail were must-watch films 1..18: 22 are left of 40
    EXPECT_EQ(mustWatch, 22);

    vm->openRecommendations(QStringLiteral("Heat"), 949);
    EXPECT_EQ(vm->body(), QStringLiteral("trending"));
    EXPECT_EQ(vm->listTitle().value(QStringLiteral("key")), QStringLiteral("becauseYouWatched"));
    EXPECT_EQ(vm->listTitle().value(QStringLiteral("title")), QStringLiteral("Heat"));
    EXPECT_EQ(vm->failure().value(QStringLiteral("titleKey")), QStringLiteral("recommendationsBrowseFailed"));
    vm->openTrending();
    EXPECT_EQ(vm->listTitle().value(QStringLiteral("key")), QStringLiteral("trendingMovies")) << "the seed is replaced by none";
    EXPECT_EQ(vm->failure().value(QStringLiteral("titleKey")), QStringLiteral("trendingBrowseFailed"));

    // a recommendations request of this kind opens the list of its seed
    cells->read(recommendationsBrowseRequestProvider.notifier())
        .set(RecommendationsBrowseRequest{.kind = DiscoveryContentKind::movie, .seed = {QStringLiteral("Heat"), 949}});
    EXPECT_TRUE(waitUntil([&] { return vm->listTitle().value(QStringLiteral("key")).toString() == u"becauseYouWatched"; }));
}

TEST_F(VodScreenViewModelTest, ColdStartLandsOnceOnTheFirstVisibleCategory)
{
    struct Case {
        const char *name;
        std::optional<ColdCatalogStage> stage;
        bool selectedBefore;
        bool lands;
    };
    const Case cases[] = {
        {"films still downloading", ColdCatalogStage::downloading, false, true},
        {"raw list only", ColdCatalogStage::rawReady, false, true},
        {"films already merged", ColdCatalogStage::canonicalReady, false, false},
        {"window closed", std::nullopt, false, false},
        {"a category already chosen", ColdCatalogStage::downloading, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepare = [&c](fw::ProviderContainer &container) {
            if (c.selectedBefore)
                container.read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("11"));
            if (c.stage) {
                auto &window = container.read(catalogColdWindowProvider.notifier());
                window.open();
                window.mark(QStringLiteral("movies"), *c.stage);
            }
        };
        open();
        auto &window = cells->read(catalogColdWindowProvider.notifier());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(cells->read(selectedVodCategoryProvider),
                  c.lands ? std::optional<QString>(QStringLiteral("10"))
                          : (c.selectedBefore ? std::optional<QString>(QStringLiteral("11")) : std::nullopt));
        if (c.lands) {
            // once per screen: back on the discovery page it stays there
            vm->showDiscovery();
            window.open();
            QCoreApplication::processEvents();
            EXPECT_EQ(vm->body(), QStringLiteral("discovery"));
        }
        vm.reset();
        cells.reset();
    }
}

TEST_F(VodScreenViewModelTest, AnEmptyCatalogueOffersARefreshInsteadOfRails)
{
    open();
    EXPECT_TRUE(vm->catalogueEmpty()) << "no file of the films";
    vm.reset();
    cells.reset();
    noCatalogueFiles = true;
    open();
    EXPECT_FALSE(vm->catalogueEmpty());
    vm.reset();
    cells.reset();
    hasMovies = false;
    open();
    EXPECT_TRUE(vm->catalogueEmpty());
    // while the catalogue's first build runs, its checks may answer before the files are whole
    cells->read(catalogColdWindowProvider.notifier()).open();
    EXPECT_FALSE(vm->catalogueEmpty());
    cells->read(catalogColdWindowProvider.notifier()).close();
    EXPECT_TRUE(vm->catalogueEmpty());
}

TEST_F(VodScreenViewModelTest, SearchShowsOneCardPerFilmOnceTheListIsLarge)
{
    const auto heat = [](qint64 id, const QString &name) {
        Movie m = film(id);
        m.name = name;
        m.tmdbId = 949;
        return m;
    };
    for (const int size : {2500, 100}) {
        SCOPED_TRACE(size);
        catalogue = films(1, size);
        catalogue.append(heat(9001, QStringLiteral("Heat SD")));
        catalogue.append(heat(9002, QStringLiteral("Heat 4K")));
        open();
        vm->selectCategory(QStringLiteral("10"));
        cells->read(appSearchQueryProvider.notifier()).set(QStringLiteral("heat"));
        cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
        ASSERT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() > 0; }, std::chrono::seconds(10)));
        if (size >= 2000) {
            // the 4K source stands for the film
            EXPECT_EQ(vm->grid()->rowCount(), 1);
            EXPECT_EQ(vm->grid()->idAt(0), 9002);
        } else {
            EXPECT_EQ(vm->grid()->rowCount(), 2) << "a short list is matched at once, every source kept";
        }
        cells->read(appSearchQueryProvider.notifier()).clear();
        cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
        vm.reset();
        cells.reset();
    }
}

TEST_F(VodScreenViewModelTest, ASearchLeftBeforeItAnswersNeverReplacesTheGrid)
{
    open();
    vm->selectCategory(QStringLiteral("10"));
    ASSERT_TRUE(waitUntil([&] { return vm->gridState() == u"ready" && vm->grid()->rowCount() == 2500; }));
    // a large list is searched on the worker; the text is cleared before it answers
    cells->read(appSearchQueryProvider.notifier()).set(QStringLiteral("Film 2499"));
    cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    cells->read(appSearchQueryProvider.notifier()).clear();
    cells->read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    EXPECT_EQ(vm->body(), QStringLiteral("catalog"));
    QTest::qWait(600);
    EXPECT_EQ(vm->grid()->rowCount(), 2500) << "the late answer of the search is dropped";
}


// Hidden by default; once shown, the rail holds the films worth resuming (not the finished one,
// never a show), plays on from where a film stopped, and leaves the page when its last card is
// removed.
TEST_F(VodScreenViewModelTest, ContinueWatchingRailShowsTheFilmsToResumeOnceItsSectionIsShown)
{
    WatchHistoryStore history(*storage);
    runTask(history.addToHistory(QStringLiteral("movie"), 7, QStringLiteral("Film 7"), QStringLiteral("http://panel.example/p/7.jpg"),
                                 QStringLiteral("mkv")));
    runTask(history.updateProgress(QStringLiteral("movie"), 7, 0.4, 2400000, 6000000));
    runTask(history.addToHistory(QStringLiteral("movie"), 8, QStringLiteral("Film 8")));
    runTask(history.updateProgress(QStringLiteral("movie"), 8, 0.97, 5820000, 6000000));
    runTask(history.addToHistory(QStringLiteral("series"), 501, QStringLiteral("Dark - S01E02 - Lies"), std::nullopt, std::nullopt, 90));
    open();
    const auto keys = [&] {
        QStringList out;
        for (const Rail &r : rails())
            out.append(r.key);
        return out;
    };
    EXPECT_FALSE(keys().contains(QStringLiteral("continueWatching")));
    EXPECT_EQ(vm->continueWatching(), nullptr) << "a hidden section does not follow the history";

    cells->read(movieDiscoverySectionLayoutProvider.notifier()).setVisible(CatalogDiscoverySection::continueWatching, true);
    ASSERT_TRUE(waitUntil([&] { return vm->continueWatching() && vm->continueWatching()->count() == 1; }));
    // in the section's own place: after the genre tiles, before the rest
    EXPECT_EQ(keys().mid(0, 3), (QStringList{QStringLiteral("genres"), QStringLiteral("continueWatching"), QStringLiteral("mustWatch")}));
    ContinueWatchingRailModel *cards = vm->continueWatching();
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::cardIdRole).toLongLong(), 7);
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::subtitleRole).toString(), QStringLiteral("1 h 0 min left"));
    EXPECT_EQ(cards->data(cards->index(0), ContinueWatchingRailModel::extRole).toString(), QStringLiteral("mkv"));
    const QUrl location(cards->locationOf(0));
    EXPECT_EQ(location.path(), QStringLiteral("/player/movie/7"));
    EXPECT_EQ(QUrlQuery(location).queryItemValue(QStringLiteral("resume")), QStringLiteral("2400000"));
    EXPECT_EQ(cards->locationOf(1), QString());

    cards->remove(0);
    EXPECT_TRUE(waitUntil([&] { return !keys().contains(QStringLiteral("continueWatching")); }))
        << "no film left to resume: the rail takes no place";
    EXPECT_TRUE(WatchHistoryStore(*storage).getWatchHistory().size() == 2) << "only the film's own entry went";

    cells->read(movieDiscoverySectionLayoutProvider.notifier()).setVisible(CatalogDiscoverySection::continueWatching, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(vm->continueWatching(), nullptr);
}


// Every browse genre of both kinds has its tile artwork among the resources.
TEST_F(VodScreenViewModelTest, EveryBrowseGenreHasItsArtwork)
{
    open();
    const QVariantList genres = vm->browseGenres();
    ASSERT_EQ(genres.size(), 18);
    for (const DiscoveryContentKind kind : {DiscoveryContentKind::movie, DiscoveryContentKind::series})
        for (const int id : tmdbBrowseGenreIds(kind)) {
            const QString url = tmdbGenreArtworkUrl(kind, id);
            ASSERT_TRUE(url.startsWith(u"qrc:/"));
            EXPECT_TRUE(QFile::exists(url.mid(3))) << url.toStdString();
        }
    EXPECT_EQ(genres.first().toMap().value(QStringLiteral("artwork")).toString(),
              tmdbGenreArtworkUrl(DiscoveryContentKind::movie, 28));
}

} // namespace
} // namespace tavoro::testing
