/*
 * Answers one typed query with three lists of cards, for films, series and channels, each searched
 * by its own coroutine. A new query, a retry or a changed index signature goes through start,
 * which raises the generation and launches the three searches. Each one asks the on-disk index
 * first, falls back to filtering the catalogue in memory when there is no index to ask, and hands
 * its cards to finish. Answers from an older generation are dropped there, and a shared alive flag
 * stops a coroutine that resumes after the object is gone. The state string is worked out from the
 * query, the card counts and the loading and failed flags of the three kinds.
 */
#include "home_search_results.h"

#include "core/catalog_state/catalog_list_cells.h"
#include "core/discovery/genre_browse_index.h"
#include "core/models/fuzzy_search.h"
#include "core/models/preferred_language_ranking.h"
#include "core/models/title_normalization.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/search/catalog_search_worker.h"
#include "core/home/home_search_cells.h"
#include "core/search/home_search_service.h"
#include "framework/caught.h"
#include "shared/router/app_routes.h"

#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcHomeSearchResults, "tavoro.home.search")

namespace tavoro {

namespace {

// catalogue ids of the in-memory searches on the shared worker
constexpr int kMemoryCatalogBase = 0x40000000;
// Lists shorter than this are filtered in place, longer ones by the worker: 1999 items stay here,
// 2000 go to it.
constexpr qsizetype kMemoryOnWorkerFrom = 2000;

// Only noIndex leads to the search in memory. A failed index search is reported as failed, and a
// superseded one is abandoned without touching cards or flags.
enum class Answer { hits, noIndex, superseded, failed };

template<typename T>
struct Found {
    Answer answer{Answer::noIndex};
    QList<SearchResult<T>> results;
};

// Gives nothing when the profile shows raw sources or no index is configured; fromIndex turns both
// into noIndex, so the catalogue in memory is searched instead.
std::optional<SearchIndexConfig> searchConfig(fw::ProviderContainer &cells)
{
    if (cells.read(catalogProfilePreferencesProvider).showRawIptvSources)
        return std::nullopt;
    const std::optional<HomeSearchConfig> config = cells.read(homeSearchServiceConfigProvider);
    if (!config)
        return std::nullopt;
    return toSearchIndexConfig(*config);
}

// The strings are taken by value because they must live in the coroutine's frame across the wait;
// a reference to a caller's temporary could dangle by then.
template<typename T>
QCoro::Task<Found<T>> fromIndex(fw::ProviderContainer &cells, QString kind, QString query, int limit)
{
    Found<T> found;
    const std::optional<SearchIndexConfig> config = searchConfig(cells);
    // a first catalogue publishes each kind's index as that kind is built: until then this kind
    // is searched in memory, not in an index that is not there
    if (!config || !config->indexPath(kind))
        co_return found;
    try {
        // The last argument differs by kind, "home-" plus the kind, so the film, series and
        // channel queries sent together do not share one.
        QCoro::Task<QList<HomeSearchHit>> asking =
            HomeSearchService::instance()->query(*config, kind, query, limit, QStringLiteral("home-") + kind);
        const QList<HomeSearchHit> hits = co_await std::move(asking);
        found.answer = Answer::hits;
        for (const HomeSearchHit &hit : hits)
            found.results.append({T::fromJson(hit.record), hit.score});
    } catch (const HomeSearchError &e) {
        // Being superseded is normal while someone types, so only real failures are logged.
        // Exceptions of other types, such as one from reading a record, pass on to the catch in
        // the calling search.
        found.answer = e.kind() == HomeSearchError::Kind::superseded ? Answer::superseded : Answer::failed;
        if (found.answer == Answer::failed)
            qCWarning(lcHomeSearchResults) << "search of" << kind << "failed:" << e.what();
    }
    co_return found;
}

// Hits come back from the worker as positions in the list, so the list is held by value: the
// frame's copy keeps the same items in the same order until the positions are resolved.
template<typename T>
QCoro::Task<QList<SearchResult<T>>> fromMemory(QList<T> items, std::function<QString(const T &)> textOf, int catalogId, QString query,
                                               int limit)
{
    if (items.size() < kMemoryOnWorkerFrom)
        co_return fuzzyFilter<T>(query, items, textOf, limit);
    QCoro::Task<std::vector<FuzzyScanHit>> asking = CatalogSearchWorker::instance().filter<T>(catalogId, items, textOf, limit, query);
    const std::vector<FuzzyScanHit> hits = co_await std::move(asking);
    QList<SearchResult<T>> out;
    for (const FuzzyScanHit &hit : hits)
        out.append({items.at(hit.index), hit.score});
    co_return out;
}

// One card per title: entries of one film or show under several sources share a card.
template<typename T, typename NameOf, typename YearOf>
QList<T> onePerTitle(const QList<SearchResult<T>> &results, NameOf nameOf, YearOf yearOf)
{
    // The first entry of a title wins, so the order of the input decides which source's card is
    // shown.
    QSet<QString> seen;
    QList<T> out;
    for (const SearchResult<T> &r : results) {
        const NormalizedTitle title = normalizeVodTitle(nameOf(r.item));
        // The year found in the name goes before the item's own. A name that yields 1995 and a
        // same-titled one without a year whose item says 1995 both end in "|1995" and share a
        // card; an entry with no year at all ends in "|" and keeps its own.
        const QString key = normalizeForComparison(title.title) + QLatin1Char('|') + title.year.value_or(yearOf(r.item));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(r.item);
        if (out.size() >= homesearchresults::kShown)
            break;
    }
    return out;
}

} // namespace

HomeSearchResults::HomeSearchResults(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent)
    , m_cells(cells)
    , m_movies(new HomeCardModel(cells, this))
    , m_series(new HomeCardModel(cells, this))
    , m_live(new HomeCardModel(cells, this))
{
    // No config maps to a null string, so a config that appears or goes away is compared like any
    // other change of signature.
    const auto signatureOf = [](const std::optional<HomeSearchConfig> &config) { return config ? config->signature : QString(); };
    m_indexSignature = signatureOf(cells.read(homeSearchServiceConfigProvider));
    // A search typed while the catalogue came in answered from what was there then; the same
    // words typed again change nothing, so the answer follows the new indexes by itself.
    m_indexes = cells.listen(homeSearchServiceConfigProvider, [this, signatureOf](const std::optional<HomeSearchConfig> &config) {
        const QString signature = signatureOf(config);
        if (signature == m_indexSignature)
            return;
        m_indexSignature = signature;
        // what is shown stays until the new answer replaces it: a card under the pointer does not
        // vanish for the time of the search
        if (m_hasQuery)
            start(Shown::kept);
    });
}

// Searches still waiting hold their own copy of this pointer, so they can read the flag after the
// object is destroyed and leave without using its members.
HomeSearchResults::~HomeSearchResults()
{
    *m_alive = false;
}

QVariantMap HomeSearchResults::routes() const
{
    return {{QStringLiteral("movies"), QString(approutes::vod)},
            {QStringLiteral("series"), QString(approutes::series)},
            {QStringLiteral("live"), QString(approutes::live)}};
}

// The order of the checks matters. Cards of one kind are enough for "results" even while the
// others load or have failed, and "unavailable" or "empty" is only reached once no kind is
// loading.
QString HomeSearchResults::state() const
{
    if (!m_hasQuery)
        return QStringLiteral("idle");
    if (m_query.size() < homesearchresults::kMinQuery)
        return QStringLiteral("keepTyping");
    if (m_movies->count() > 0 || m_series->count() > 0 || m_live->count() > 0)
        return QStringLiteral("results");
    if (m_movieState.loading || m_seriesState.loading || m_liveState.loading)
        return QStringLiteral("loading");
    if (m_movieState.failed || m_seriesState.failed || m_liveState.failed)
        return QStringLiteral("unavailable");
    return QStringLiteral("empty");
}

void HomeSearchResults::setQuery(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Taken from the untrimmed text: spaces alone count as a query although the trimmed text is
    // empty. That is why both values are compared below, while adding a space after a word starts
    // nothing.
    const bool hasQuery = !text.isEmpty();
    if (trimmed == m_query && hasQuery == m_hasQuery)
        return;
    m_query = trimmed;
    m_hasQuery = hasQuery;
    start();
}

void HomeSearchResults::retry()
{
    start();
}

// Every call raises the generation, even one that only clears, so answers still on their way for
// the previous query are ignored by finish.
void HomeSearchResults::start(Shown shown)
{
    const int generation = ++m_generation;
    const bool searching = m_hasQuery && m_query.size() >= homesearchresults::kMinQuery;
    // A query that is too short clears the cards even when they were to be kept, and its loading
    // flags are set to false because no search follows to lower them.
    if (shown == Shown::cleared || !searching) {
        m_movies->setCards({});
        m_series->setCards({});
        m_live->setCards({});
        m_movieState = m_seriesState = m_liveState = Kind{searching, false};
        Q_EMIT changed();
    }
    if (!searching)
        return;
    // Marks the kinds as loading again but leaves their cards; each list is replaced when its own
    // search finishes.
    if (shown == Shown::kept) {
        m_movieState = m_seriesState = m_liveState = Kind{true, false};
        Q_EMIT changed();
    }
    // The flags must be set before these calls: a QCoro coroutine runs at once up to its first
    // real wait, so finish may already be reached inside the call. The returned tasks are dropped,
    // which does not cancel them.
    searchMovies(m_query, generation);
    searchSeries(m_query, generation);
    searchLive(m_query, generation);
}

// Shared end of the three searches. A failed search arrives with its cards empty, so it also
// removes cards that start had kept.
void HomeSearchResults::finish(Kind &kind, HomeCardModel *model, QList<HomeCard> cards, bool failed, int generation)
{
    if (generation != m_generation)
        return;
    kind.loading = false;
    kind.failed = failed;
    model->setCards(std::move(cards));
    Q_EMIT changed();
}

QCoro::Task<> HomeSearchResults::searchMovies(QString query, int generation)
{
    // A copy for the frame, since m_alive itself goes with the object. It is checked again after
    // each wait before a member is used.
    auto alive = m_alive;
    QList<HomeCard> cards;
    bool failed = false;
    try {
        QCoro::Task<Found<Movie>> indexed = fromIndex<Movie>(m_cells, searchkind::movies, query, homesearchresults::kTitleHits);
        Found<Movie> found = co_await std::move(indexed);
        if (!*alive || found.answer == Answer::superseded)
            co_return;
        failed = found.answer == Answer::failed;
        if (found.answer == Answer::noIndex) {
            const QList<Movie> all = co_await m_cells.readAsync(allMoviesProvider);
            if (!*alive)
                co_return;
            // The id is the base, plus the low 20 bits of the list's size shifted left by two,
            // plus a number for the kind. 5000 films give the base + 20000 + 1; series add 2 and
            // channels 3, so the kinds never share an id. The shifted size stays under 2^22, so
            // the sum fits an int.
            QCoro::Task<QList<SearchResult<Movie>>> filtering = fromMemory<Movie>(
                all, [](const Movie &m) { return titleForCatalogSearch(m.name); }, kMemoryCatalogBase + (int(all.size() & 0xFFFFF) << 2) + 1, query,
                homesearchresults::kTitleHits);
            found.results = co_await std::move(filtering);
        }
        if (!*alive)
            co_return;
        // Ranking comes before onePerTitle, which keeps the first entry of each title; the other
        // way round, the preferred languages could no longer choose among a title's sources.
        const auto ranked =
            prioritizeMovieSearchByPreferredLanguages(found.results, m_cells.read(catalogProfilePreferencesProvider).preferredLanguages);
        for (const Movie &movie : onePerTitle(ranked, [](const Movie &m) { return m.name; },
                                              [](const Movie &m) { return m.year.value_or(QString()); }))
            cards.append(homeMovieCard(movie));
    } catch (...) {
        fw::logCaught("tavoro.home.search", "searching films");
        failed = true;
    }
    // Reached after success and after an exception alike, so a failed search also lowers its
    // loading flag.
    if (*alive)
        finish(m_movieState, m_movies, std::move(cards), failed, generation);
}

// Runs the same steps as searchMovies, with its own flags and model, so one kind can fail while
// the other shows its cards.
QCoro::Task<> HomeSearchResults::searchSeries(QString query, int generation)
{
    auto alive = m_alive;
    QList<HomeCard> cards;
    bool failed = false;
    try {
        QCoro::Task<Found<Series>> indexed = fromIndex<Series>(m_cells, searchkind::series, query, homesearchresults::kTitleHits);
        Found<Series> found = co_await std::move(indexed);
        if (!*alive || found.answer == Answer::superseded)
            co_return;
        failed = found.answer == Answer::failed;
        if (found.answer == Answer::noIndex) {
            const QList<Series> all = co_await m_cells.readAsync(allSeriesProvider);
            if (!*alive)
                co_return;
            QCoro::Task<QList<SearchResult<Series>>> filtering = fromMemory<Series>(
                all, [](const Series &s) { return titleForCatalogSearch(s.name); }, kMemoryCatalogBase + (int(all.size() & 0xFFFFF) << 2) + 2, query,
                homesearchresults::kTitleHits);
            found.results = co_await std::move(filtering);
        }
        if (!*alive)
            co_return;
        const auto ranked = prioritizeSeriesSearchByPreferredLanguages(found.results,
                                                                       m_cells.read(catalogProfilePreferencesProvider).preferredLanguages);
        for (const Series &series : onePerTitle(ranked, [](const Series &s) { return s.name; },
                                                [](const Series &s) { return s.year.value_or(QString()); }))
            cards.append(homeSeriesCard(series));
    } catch (...) {
        fw::logCaught("tavoro.home.search", "searching series");
        failed = true;
    }
    if (*alive)
        finish(m_seriesState, m_series, std::move(cards), failed, generation);
}

QCoro::Task<> HomeSearchResults::searchLive(QString query, int generation)
{
    auto alive = m_alive;
    QList<HomeCard> cards;
    bool failed = false;
    try {
        QCoro::Task<Found<StreamItem>> indexed = fromIndex<StreamItem>(m_cells, searchkind::live, query, homesearchresults::kLiveHits);
        Found<StreamItem> found = co_await std::move(indexed);
        if (!*alive || found.answer == Answer::superseded)
            co_return;
        failed = found.answer == Answer::failed;
        if (found.answer == Answer::noIndex) {
            const QList<StreamItem> all = co_await m_cells.readAsync(allLiveStreamsProvider);
            if (!*alive)
                co_return;
            // Channels are matched on their plain name, without titleForCatalogSearch.
            QCoro::Task<QList<SearchResult<StreamItem>>> filtering = fromMemory<StreamItem>(
                all, [](const StreamItem &s) { return s.name; }, kMemoryCatalogBase + (int(all.size() & 0xFFFFF) << 2) + 3, query, homesearchresults::kLiveHits);
            found.results = co_await std::move(filtering);
        }
        // Hits keep the order of the search and are neither ranked by language nor merged by
        // title: each one becomes a card.
        for (const SearchResult<StreamItem> &r : found.results)
            cards.append(homeLiveCard(r.item));
    } catch (...) {
        fw::logCaught("tavoro.home.search", "searching channels");
        failed = true;
    }
    if (*alive)
        finish(m_liveState, m_live, std::move(cards), failed, generation);
}

} // namespace tavoro
