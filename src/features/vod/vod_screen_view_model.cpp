#include "vod_screen_view_model.h"

#include "movie_tile_source.h"

#include "core/api/xtream_providers.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/discovery/browse_requests.h"
#include "core/discovery/discovery_genre_families.h"
#include "core/discovery/discovery_must_watch.h"
#include "core/home/home_browse.h"
#include "core/home/home_trending.h"
#include "core/models/display_labels.h"
#include "core/library/library_slices.h"
#include "core/library/vod_library_cells.h"
#include "core/models/catalog_sort_mode.h"
#include "core/models/fuzzy_search.h"
#include "core/models/preferred_language_ranking.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/interface_language.h"
#include "core/search/catalog_search_worker.h"
#include "core/search/search_query_state.h"
#include "framework/caught.h"

#include <QPointer>

namespace tavoro {

namespace {

constexpr int kSearchLimit = 600;
constexpr qsizetype kSearchOnWorkerFrom = 2000;
constexpr int kFavoritesShown = 15;
constexpr int kMustWatchShown = 30;
constexpr int kTrendingShown = 18;
// a growing genre list counts as loading more until it has been quiet this long
constexpr int kGrowthQuietMs = 1200;
// catalogue ids of this screen's searches on the shared worker
constexpr int kSearchCatalogBase = 0x56000000;

QString searchTextOf(const Movie &movie)
{
    return movie.name;
}

} // namespace

VodScreenViewModel::VodScreenViewModel(QObject *parent) : VodScreenViewModel(fw::appContainer(), parent) {}

VodScreenViewModel::VodScreenViewModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(cells), m_grid(new LibraryTileModel(this)), m_rails(new VodDiscoveryRailsModel(this))
{
    m_growthQuiet.setSingleShot(true);
    m_growthQuiet.setInterval(kGrowthQuietMs);
    connect(&m_growthQuiet, &QTimer::timeout, this, [this] {
        m_gridLoadingMore = false;
        Q_EMIT gridChanged();
    });
    init();
}

VodScreenViewModel::~VodScreenViewModel()
{
    *m_alive = false;
}

void VodScreenViewModel::init()
{
    const auto rebuildCategories = [this] {
        m_categories.clear();
        const auto &value = m_cells.read(vodCategoriesProvider);
        const QSet<QString> hidden = m_cells.read(hiddenVodCategoryIdsProvider);
        if (const QList<Category> *categories = value.valueOrNull())
            for (const Category &c : *categories)
                if (!hidden.contains(c.categoryId))
                    m_categories.append(QVariantMap{{QStringLiteral("id"), c.categoryId}, {QStringLiteral("name"), c.categoryName}});
        Q_EMIT categoriesChanged();
    };
    m_subscriptions.push_back(m_cells.listen(vodCategoriesProvider, [rebuildCategories](const auto &) { rebuildCategories(); }));
    m_subscriptions.push_back(m_cells.listen(hiddenVodCategoryIdsProvider, [this, rebuildCategories](const QSet<QString> &hidden) {
        rebuildCategories();
        // a hidden selected category sends the screen back to the discovery page
        const std::optional<QString> selected = m_cells.read(selectedVodCategoryProvider);
        if (selected && !isReservedLibraryCategory(*selected) && hidden.contains(*selected))
            QMetaObject::invokeMethod(this, [this] { showDiscovery(); }, Qt::QueuedConnection);
    }));
    rebuildCategories();

    m_subscriptions.push_back(m_cells.listen(selectedVodCategoryProvider, [this](const std::optional<QString> &) {
        Q_EMIT selectedCategoryChanged();
    }));
    m_subscriptions.push_back(m_cells.listen(credentialProvider, [this](const auto &) { Q_EMIT hasPlaylistChanged(); }));
    m_subscriptions.push_back(m_cells.listen(vodSortModeProvider, [this](const CatalogSortMode &) { Q_EMIT sortModeChanged(); }));
    m_subscriptions.push_back(m_cells.listen(debouncedCatalogSearchQueryProvider, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        if (trimmed == m_search)
            return;
        m_search = trimmed;
        Q_EMIT modeChanged();
        rebindGrid();
    }));
    m_search = m_cells.read(debouncedCatalogSearchQueryProvider).trimmed();
    // a screen built again (a new appearance) shows the category that is still selected
    if (m_cells.read(selectedVodCategoryProvider))
        m_mode = QStringLiteral("catalog");

    const auto railsChanged = [this](const auto &) { rebuildRails(); };
    m_subscriptions.push_back(m_cells.listen(vodDiscoveryRowsProvider, railsChanged));
    m_subscriptions.push_back(m_cells.listen(vodDiscoveryFavoritesProvider, railsChanged));
    m_subscriptions.push_back(m_cells.listen(movieDiscoverySectionLayoutProvider, railsChanged));
    m_subscriptions.push_back(m_cells.listen(matchedTrendingMoviesProvider, railsChanged));
    rebuildRails();

