/*
 * Drives the library screen of one kind: it turns cell values and the user's choices into a mode,
 * and binds the grid and the rails to it. The work starts in init(), once the container has
 * arrived. Opening a page or list sets the selection and goes through setMode() to rebindGrid(),
 * which replaces the grid's subscriptions with those for body(); their updates come back through
 * showList(). The rails take a path of their own and are built again by rebuildRails() when one of
 * their cells changes.
 */
#include "library_screen_view_model.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/home/home_catalog_cells.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/discovery/browse_requests.h"
#include "core/discovery/genre_browse_index.h"
#include "core/library/library_slices.h"
#include "core/models/catalog_sort_mode.h"
#include "core/search/search_query_state.h"

#include <QPointer>

#include <algorithm>

namespace tavoro {

namespace {
// a growing genre list counts as loading more until it has been quiet this long
constexpr int kGrowthQuietMs = 1200;
} // namespace

QString tmdbGenreArtworkUrl(DiscoveryContentKind kind, int genreId)
{
    return QStringLiteral("qrc:/TavoroTV/Shared/assets/genre_artwork/")
           + (kind == DiscoveryContentKind::movie ? QStringLiteral("movie_") : QStringLiteral("series_"))
           + QString::number(genreId) + QStringLiteral(".jpg");
}

// Hands out the models by position and makes a new one when earlier builds used fewer. After a
// build with five models, one with three reuses the first three and leaves the other two for
// later.
LibraryTileModel *LibraryRailTiles::next()
{
    if (m_used == m_models.size())
        m_models.push_back(new LibraryTileModel(m_owner));
    return m_models[m_used++];
}

// m_kindCells and m_look are taken from m_kind, which has to be initialised before them. Nothing
// is listened to yet, as the container comes later through takeContainer().
LibraryScreenViewModel::LibraryScreenViewModel(std::unique_ptr<LibraryKind> kind, QObject *parent)
    : QObject(parent), m_kind(std::move(kind)), m_kindCells(m_kind->cells()), m_look(m_kind->look()),
      m_grid(new LibraryTileModel(this)), m_rails(new LibraryDiscoveryRailsModel(this))
{
    // Restarted by each part of a growing list: with parts at 0, 500 and 1000 ms it fires at 2200
    // ms and ends the loading-more state.
    m_growthQuiet.setSingleShot(true);
    m_growthQuiet.setInterval(kGrowthQuietMs);
    connect(&m_growthQuiet, &QTimer::timeout, this, [this] {
        m_gridLoadingMore = false;
        Q_EMIT gridChanged();
    });
}

void LibraryScreenViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    init();
}

LibraryScreenViewModel::~LibraryScreenViewModel()
{
    // Dropped first, while the members their callbacks use still exist.
    m_gridSubscriptions.clear();
    m_subscriptions.clear();
}

