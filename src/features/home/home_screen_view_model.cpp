/*
 * Drives the home page: it listens to cells, turns their values into the hero's state, the slides
 * and the rails, and carries out the page's actions. takeContainer has to run before the rest,
 * since it sets the container the other steps read; it also builds the hero at once, while the
 * rails wait for startRails. Later changes mark the hero, the rails or both in m_stale, and a
 * zero-interval timer rebuilds the marked parts together. Some time after the page is shown, a
 * warm-up prepares the search and the genre rows' posters.
 */
#include "home_screen_view_model.h"

#include "core/library/movie_detail_request.h"

#include "home_hero_slides.h"
#include "home_rail_sections.h"

#include "core/api/xtream_providers.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/discovery/genre_browse_index.h"
#include "core/discovery/trending_cells.h"
#include "core/caches/poster_disk_cache.h"
#include "core/history/favorites_notifier.h"
#include "core/home/continue_watching_cells.h"
#include "core/home/home_artwork_lookup.h"
#include "core/home/home_artwork_prefetch.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_catalog_cells.h"
#include "core/home/home_genre_recommendations.h"
#include "core/home/home_trending.h"
#include "core/library/series_library_cells.h"
#include "core/library/vod_library_cells.h"
#include "core/models/loose_values.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/home/home_search_cells.h"
#include "core/search/home_search_service.h"
#include "core/search/search_query_state.h"
#include "framework/caught.h"
#include "l10n/language_controller.h"
#include "shared/router/app_routes.h"
#include "shared/router/continue_watching_location.h"
#include "shared/router/player_locations.h"
#include "shared/toast_service.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <utility>

namespace tavoro {

namespace {

constexpr int kWarmUpDelayMs = 5000;

const auto homeContinueWatchingProvider = fw::Provider<WatchHistoryEntries>(
    [](fw::Ref &ref) { return watchContinueWatchingRail(ref, ContinueWatchingScope::everything); },
    {.name = "homeContinueWatchingProvider", .autoDispose = true});

// The braces follow the field order of HeroCellState: loading, error, hasValue. Swapping two would
// still compile, as all three are bool.
template<typename T>
HeroCellState cellState(const fw::AsyncValue<T> &v)
{
    return {v.isLoading(), v.hasError(), v.hasValue()};
}

// True only while there is no value yet; a reload over an existing value does not count.
template<typename T>
bool firstLoad(const fw::AsyncValue<T> &v)
{
    return v.isLoading() && !v.hasValue();
}

// A cell without a value reads as an empty list, so callers can take its size or loop over it
// without a check.
template<typename T>
QList<T> listOf(const fw::AsyncValue<QList<T>> &v)
{
    return v.hasValue() ? *v.valueOrNull() : QList<T>();
}

// Without a language controller the key itself is returned, so the text is never empty for want of
// a translation.
QString message(const QString &key, const QVariantList &args = {})
{
    return LanguageController::instance() ? LanguageController::instance()->message(key, args) : key;
}

QString entryText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Builds the card from one history entry. Live entries get a fixed "live now" subtitle and no
// progress; films and series share the kind "history" and show how far they were watched. An entry
// without a playable location gets an empty one.
HomeCard continueWatchingCard(const QVariantMap &entry)
{
    HomeCard card;
    const QString type = entry.value(QStringLiteral("type")).toString();
    card.kind = type == u"live" ? QStringLiteral("live") : QStringLiteral("history");
    card.id = readIntValue(entry.value(QStringLiteral("id")));
    // The type keeps equal ids apart: film 42 is "movie:42" and an episode with the same id is
    // "series:42". An entry without a type counts as a film.
    card.key = (type.isEmpty() ? QStringLiteral("movie") : type) + QLatin1Char(':') + QString::number(card.id);
    card.title = entryText(entry.value(QStringLiteral("name")));
    if (type == u"series") {
        // The title is rebuilt only when an episode code can be read from the name; otherwise the
        // stored name stays as it is.
        if (const auto code = continueWatchingEpisodeCodeFromName(card.title))
            card.title = continueWatchingCardTitle(continueWatchingShowName(card.title), code);
    }
    card.posterUrl = entryText(entry.value(QStringLiteral("poster")));
    if (card.kind == u"live") {
        card.subtitle = message(QStringLiteral("playerLiveNow"));
    } else {
        card.progress = readDoubleValue(entry.value(QStringLiteral("progress")));
        card.subtitle = continueWatchingSubtitle(entry);
    }
    card.location = continueWatchingPlayerLocation(entry).value_or(QString());
    return card;
}

} // namespace

HomeScreenViewModel::HomeScreenViewModel(QObject *parent) : QObject(parent) {}

// Does in one go what otherwise happens in separate steps, in the order they need: the container
// first, then the completion that may start the rails.
HomeScreenViewModel::HomeScreenViewModel(fw::ProviderContainer &cells, QObject *parent) : HomeScreenViewModel(parent)
{
    takeContainer(cells);
    componentComplete();
}

// The rails start here unless they are held, in which case setRailsHeld(false) starts them.
// m_cells must be set by now, because startRails reads it.
void HomeScreenViewModel::componentComplete()
{
    m_complete = true;
    if (!m_railsHeld)
        startRails();
}

// Releasing the hold before completion only stores the flag, and componentComplete then starts the
// rails. Holding again after they have started does not stop them.
void HomeScreenViewModel::setRailsHeld(bool held)
{
    if (held == m_railsHeld)
        return;
    m_railsHeld = held;
    Q_EMIT railsHeldChanged();
    if (!held && m_complete)
        startRails();
}

void HomeScreenViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_continueTitles.emplace(cells);
    m_search = new HomeSearchResults(cells, this);
    m_rails = new HomeRailsModel(cells, this);
    // An interval of 0 fires on the next pass of the event loop, so several cells changing in one
    // pass cause one rebuild.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, [this] {
        // The marks are taken and cleared before rebuilding, so a change reported during the
        // rebuild sets a new mark instead of being wiped afterwards.
        const int stale = std::exchange(m_stale, 0);
        if (stale & heroPart)
            rebuildHero();
        // A rails mark that arrives before the rails have started is dropped without loss, because
        // startRails does a full rebuild itself.
        if ((stale & railsPart) && m_railsStarted)
            rebuildRails();
    });
    m_warmUpDelay.setSingleShot(true);
    m_warmUpDelay.setInterval(kWarmUpDelayMs);
    connect(&m_warmUpDelay, &QTimer::timeout, this, [this] { warmUp(); });
    init();
}