    QPointer<VodScreenViewModel> self(this);
    m_requests = std::make_unique<BrowseRequestConsumer>(
        m_cells, DiscoveryContentKind::movie,
        BrowseRequestConsumer::Handlers{.openGenre = [self](int id) { if (self) self->openGenre(id); },
                                        .openTrending = [self] { if (self) self->openTrending(); },
                                        .openRecommendations = [](const RecommendationsSeed &) {}});
    rebindGrid();
}

QString VodScreenViewModel::body() const
{
    if (!m_search.isEmpty())
        return QStringLiteral("search");
    if (m_mode == u"genre" && m_genreId <= 0)
        return QStringLiteral("discovery");
    return m_mode;
}

QString VodScreenViewModel::selectedCategoryId() const
{
    return m_cells.read(selectedVodCategoryProvider).value_or(QString());
}

QString VodScreenViewModel::sortMode() const
{
    return catalogSortModeName(m_cells.read(vodSortModeProvider));
}

bool VodScreenViewModel::hasPlaylist() const
{
    return m_cells.read(credentialProvider).has_value();
}

QVariantList VodScreenViewModel::browseGenres() const
{
    QVariantList out;
    for (const int id : tmdbBrowseGenreIds(DiscoveryContentKind::movie))
        out.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("key"), tmdbBrowseGenreMessageKey(id)}});
    return out;
}

void VodScreenViewModel::setMode(const QString &mode)
{
    m_mode = mode;
    Q_EMIT modeChanged();
    rebindGrid();
}

void VodScreenViewModel::showDiscovery()
{
    m_cells.read(selectedVodCategoryProvider.notifier()).select(std::nullopt);
    setMode(QStringLiteral("discovery"));
}

void VodScreenViewModel::selectCategory(const QString &categoryId)
{
    m_cells.read(selectedVodCategoryProvider.notifier()).select(categoryId);
    setMode(QStringLiteral("catalog"));
}

void VodScreenViewModel::openGenre(int genreId)
{
    m_genreId = genreId;
    m_cells.read(selectedVodCategoryProvider.notifier()).select(std::nullopt);
    setMode(QStringLiteral("genre"));
}

void VodScreenViewModel::openList(const QString &listMode)
{
    if (listMode != u"newArrivals" && listMode != u"mustWatch")
        return;
    m_cells.read(selectedVodCategoryProvider.notifier()).select(std::nullopt);
    setMode(listMode);
}

void VodScreenViewModel::openTrending()
{
    m_cells.read(selectedVodCategoryProvider.notifier()).select(std::nullopt);
    setMode(QStringLiteral("trending"));
}

void VodScreenViewModel::loadMore()
{
    if (body() != u"trending" || !m_gridHasMore || m_gridLoadingMore)
        return;
    // the notifier ignores a request while a page loads or when none is left
    [](fw::ProviderContainer *cells) -> QCoro::Task<> {
        try {
            co_await cells->read(trendingMoviesBrowseProvider.notifier()).loadMore();
        } catch (const std::exception &) {
            fw::logCaught("tavoro.vod", "loading more trending films");
        }
    }(&m_cells);
}

void VodScreenViewModel::closeList()
{
    showDiscovery();
}

void VodScreenViewModel::chooseSortMode(const QString &modeName)
{
    m_cells.read(vodSortModeProvider.notifier()).select(catalogSortModeFromName(modeName));
}

void VodScreenViewModel::retry()
{
    m_cells.invalidate(vodStreamsProvider);
}

void VodScreenViewModel::recordRecentCategory(const QString &categoryId)
{
    m_cells.read(recentVodCategoryIdsProvider.notifier()).record(categoryId);
}

QVariantList VodScreenViewModel::recentCategoryIds() const
{
    QVariantList out;
    for (const QString &id : m_cells.read(recentVodCategoryIdsProvider))
        out.append(id);
    return out;
}

void VodScreenViewModel::setGridState(const QString &state)
{
    if (state == m_gridState)
        return;
    m_gridState = state;
    Q_EMIT gridChanged();
}

void VodScreenViewModel::showGridList(const QList<Movie> &movies, bool officialTitles)
{
    const bool downloaded = selectedCategoryId() == QLatin1String(librarycategory::downloaded);
    m_grid->setSource(std::make_shared<MovieTileSource>(movies, m_cells, officialTitles && !downloaded));
    setGridState(QStringLiteral("ready"));
}