void LibraryScreenViewModel::init()
{
    // Without a value the list becomes empty, and the views are told all the same. The cold
    // landing is tried last because it needs the first visible category.
    const auto rebuildCategories = [this] {
        m_categories.clear();
        const auto &value = m_cells->read(m_kindCells.categories);
        const QSet<QString> hidden = m_cells->read(m_kindCells.hidden);
        if (const QList<Category> *categories = value.valueOrNull())
            for (const Category &c : *categories)
                if (!hidden.contains(c.categoryId))
                    m_categories.append(QVariantMap{{QStringLiteral("id"), c.categoryId}, {QStringLiteral("name"), c.categoryName}});
        Q_EMIT categoriesChanged();
        applyColdLandingIfNeeded();
    };
    m_subscriptions.push_back(m_cells->listen(m_kindCells.categories, [rebuildCategories](const auto &) { rebuildCategories(); }));
    m_subscriptions.push_back(m_cells->listen(m_kindCells.hidden, [this, rebuildCategories](const QSet<QString> &hidden) {
        rebuildCategories();
        // a hidden selected category sends the screen back to the discovery page
        const std::optional<QString> selected = m_cells->read(m_kindCells.selected);
        // Reserved categories stay selected whatever the hidden set holds. The call is queued so
        // that the selection changes after this notification has ended, and Qt drops it if the
        // object is destroyed first.
        if (selected && !isReservedLibraryCategory(*selected) && hidden.contains(*selected))
            QMetaObject::invokeMethod(this, [this] { showDiscovery(); }, Qt::QueuedConnection);
    }));
    rebuildCategories();

    m_subscriptions.push_back(m_cells->listen(m_kindCells.selected, [this](const std::optional<QString> &) {
        Q_EMIT selectedCategoryChanged();
    }));
    // hasPlaylist() and catalogueEmpty() share this signal, so a change in any cell they read has
    // to send it, as here and in the three listeners below.
    m_subscriptions.push_back(m_cells->listen(credentialProvider, [this](const auto &) { Q_EMIT hasPlaylistChanged(); }));
    m_subscriptions.push_back(m_cells->listen(m_kindCells.hasTitles, [this](const auto &) { Q_EMIT hasPlaylistChanged(); }));
    m_subscriptions.push_back(
        m_cells->listen(catalogKindOnDiskProvider(m_kindCells.catalogKind), [this](bool) { Q_EMIT hasPlaylistChanged(); }));
    m_subscriptions.push_back(m_cells->listen(catalogColdWindowProvider, [this](const auto &) {
        Q_EMIT hasPlaylistChanged();
        applyColdLandingIfNeeded();
    }));
    m_subscriptions.push_back(m_cells->listen(m_kindCells.sortMode, [this](const CatalogSortMode &) { Q_EMIT sortModeChanged(); }));
    m_subscriptions.push_back(m_cells->listen(debouncedCatalogSearchQueryProvider, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        if (trimmed == m_search)
            return;
        m_search = trimmed;
        Q_EMIT modeChanged();
        rebindGrid();
    }));
    // Search text and mode are set directly here, without setMode(), as the one rebindGrid() at
    // the end of init() covers both.
    m_search = m_cells->read(debouncedCatalogSearchQueryProvider).trimmed();
    // a screen built again (a new appearance) shows the category that is still selected
    if (m_cells->read(m_kindCells.selected))
        m_mode = QStringLiteral("catalog");

    // a sort by title over a large list then finds its keys made
    m_subscriptions.push_back(m_cells->listen(m_kindCells.titleKeys, [](const auto &) {}));

    for (fw::Subscription &s : m_kind->listenRails(*m_cells, [this] { rebuildRails(); }))
        m_subscriptions.push_back(std::move(s));
    rebuildRails();

    // The handlers may be called after the object is gone; the pointer is then null and the
    // request is ignored.
    QPointer<LibraryScreenViewModel> self(this);
    m_requests = std::make_unique<BrowseRequestConsumer>(
        *m_cells, m_kindCells.kind,
        BrowseRequestConsumer::Handlers{.openGenre = [self](int id) { if (self) self->openGenre(id); },
                                        .openTrending = [self] { if (self) self->openTrending(); },
                                        .openRecommendations = [self](const RecommendationsSeed &seed) {
                                            if (self)
                                                self->openRecommendations(seed.title, seed.tmdbId);
                                        }});
    rebindGrid();
}

// What is really shown, as against m_mode: a search text covers the mode without changing it, so
// clearing the text brings the former page back. Genre mode without a genre id falls back to
// discovery.
QString LibraryScreenViewModel::body() const
{
    if (!m_search.isEmpty())
        return QStringLiteral("search");
    if (m_mode == u"genre" && m_genreId <= 0)
        return QStringLiteral("discovery");
    return m_mode;
}

QString LibraryScreenViewModel::selectedCategoryId() const
{
    return m_cells->read(m_kindCells.selected).value_or(QString());
}

QString LibraryScreenViewModel::sortMode() const
{
    return catalogSortModeName(m_cells->read(m_kindCells.sortMode));
}

bool LibraryScreenViewModel::hasPlaylist() const
{
    return m_cells->read(credentialProvider).has_value();
}