// warmUp holds its own share of this flag, so it can still read it after the object is gone and
// stop there.
HomeScreenViewModel::~HomeScreenViewModel()
{
    *m_alive = false;
}

// Subscribes to what the search and the hero need, then builds both directly instead of through
// the timer, so the page has a state as soon as the container is taken. The cells that only the
// rails need are left to startRails.
void HomeScreenViewModel::init()
{
    const auto changed = [this](const auto &) { scheduleRebuild(heroPart); };
    m_subscriptions.push_back(m_cells->listen(debouncedCatalogSearchQueryProvider, [this](const QString &) { updateSearch(); }));
    m_subscriptions.push_back(m_cells->listen(searchSessionActiveProvider, [this](bool) { updateSearch(); }));
    // hero
    m_subscriptions.push_back(m_cells->listen(credentialProvider, changed));
    m_subscriptions.push_back(m_cells->listen(catalogKindOnDiskProvider(QStringLiteral("movies")), changed));
    m_subscriptions.push_back(m_cells->listen(homeHasMoviesProvider, changed));
    m_subscriptions.push_back(m_cells->listen(matchedTrendingMoviesProvider, changed));
    m_subscriptions.push_back(m_cells->listen(cachedMatchedTrendingMoviesProvider, changed));
    m_subscriptions.push_back(m_cells->listen(catalogColdWindowProvider, changed));
    // the rails read it too
    m_subscriptions.push_back(m_cells->listen(watchHistoryProvider, [this](const auto &) { scheduleRebuild(); }));
    // the hero's choice only follows whether a refresh runs (its callout follows the progress)
    m_refresh = m_cells->read(playlistBackgroundRefreshProvider);
    // Progress updates change the stored run but not the answer of refreshing(), so only the start
    // and the end of a refresh rebuild the hero.
    m_subscriptions.push_back(m_cells->listen(playlistBackgroundRefreshProvider, [this](const PlaylistRefreshRunState &run) {
        const bool wasRefreshing = refreshing();
        m_refresh = run;
        if (refreshing() != wasRefreshing)
            scheduleRebuild(heroPart);
    }));
    if (LanguageController::instance())
        connect(LanguageController::instance(), &LanguageController::languageChanged, this, [this] { scheduleRebuild(); });
    updateSearch();
    rebuildHero();
}