void VodScreenViewModel::rebindGrid()
{
    m_gridSubscriptions.clear();
    m_growthQuiet.stop();
    m_gridLoadingMore = false;
    m_gridHasMore = false;
    const QString shown = body();
    const auto follow = [this](const auto &provider, bool officialTitles, bool searched) {
        m_gridSubscriptions.push_back(m_cells.listen(
            provider,
            [this, officialTitles, searched](const fw::AsyncValue<QList<Movie>> &value) {
                if (const QList<Movie> *movies = value.valueOrNull()) {
                    if (searched)
                        runSearch(*movies, m_search, ++m_searchGeneration);
                    else
                        showGridList(*movies, officialTitles);
                } else if (value.hasError()) {
                    setGridState(QStringLiteral("failed"));
                } else {
                    setGridState(QStringLiteral("loading"));
                }
            },
            true));
    };
    if (shown == u"discovery") {
        m_grid->setSource(nullptr);
        return;
    }
    setGridState(QStringLiteral("loading"));
    if (shown == u"search" || shown == u"catalog") {
        follow(vodSortedStreamsProvider, true, shown == u"search");
    } else if (shown == u"genre") {
        const int genre = m_genreId;
        m_gridSubscriptions.push_back(m_cells.listen(
            tmdbGenreMoviesProvider(genre),
            [this](const fw::AsyncValue<QList<Movie>> &value) {
                if (const QList<Movie> *movies = value.valueOrNull()) {
                    showGridList(*movies, true);
                    // each new part of the list restarts the quiet wait
                    m_gridLoadingMore = true;
                    m_growthQuiet.start();
                    Q_EMIT gridChanged();
                } else if (value.hasError()) {
                    setGridState(QStringLiteral("failed"));
                }
            },
            true));
    } else if (shown == u"trending") {
        m_gridSubscriptions.push_back(m_cells.listen(
            trendingMoviesBrowseProvider,
            [this](const fw::AsyncValue<TrendingBrowseState<Movie>> &value) {
                if (const TrendingBrowseState<Movie> *state = value.valueOrNull()) {
                    m_gridHasMore = state->hasMore;
                    m_gridLoadingMore = state->isLoadingMore;
                    showGridList(state->items, true);
                    Q_EMIT gridChanged();
                } else if (value.hasError()) {
                    setGridState(QStringLiteral("failed"));
                }
            },
            true));
    } else if (shown == u"newArrivals" || shown == u"mustWatch") {
        const bool newArrivals = shown == u"newArrivals";
        m_gridSubscriptions.push_back(m_cells.listen(
            vodDiscoveryRowsProvider,
            [this, newArrivals](const fw::AsyncValue<LibraryDiscoveryRows<Movie>> &value) {
                if (const auto *rows = value.valueOrNull())
                    showGridList(newArrivals ? rows->newArrivals : rows->mustWatch, true);
                else if (value.hasError())
                    setGridState(QStringLiteral("failed"));
            },
            true));
    }
}

QCoro::Task<> VodScreenViewModel::runSearch(QList<Movie> movies, QString query, int generation)
{
    const std::shared_ptr<bool> alive = m_alive;
    setGridState(QStringLiteral("loading"));
    QList<Movie> matches;
    try {
        if (movies.size() >= kSearchOnWorkerFrom) {
            static int lists = 0;
            const int catalogId = kSearchCatalogBase + (++lists % 4);
            const std::vector<FuzzyScanHit> hits = co_await CatalogSearchWorker::instance().filter<Movie>(
                catalogId, movies, &searchTextOf, kSearchLimit, query);
            for (const FuzzyScanHit &hit : hits)
                if (hit.index >= 0 && hit.index < movies.size())
                    matches.append(movies[hit.index]);
        } else {
            for (const SearchResult<Movie> &hit : fuzzyFilter<Movie>(query, movies, &searchTextOf, kSearchLimit))
                matches.append(hit.item);
        }
    } catch (...) {
        fw::logCaught("tavoro.vod", "searching the films");
        if (*alive && generation == m_searchGeneration)
            setGridState(QStringLiteral("failed"));
        co_return;
    }
    if (!*alive || generation != m_searchGeneration)
        co_return;
    showGridList(matches, false);
}