bool LibraryScreenViewModel::catalogueEmpty() const
{
    // while either check is loading or failed, or the catalogue's first build is still running,
    // the rails show
    if (m_cells->read(catalogColdWindowProvider).open)
        return false;
    const auto &has = m_cells->read(m_kindCells.hasTitles);
    // The check has to be settled: a value is there, no reload is running, and it is false.
    // hasValue() comes first, as the last test dereferences the value.
    const bool noTitles = has.hasValue() && !has.isLoading() && !*has.valueOrNull();
    return noTitles || !m_cells->read(catalogKindOnDiskProvider(m_kindCells.catalogKind));
}

// Opens the first visible category, at most once, while the catalogue has a cold stage short of
// canonicalReady. It is tried on each change of the categories and of the cold window; a selected
// category or another mode rules it out.
void LibraryScreenViewModel::applyColdLandingIfNeeded()
{
    if (m_coldLandingApplied || m_categories.isEmpty() || m_mode != u"discovery" || m_cells->read(m_kindCells.selected))
        return;
    const std::optional<ColdCatalogStage> stage = m_cells->read(catalogColdWindowProvider).stageFor(m_kindCells.catalogKind);
    if (!stage || *stage == ColdCatalogStage::canonicalReady)
        return;
    // Set before the queued call runs, so a second change in between does not queue another
    // landing.
    m_coldLandingApplied = true;
    const QString first = m_categories.first().toMap().value(QStringLiteral("id")).toString();
    QMetaObject::invokeMethod(this, [this, first] { selectCategory(first); }, Qt::QueuedConnection);
}

QVariantList LibraryScreenViewModel::browseGenres() const
{
    QVariantList out;
    for (const int id : tmdbBrowseGenreIds(m_kindCells.kind))
        out.append(QVariantMap{{QStringLiteral("id"), id},
                               {QStringLiteral("key"), tmdbBrowseGenreMessageKey(id)},
                               {QStringLiteral("artwork"), tmdbGenreArtworkUrl(m_kindCells.kind, id)}});
    return out;
}

void LibraryScreenViewModel::setGenreTilesVisible(bool visible)
{
    // The held subscription is also the flag for being visible, so a repeated call with the same
    // value does nothing.
    if (visible == bool(m_genreIndexWarmUp))
        return;
    if (!visible) {
        m_genreIndexWarmUp.reset();
        return;
    }
    // watched only for its computation: the genre grids it serves open at once afterwards
    const auto ignore = [](const auto &) {};
    m_genreIndexWarmUp = m_kindCells.kind == DiscoveryContentKind::movie ? m_cells->listen(genreBrowseMovieIndexProvider, ignore)
                                                                        : m_cells->listen(genreBrowseShowIndexProvider, ignore);
}

// Has no early return for an unchanged mode: going from one genre to another keeps the mode and
// changes the id alone. Callers set id, seed and selection first, because rebindGrid() reads them.
void LibraryScreenViewModel::setMode(const QString &mode)
{
    m_mode = mode;
    Q_EMIT modeChanged();
    rebindGrid();
}

// Leaves a search text as it is, so body() stays "search" until that text is cleared.
void LibraryScreenViewModel::showDiscovery()
{
    m_cells->read(m_kindCells.selected.notifier()).select(std::nullopt);
    setMode(QStringLiteral("discovery"));
}

void LibraryScreenViewModel::selectCategory(const QString &categoryId)
{
    m_cells->read(m_kindCells.selected.notifier()).select(categoryId);
    setMode(QStringLiteral("catalog"));
}

void LibraryScreenViewModel::openGenre(int genreId)
{
    m_genreId = genreId;
    m_cells->read(m_kindCells.selected.notifier()).select(std::nullopt);
    setMode(QStringLiteral("genre"));
}

void LibraryScreenViewModel::openList(const QString &listMode)
{
    if (listMode != u"newArrivals" && listMode != u"mustWatch")
        return;
    m_cells->read(m_kindCells.selected.notifier()).select(std::nullopt);
    setMode(listMode);
}