void HomeScreenViewModel::startRails()
{
    // Sets the flag and returns its old value in one step, so a second call adds no second set of
    // listeners.
    if (std::exchange(m_railsStarted, true))
        return;
    const auto changed = [this](const auto &) { scheduleRebuild(railsPart); };
    m_subscriptions.push_back(m_cells->listen(homeSectionLayoutProvider, changed));
    m_subscriptions.push_back(m_cells->listen(homeContinueWatchingProvider, changed));
    m_subscriptions.push_back(m_cells->listen(continueWatchingLiveProvider, changed));
    m_subscriptions.push_back(m_cells->listen(_historyMoviesInCatalogProvider, changed));
    m_subscriptions.push_back(m_cells->listen(matchedTrendingShowsProvider, changed));
    m_subscriptions.push_back(m_cells->listen(cachedMatchedTrendingShowsProvider, changed));
    m_subscriptions.push_back(m_cells->listen(homeBecauseYouWatchedProvider, changed));
    m_subscriptions.push_back(m_cells->listen(cachedHomeBecauseYouWatchedProvider, changed));
    m_subscriptions.push_back(m_cells->listen(homeGenreRecommendationRowsProvider, changed));
    m_subscriptions.push_back(m_cells->listen(favoritesProvider, changed));
    rebuildRails();
}

// Parts are bit flags that add up until the timer fires: a hero change followed by a rails change
// leaves both marked. A running timer is left alone, so a stream of changes cannot keep pushing
// the rebuild back.
void HomeScreenViewModel::scheduleRebuild(int parts)
{
    m_stale |= parts;
    if (!m_rebuild.isActive())
        m_rebuild.start();
}

// The width decides how many slides the matched and saved heroes get, so a real change needs a new
// hero, while rounding noise is ignored.
void HomeScreenViewModel::setWindowWidth(double width)
{
    if (qFuzzyCompare(width, m_windowWidth))
        return;
    m_windowWidth = width;
    scheduleRebuild(heroPart);
}

void HomeScreenViewModel::setThumbWidth(double width)
{
    if (qFuzzyCompare(width, m_thumbWidth))
        return;
    m_thumbWidth = width;
    scheduleRebuild(heroPart);
}

void HomeScreenViewModel::updateSearch()
{
    const QString text = m_cells->read(debouncedCatalogSearchQueryProvider);
    // Search counts as active during an open session even with no text, and also when text is
    // there without a session.
    const bool active = m_cells->read(searchSessionActiveProvider) || !text.isEmpty();
    // The query is passed on before the signal, so whoever reacts to searchActiveChanged finds
    // results that belong to the current text.
    m_search->setQuery(text);
    if (active != m_searchActive) {
        m_searchActive = active;
        Q_EMIT searchActiveChanged();
    }
}