void VodScreenViewModel::rebuildRails()
{
    const auto &rowsValue = m_cells.read(vodDiscoveryRowsProvider);
    const LibraryDiscoveryRows<Movie> *rows = rowsValue.valueOrNull();
    // a recomputation keeps the rows shown; only the first one shows the loading bar
    const bool rowsLoading = !rows && !rowsValue.hasError();
    const QList<Movie> favorites = m_cells.read(vodDiscoveryFavoritesProvider).valueOr({});
    const SectionLayout<CatalogDiscoverySection> layout = m_cells.read(movieDiscoverySectionLayoutProvider);
    const QString language = m_cells.read(tmdbContentLanguageProvider);

    std::size_t used = 0;
    const auto tilesFor = [this, &used](const QList<Movie> &movies) {
        if (used == m_railTiles.size())
            m_railTiles.push_back(new LibraryTileModel(this));
        LibraryTileModel *model = m_railTiles[used++];
        const auto *current = dynamic_cast<const MovieTileSource *>(model->source().get());
        if (!current || current->movies() != movies)
            model->setSource(std::make_shared<MovieTileSource>(movies, m_cells, true));
        return model;
    };

    QList<DiscoveryRail> rails;
    const QList<CatalogDiscoverySection> visible = layout.visible();
    for (const CatalogDiscoverySection section : visible) {
        switch (section) {
        case CatalogDiscoverySection::genres:
            rails.append({.key = QStringLiteral("genres"), .title = QStringLiteral("browseByGenre")});
            break;
        case CatalogDiscoverySection::trending: {
            const QList<MatchedTrendingMovie> matches = m_cells.read(matchedTrendingMoviesProvider).valueOr({});
            if (matches.isEmpty())
                break;
            QList<Movie> movies;
            QList<LibraryTile> provided;
            for (qsizetype i = 0; i < matches.size() && i < kTrendingShown; ++i) {
                const MatchedTrendingMovie &match = matches[i];
                movies.append(match.iptv);
                provided.append({match.iptv.streamId, match.tmdb.title, match.tmdb.posterUrl(),
                                 mediaCardSubtitle(match.tmdb.voteAverage, mediaCardYear({match.tmdb.releaseDate}))});
            }
            if (used == m_railTiles.size())
                m_railTiles.push_back(new LibraryTileModel(this));
            LibraryTileModel *model = m_railTiles[used++];
            model->setSource(std::make_shared<MovieTileSource>(movies, provided, m_cells));
            rails.append({.key = QStringLiteral("trending"), .title = QStringLiteral("trendingMovies"), .tiles = model,
                          .closing = QStringLiteral("trending")});
            break;
        }
        case CatalogDiscoverySection::mustWatch: {
            QList<Movie> shown;
            if (rows) {
                const QList<Movie> elsewhere =
                    visible.contains(CatalogDiscoverySection::favorites) ? favorites : QList<Movie>{};
                shown = discoveryMustWatchShown<Movie>(rows->mustWatch, elsewhere, [](const Movie &m) { return m.streamId; },
                                                       [](const Movie &m) { return m.tmdbId; });
                if (shown.size() > kMustWatchShown)
                    shown.resize(kMustWatchShown);
            }
            if (rowsLoading)
                rails.append({.key = QStringLiteral("mustWatch"), .title = QStringLiteral("mustWatch"), .loading = true});
            else if (!shown.isEmpty())
                rails.append({.key = QStringLiteral("mustWatch"), .title = QStringLiteral("mustWatch"),
                              .tiles = tilesFor(shown), .closing = QStringLiteral("list")});
            break;
        }
        case CatalogDiscoverySection::favorites: {
            QList<Movie> kept = favorites;
            const bool truncated = kept.size() > kFavoritesShown;
            if (truncated)
                kept.resize(kFavoritesShown);
            rails.append({.key = QStringLiteral("favorites"), .title = QStringLiteral("favorites"), .tiles = tilesFor(kept),
                          .closing = QStringLiteral("favorites"), .truncated = truncated});
            break;
        }
        case CatalogDiscoverySection::newArrivals:
            if (rows && !rows->newArrivals.isEmpty())
                rails.append({.key = QStringLiteral("newArrivals"), .title = QStringLiteral("newArrivals"),
                              .tiles = tilesFor(rows->newArrivals), .closing = QStringLiteral("list")});
            break;
        case CatalogDiscoverySection::popularGenres:
            if (rowsLoading) {
                rails.append({.key = QStringLiteral("popularGenre"), .title = QString(), .loading = true});
                break;
            }
            if (!rows)
                break;
            for (const LibraryGenreRail<Movie> &rail : rows->rails) {
                DiscoveryRail out{.key = QStringLiteral("popularGenre"), .title = QStringLiteral("popularGenre"),
                                  .genre = rail.genre, .tiles = tilesFor(rail.items)};
                if (const auto family = discoveryGenreFamilyKey(rail.genre))
                    if (const auto genre = tmdbBrowseGenreIdForFamily(*family, DiscoveryContentKind::movie)) {
                        out.closing = QStringLiteral("genre");
                        out.genreId = *genre;
                    }
                rails.append(out);
            }
            break;
        default:
            // continue watching and because-you-watched come with the home page's rails
            break;
        }
    }
    Q_UNUSED(language);
    m_rails->setRails(std::move(rails));
}

} // namespace tavoro