void LibraryScreenViewModel::openTrending()
{
    // Trending and recommendations share a mode and differ by the seed, so an old seed has to go
    // or its recommendations would be shown.
    m_seedTitle.clear();
    m_seedTmdbId = 0;
    m_cells->read(m_kindCells.selected.notifier()).select(std::nullopt);
    setMode(QStringLiteral("trending"));
}

void LibraryScreenViewModel::openRecommendations(const QString &title, qint64 tmdbId)
{
    if (tmdbId <= 0) {
        openTrending();
        return;
    }
    m_seedTitle = title;
    m_seedTmdbId = tmdbId;
    m_cells->read(m_kindCells.selected.notifier()).select(std::nullopt);
    setMode(QStringLiteral("trending"));
}

QVariantMap LibraryScreenViewModel::listTitle() const
{
    const QString shown = body();
    if (shown == u"trending" && m_seedTmdbId > 0)
        return {{QStringLiteral("key"), QStringLiteral("becauseYouWatched")}, {QStringLiteral("title"), m_seedTitle}};
    if (shown == u"trending")
        return {{QStringLiteral("key"), m_look.value(QStringLiteral("trendingKey"))}};
    if (shown == u"newArrivals" || shown == u"mustWatch")
        return {{QStringLiteral("key"), shown}};
    return {};
}

// Describes the failure of the body being shown, mostly as message keys that the view resolves; a
// search brings finished texts and offers no retry.
QVariantMap LibraryScreenViewModel::failure() const
{
    const QString shown = body();
    const auto of = [](const char *icon, const QString &title, const QString &message, bool retry) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("titleKey"), title},
                           {QStringLiteral("messageKey"), message},
                           {QStringLiteral("retry"), retry}};
    };
    if (shown == u"search") {
        // fixed English texts, as the other catalogue search failures
        QVariantMap failed = of("search_off", QString(), QString(), false);
        failed.insert(QStringLiteral("titleText"), QStringLiteral("Search could not finish"));
        failed.insert(QStringLiteral("messageText"), m_kindCells.kind == DiscoveryContentKind::movie
                                                         ? QStringLiteral("The movie catalogue could not be filtered right now.")
                                                         : QStringLiteral("The series catalogue could not be filtered right now."));
        return failed;
    }
    if (shown == u"genre")
        return of("cloud_off", QStringLiteral("genreBrowseFailed"), QString(), true);
    if (shown == u"trending")
        return of("cloud_off",
                  m_seedTmdbId > 0 ? QStringLiteral("recommendationsBrowseFailed") : QStringLiteral("trendingBrowseFailed"),
                  QString(), true);
    if (shown == u"newArrivals" || shown == u"mustWatch")
        return of("error_outline", m_look.value(QStringLiteral("emptyKey")).toString(), QString(), true);
    return of("cloud_off", m_look.value(QStringLiteral("failedKey")).toString(),
              m_look.value(QStringLiteral("failedMessageKey")).toString(), true);
}

void LibraryScreenViewModel::loadMore()
{
    // The paging flags are not set here: they come back through showList() as the trending state
    // changes.
    if (body() != u"trending" || !m_gridHasMore || m_gridLoadingMore)
        return;
    m_kind->loadMoreTrending(*m_cells, m_seedTmdbId);
}

void LibraryScreenViewModel::closeList()
{
    showDiscovery();
}

void LibraryScreenViewModel::chooseSortMode(const QString &modeName)
{
    m_cells->read(m_kindCells.sortMode.notifier()).select(catalogSortModeFromName(modeName));
}

void LibraryScreenViewModel::retry()
{
    // The grid is not bound again, so the reloaded list arrives through the subscription it
    // already has.
    m_kind->invalidateList(*m_cells, body(), m_genreId, m_seedTmdbId);
}

void LibraryScreenViewModel::recordRecentCategory(const QString &categoryId)
{
    m_cells->read(m_kindCells.recent.notifier()).record(categoryId);
}