// Gathers the inputs, lets chooseHomeHero decide, and builds the slides, the key and the matching
// film list for that choice. heroChanged is sent only if the state, the slides or the key differ
// from before.
void HomeScreenViewModel::rebuildHero()
{
    HomeHeroInputs in;
    in.hasCredential = m_cells->read(credentialProvider).has_value();
    in.moviesOnDisk = m_cells->read(catalogKindOnDiskProvider(QStringLiteral("movies")));
    in.refreshing = refreshing();
    const auto &hasMovies = m_cells->read(homeHasMoviesProvider);
    // While this cell loads or reloads, hasMovies stays unset, which chooseHomeHero does not take
    // for "no movies". This keeps the no-match callout away until the answer is final.
    if (hasMovies.hasValue() && !hasMovies.isLoading())
        in.hasMovies = *hasMovies.valueOrNull();
    const auto &matched = m_cells->read(matchedTrendingMoviesProvider);
    const auto &saved = m_cells->read(cachedMatchedTrendingMoviesProvider);
    in.matched = cellState(matched);
    in.matchedCount = listOf(matched).size();
    in.saved = cellState(saved);
    in.savedCount = listOf(saved).size();
    in.coldWindowOpen = m_cells->read(catalogColdWindowProvider).open;
    // This has to cover every case in which chooseHomeHero takes its fallback. If it were
    // narrower, the TMDB and catalogue inputs would stay at zero and not loading, and the hero
    // would show noMatch. It is a little wider, since it does not wait for the saved cell to
    // settle, so the fallback lists can start to load earlier.
    const bool wantsFallback = in.hasCredential && in.matchedCount == 0 && in.savedCount == 0
                               && (in.matched.error || (in.matched.hasValue && in.coldWindowOpen));
    // the fallbacks are only asked for when the hero needs them
    if (wantsFallback) {
        watchLazily(QStringLiteral("trending"), trendingMoviesProvider, heroPart);
        watchLazily(QStringLiteral("catalogPicks"), homeMoviesProvider, heroPart);
        const auto &tmdb = m_cells->read(trendingMoviesProvider);
        in.tmdb = cellState(tmdb);
        in.tmdbCount = listOf(tmdb).size();
        const auto &catalog = m_cells->read(homeMoviesProvider);
        in.catalog = cellState(catalog);
        in.catalogCount = listOf(catalog).size();
    }
    const auto &historyValue = m_cells->read(watchHistoryProvider);
    const WatchHistoryEntries history = historyValue.hasValue() ? *historyValue.valueOrNull() : WatchHistoryEntries();

    QString state = QStringLiteral("slides");
    QVariantList slides;
    QString key;
    // the catalogue films the slides show, for their detail pages
    QList<Movie> candidates;
    switch (chooseHomeHero(in)) {
    case HomeHeroChoice::loading: state = QStringLiteral("loading"); break;
    case HomeHeroChoice::noPlaylist: state = QStringLiteral("noPlaylist"); break;
    case HomeHeroChoice::noMovies: state = QStringLiteral("noMovies"); break;
    case HomeHeroChoice::noMatch: state = QStringLiteral("noMatch"); break;
    case HomeHeroChoice::matched:
    case HomeHeroChoice::saved: {
        // Repeats the preference of chooseHomeHero: live matches win, and the saved list is used
        // only when there are none.
        const auto &list = in.matchedCount > 0 ? matched : saved;
        slides = matchedHeroSlides(listOf(list), homeHeroSlideCount(m_windowWidth, m_thumbWidth), history);
        for (const MatchedTrendingMovie &m : listOf(list))
            candidates << m.iptv;
        key = QStringLiteral("home_hero_matched");
        break;
    }
    case HomeHeroChoice::tmdb: {
        // While the cold window is open, the slides are marked as preparing.
        slides = tmdbHeroSlides(listOf(m_cells->read(trendingMoviesProvider)), in.coldWindowOpen);
        QStringList ids;
        // Drops the five characters of "tmdb_", so the slides "tmdb_12" and "tmdb_34" give the key
        // "tmdb_12,34". This key changes with the films, unlike the fixed keys of the other two
        // kinds.
        for (const QVariant &s : slides)
            ids.append(s.toMap().value(QStringLiteral("id")).toString().mid(5));
        key = QStringLiteral("tmdb_") + ids.join(QLatin1Char(','));
        break;
    }
    case HomeHeroChoice::catalog:
        candidates = listOf(m_cells->read(homeMoviesProvider));
        slides = catalogHeroSlides(candidates, history);
        key = QStringLiteral("home_hero_catalog");
        break;
    }
    // Rebuilt on each run, before the comparison below, so slideDetailRequest has current film
    // data even when no signal is sent. The films follow the order of the slides. TMDB slides have
    // no detail map and leave the list empty.
    m_heroMovies.clear();
    for (const QVariant &slide : slides) {
        const QVariantMap detail = slide.toMap().value(QStringLiteral("detail")).toMap();
        if (!detail.contains(QStringLiteral("id")))
            continue;
        const qint64 id = detail.value(QStringLiteral("id")).toLongLong();
        for (const Movie &m : candidates)
            if (m.streamId == id) {
                m_heroMovies << m;
                // One film per slide: without this stop, a candidate listed twice would be added
                // twice for the same slide.
                break;
            }
    }
    if (state == m_heroState && slides == m_heroSlides && key == m_heroKey)
        return;
    m_heroState = state;
    m_heroSlides = slides;
    m_heroKey = key;
    Q_EMIT heroChanged();
}

// Walks the visible sections in the profile's order and builds each from its cells; a hidden
// section is neither read nor watched here. The new list goes to the model as a whole, and the
// model keeps its rows by key.
void HomeScreenViewModel::rebuildRails()
{
    QList<HomeRail> rails;
    // Stays true only if no visible section is loading or has content, so the page can tell
    // "nothing to show" from "not there yet". With no visible sections at all it also stays true.
    bool settledEmpty = true;
    const auto note = [&settledEmpty](bool loading, bool empty) {
        if (loading || !empty)
            settledEmpty = false;
    };
    const SectionLayout<HomeSection> layout = m_cells->read(homeSectionLayoutProvider);
    for (const HomeSection section : layout.visible()) {
        switch (section) {
        case HomeSection::continueWatching: {
            // The list is stored because removeContinueWatching gets a row number and looks it up
            // here. Exactly one card is added per entry, in the same order, so row 2 of the rail
            // is entry 2 of this list.
            m_continueWatching = m_cells->read(homeContinueWatchingProvider);
            const auto &history = m_cells->read(watchHistoryProvider);
            const auto &live = m_cells->read(continueWatchingLiveProvider);
            const bool loading = (!history.hasValue() && history.isLoading()) || (live.isLoading() && !live.hasValue());
            HomeRail rail{QStringLiteral("continueWatching"), QStringLiteral("continueWatching"), {}, loading, QStringLiteral("poster"), {}};
            const auto &inCatalog = m_cells->read(_historyMoviesInCatalogProvider);
            // The cell's value can itself be null even when it has loaded, so both levels are
            // checked before it is dereferenced. Without it the titles are looked up in an empty
            // hash.
            const QHash<qint64, Movie> movies = inCatalog.hasValue() && *inCatalog.valueOrNull() ? **inCatalog.valueOrNull()
                                                                                              : QHash<qint64, Movie>();
            // Catalogue titles go in first, because the title watch and the cards below both work
            // from the changed entries.
            for (QVariantMap &entry : m_continueWatching)
                entry = continueWatchingEntryWithCatalogTitle(entry, movies);
            // Titles that arrive later come back through the timer as another rails rebuild, not
            // as a direct call into this loop.
            m_continueTitles->watch(m_continueWatching, [this] { scheduleRebuild(railsPart); });
            for (const QVariantMap &entry : m_continueWatching)
            {
                HomeCard card = continueWatchingCard(entry);
                card.title = m_continueTitles->titleOf(card.title, entry);
                rail.cards.append(card);
            }
            note(loading, rail.cards.isEmpty());
            // An empty rail is still shown while it loads; once loading is over, an empty one is
            // left out.
            if (loading || !rail.cards.isEmpty())
                rails.append(rail);
            break;
        }
        case HomeSection::trendingSeries: {
            const auto shows = homeLiveOrCached(m_cells->read(matchedTrendingShowsProvider), m_cells->read(cachedMatchedTrendingShowsProvider));
            note(shows.loading, shows.list.isEmpty());
            if (auto rail = homeTrendingSeriesRail(shows))
                rails.append(*rail);
            break;
        }
        case HomeSection::becauseYouWatched: {
            const auto rows = homeLiveOrCached(m_cells->read(homeBecauseYouWatchedProvider), m_cells->read(cachedHomeBecauseYouWatchedProvider));
            note(rows.loading, rows.list.isEmpty());
            rails.append(homeBecauseYouWatchedRails(rows));
            break;
        }
        case HomeSection::genreRows: {
            watchLazily(QStringLiteral("cachedGenreRows"), cachedHomeGenreRowsProvider, railsPart);
            const auto rows = homeLiveOrCached(m_cells->read(homeGenreRecommendationRowsProvider), m_cells->read(cachedHomeGenreRowsProvider));
            const auto &history = m_cells->read(watchHistoryProvider);
            const QList<HomeRail> genre =
                homeGenreRails(rows, HomeWatchedIds::of(history.hasValue() ? *history.valueOrNull() : WatchHistoryEntries()));
            // Looks at the rails after the watched titles are removed, so rows whose titles have
            // all been watched count as empty.
            note(rows.loading, genre.isEmpty());
            rails.append(genre);
            break;
        }
        case HomeSection::favorites: {
            watchLazily(QStringLiteral("favorites"), vodDiscoveryFavoritesProvider, railsPart);
            watchLazily(QStringLiteral("seriesFavorites"), seriesDiscoveryFavoritesProvider, railsPart);
            const auto &movies = m_cells->read(vodDiscoveryFavoritesProvider);
            const auto &shows = m_cells->read(seriesDiscoveryFavoritesProvider);
            const auto rail = homeFavoritesRail(listOf(movies), listOf(shows));
            // no loading bar, but the page has not settled while they load
            note(firstLoad(movies) || firstLoad(shows), !rail);
            if (rail)
                rails.append(*rail);
            break;
        }
        case HomeSection::favoriteChannels: {
            watchLazily(QStringLiteral("channels"), homeFavoriteChannelsProvider, railsPart);
            const auto &channels = m_cells->read(homeFavoriteChannelsProvider);
            const auto rail = homeFavoriteChannelsRail(listOf(channels));
            // As with the favourites above, a first load shows no placeholder but keeps the page
            // from counting as settled and empty.
            note(firstLoad(channels), !rail);
            if (rail)
                rails.append(*rail);
            break;
        }
        case HomeSection::newArrivals: {
            watchLazily(QStringLiteral("newArrivals"), vodDiscoveryRowsProvider, railsPart);
            watchLazily(QStringLiteral("seriesNewArrivals"), seriesDiscoveryRowsProvider, railsPart);
            const auto &movieRows = m_cells->read(vodDiscoveryRowsProvider);
            const auto &showRows = m_cells->read(seriesDiscoveryRowsProvider);
            // A side that has not loaded is passed as an empty list, so films can appear before
            // the shows do, and the other way round.
            const auto rail = homeNewArrivalsRail(movieRows.hasValue() ? movieRows.valueOrNull()->newArrivals : QList<Movie>(),
                                                  showRows.hasValue() ? showRows.valueOrNull()->newArrivals : QList<Series>());
            note(firstLoad(movieRows) || firstLoad(showRows), !rail);
            if (rail)
                rails.append(*rail);
            break;
        }
        }
    }
    m_rails->setRails(rails);
    if (settledEmpty != m_railsSettledEmpty) {
        m_railsSettledEmpty = settledEmpty;
        Q_EMIT railsChanged();
    }
}