QVariantList LibraryScreenViewModel::recentCategoryIds() const
{
    QVariantList out;
    for (const QString &id : m_cells->read(m_kindCells.recent))
        out.append(id);
    return out;
}

void LibraryScreenViewModel::setGridState(const QString &state)
{
    if (state == m_gridState)
        return;
    m_gridState = state;
    Q_EMIT gridChanged();
}

void LibraryScreenViewModel::showList(const LibraryKind::ListUpdate &update)
{
    // Loading and failure change the state alone; the tiles of the former list stay in the model.
    if (update.state != u"ready") {
        setGridState(update.state);
        return;
    }
    // Tiles are in place before the state turns to ready, so a handler of gridChanged finds the
    // new list.
    m_gridHasMore = update.hasMore;
    m_gridLoadingMore = update.loadingMore;
    m_grid->setSource(update.tiles);
    setGridState(QStringLiteral("ready"));
    if (update.growing) {
        // each new part of the list restarts the quiet wait
        m_gridLoadingMore = true;
        m_growthQuiet.start();
    }
    // Needed besides setGridState(), which sends nothing when the state was ready before: a
    // further page would then go unnoticed.
    Q_EMIT gridChanged();
}

void LibraryScreenViewModel::rebindGrid()
{
    // The old listeners go first, so that none of them can fill the grid of the new body.
    m_gridSubscriptions.clear();
    m_growthQuiet.stop();
    m_gridLoadingMore = false;
    m_gridHasMore = false;
    const QString shown = body();
    if (shown == u"discovery") {
        m_grid->setSource(nullptr);
        return;
    }
    // Has to come before follow(): its genre and trending branches report no loading, and an index
    // search already calls the sink before follow() returns.
    setGridState(QStringLiteral("loading"));
    // titles of downloads keep their provider names
    const bool officialTitles = selectedCategoryId() != QLatin1String(librarycategory::downloaded);
    QPointer<LibraryScreenViewModel> self(this);
    const LibraryKind::ListArgs args{
        .genreId = m_genreId, .seedTmdbId = m_seedTmdbId, .query = m_search, .officialTitles = officialTitles};
    m_gridSubscriptions = m_kind->follow(*m_cells, shown, args, [self](const LibraryKind::ListUpdate &update) {
        if (self)
            self->showList(update);
    });
}

void LibraryScreenViewModel::rebuildRails()
{
    // Starts again from the first model, so a rail that keeps its position gets the model it had.
    m_railTiles.restart();
    QList<DiscoveryRail> rails = m_kind->rails(*m_cells, m_railTiles);
    const auto continueAt = std::find_if(rails.begin(), rails.end(), [](const DiscoveryRail &r) { return r.key == u"continueWatching"; });
    const bool wanted = continueAt != rails.end();
    // the history is followed only while the section is part of the page
    if (wanted && !m_continueWatching) {
        m_continueWatching = new ContinueWatchingRailModel(
            *m_cells, m_kindCells.kind == DiscoveryContentKind::movie ? ContinueWatchingScope::movies : ContinueWatchingScope::series, this);
        // Connected after construction, so nothing sent from the constructor can start a rebuild
        // inside this one.
        connect(m_continueWatching, &ContinueWatchingRailModel::shownChanged, this, &LibraryScreenViewModel::rebuildRails);
        Q_EMIT continueWatchingChanged();
    } else if (!wanted && m_continueWatching) {
        // deleteLater() leaves the model alive until the event loop runs, and its signals must not
        // call rebuildRails() in the meantime.
        m_continueWatching->disconnect(this);
        m_continueWatching->deleteLater();
        m_continueWatching = nullptr;
        Q_EMIT continueWatchingChanged();
    }
    if (wanted) {
        // no resumable title: the rail takes no place (and no keyboard stop)
        if (m_continueWatching->shown())
            continueAt->loading = m_continueWatching->loading();
        else
            rails.erase(continueAt);
    }
    m_rails->setRails(std::move(rails));
}

} // namespace tavoro