// Runs the warm-up once per view model: coming back to the page does not start it again. The delay
// of five seconds keeps that work out of the page's first moments.
void HomeScreenViewModel::pageShown()
{
    if (m_warmUpStarted)
        return;
    m_warmUpStarted = true;
    m_warmUpDelay.start();
}

namespace {

// Waits 16 ms, about one frame at 60 Hz, which gives the event loop time to draw between two
// pieces of work.
QCoro::Task<> nextUiFrame()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(16));
}

QCoro::Task<> warmHomeSearch(std::optional<HomeSearchConfig> config)
{
    if (!config)
        co_return;
    try {
        QCoro::Task<> warming = HomeSearchService::instance()->warm(toSearchIndexConfig(*config));
        co_await std::move(warming);
    } catch (const HomeSearchError &) {
        // a failed warm-up only means the first search loads the catalogues itself
    }
}

} // namespace

// Each co_await may resume after the view model is destroyed. The container reference and the
// alive flag are therefore copied to locals first, and no member is read after the first wait.
QCoro::Task<> HomeScreenViewModel::warmUp()
{
    fw::ProviderContainer &cells = *m_cells;
    const std::shared_ptr<bool> alive = m_alive;
    // Not awaited: the search warms up on its own while the posters below go ahead.
    warmHomeSearch(cells.read(homeSearchServiceConfigProvider));
    // then the genre rows' posters, a frame later, so the page stays smooth
    co_await nextUiFrame();
    // The flag is tested before anything else. If the profile hides the genre rows, their posters
    // are not fetched and the recommendations are not requested here.
    if (!*alive || !cells.read(homeSectionLayoutProvider).shows(HomeSection::genreRows))
        co_return;
    try {
        QList<HomeGenreRecommendationRow> rows = co_await cells.readAsync(homeGenreRecommendationRowsProvider);
        if (!*alive)
            co_return;
        HomeRailPrefetchContext context;
        // Hands the same flag to the prefetch, so that it can ask whether the page still exists
        // while it works through the rows.
        context.mounted = [alive] { return *alive; };
        context.yieldUiFrame = &nextUiFrame;
        PosterDiskCache *posters = cells.read(posterDiskCacheProvider);
        context.prefetch = [posters](QString url) -> QCoro::Task<> { co_await posters->prefetch(std::move(url)); };
        context.artwork = cells.read(homeArtworkLookupProvider);
        co_await precacheHomeRailPosterImages(std::move(rows), std::move(context));
    } catch (...) {
        fw::logCaught("tavoro.home", "fetching the genre rows' posters ahead");
    }
}

// Removes what the card stands for, which can be several history entries: a film or series may be
// in the playlist in more than one variant. A row outside the stored list is ignored, for example
// when the list became shorter after the click.
void HomeScreenViewModel::removeContinueWatching(int row)
{
    if (row < 0 || row >= m_continueWatching.size())
        return;
    const QVariantMap entry = m_continueWatching.at(row);
    const QString type = entry.value(QStringLiteral("type")).toString();
    const qint64 id = readIntValue(entry.value(QStringLiteral("id")));
    // Reads a cell's value, or an empty one if it has not loaded or has failed, so the ids can
    // still be worked out from the entry and whatever else is known.
    const auto current = [this](const auto &cell) {
        const auto &v = m_cells->read(cell);
        using V = std::decay_t<decltype(*v.valueOrNull())>;
        return v.hasValue() && !v.hasError() ? *v.valueOrNull() : V{};
    };
    // Live channels are removed through the recent channels, not the watch history, and without
    // waiting, so the toast can follow directly.
    if (type == u"live") {
        m_cells->read(recentLiveChannelsProvider.notifier()).remove(id);
        ToastService::instance()->show({.messageKey = QStringLiteral("removedFromContinueWatching")});
        return;
    }
    const WatchHistoryEntries history = current(watchHistoryProvider);
    QPointer<HomeScreenViewModel> self(this);
    // The lambda captures nothing and takes everything as parameters: parameters are kept in the
    // coroutine's frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<HomeScreenViewModel> self, fw::ProviderContainer *cells, QVariantMap entry, QString type, qint64 id,
       QSet<qint64> ids) -> QCoro::Task<> {
        try {
            WatchHistoryNotifier &history = cells->read(watchHistoryProvider.notifier());
            // A series entry with a usable series id takes its whole group with it. Without one,
            // only this single entry can be named, by its own id and type. Everything else is
            // removed as a film.
            if (type == u"series" && readIntValue(entry.value(QStringLiteral("seriesId"))) >= 1)
                co_await history.removeSeriesGroup(ids);
            else if (type == u"series")
                co_await history.removeEntry(id, std::nullopt, type);
            else
                co_await history.removeMovieGroup(ids);
            // The removal goes on without the page, but the toast appears only if the page still
            // exists. After a failure there is a log entry and no toast.
            if (self)
                ToastService::instance()->show({.messageKey = QStringLiteral("removedFromContinueWatching")});
        } catch (...) {
            fw::logCaught("tavoro.home", "removing a continue-watching card");
        }
    }(self, m_cells, entry, type, id,
      type == u"series" ? continueWatchingCardIds(entry, history, current(continueWatchingSeriesIdentitiesProvider),
                                                  current(seriesSourceVariantIndexProvider),
                                                  current(continueWatchingVisibleSeriesIdsProvider))
                        : continueWatchingCardIds(entry, history, current(continueWatchingMovieIdentitiesProvider),
                                                  current(movieSourceVariantIndexProvider),
                                                  current(continueWatchingVisibleMovieIdsProvider)));
}

// Pairs the film with the hero's whole film list and its place in it, so the request carries the
// neighbours too. An unknown id, or a hero without catalogue films, gives an invalid QVariant.
QVariant HomeScreenViewModel::slideDetailRequest(qint64 streamId) const
{
    for (int i = 0; i < m_heroMovies.size(); ++i)
        if (m_heroMovies.at(i).streamId == streamId)
            return QVariant::fromValue(MovieDetailRequest{m_heroMovies.at(i), MovieDetailSequence(m_heroMovies, i)});
    return {};
}

// Answers whether the movies page may open now. A "no" also shows the toast that explains it, so
// the caller needs no message of its own.
bool HomeScreenViewModel::moviesPageReady() const
{
    if (!m_cells->read(playlistBackgroundRefreshProvider.notifier()).isRunning())
        return true;
    ToastService::instance()->show({.messageKey = QStringLiteral("playlistStillPreparing")});
    return false;
}

} // namespace tavoro
