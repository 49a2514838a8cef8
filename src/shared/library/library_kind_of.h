// LibraryKind written once for any kind: a kind supplies a traits struct (MovieScreenTraits in
// features/vod, SeriesScreenTraits in features/series) with its record, tile source, cells and
// the few accessors below. Included only by the .cpp that builds a kind.
#pragma once

#include "library_kind.h"
#include "library_record_tiles.h"
#include "library_tile_model.h"

#include "core/discovery/discovery_must_watch.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_browse.h"
#include "core/discovery/genre_browse_index.h"
#include "core/home/home_search_cells.h"
#include "core/library/discovery_result_file.h"
#include "core/library/library_official_cache.h"
#include "core/models/preferred_language_ranking.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/search/home_search_service.h"
#include "core/search/resident_search_catalog.h"
#include "core/models/fuzzy_search.h"
#include "core/search/catalog_search_worker.h"
#include "framework/caught.h"

namespace tavoro {

namespace librarykind {
inline constexpr int searchLimit = 600;
// Compared with >=: 1,999 titles are matched on the spot, 2,000 go to the worker.
inline constexpr qsizetype searchOnWorkerFrom = 2000;
inline constexpr int favoritesShown = 15;
inline constexpr int mustWatchShown = 30;
inline constexpr int trendingShown = 18;
inline constexpr int becauseYouWatchedRails = 2;
inline constexpr int becauseYouWatchedShown = 18;
} // namespace librarykind

// List bodies are cells whose listener hands each new value to the sink; a search is a coroutine
// that may answer later. Two members guard that later answer: m_searchGeneration tells whether the
// search is still the newest, and m_alive, of which the coroutine holds its own copy, whether the
// object still exists. rails() needs neither, as it reads the cells and returns its result at
// once.
template<typename Traits>
class LibraryKindOf : public LibraryKind {
public:
    using Record = typename Traits::Record;
    using Tiles = typename Traits::Tiles;

    const LibraryKindCells &cells() const override { return m_cells; }
    QVariantMap look() const override { return Traits::look(); }

    // The returned subscriptions keep the listeners going, so the caller holds them as long as the
    // body is shown. A search through the index returns an empty vector and reports through the
    // sink alone, as its coroutine listens to no cell.
    std::vector<fw::Subscription> follow(fw::ProviderContainer &cells, const QString &body, const ListArgs &args,
                                         Sink sink) override
    {
        const int genreId = args.genreId;
        const QString query = args.query;
        const bool officialTitles = args.officialTitles;
        // a search still running for the body shown before answers into nothing
        ++m_searchGeneration;
        std::vector<fw::Subscription> out;
        // The listeners outlive this call and hold the container as a pointer, so the container
        // has to outlive the subscriptions.
        fw::ProviderContainer *container = &cells;
        const auto failedOrLoading = [](const auto &value, const Sink &to) {
            to({.state = value.hasError() ? QStringLiteral("failed") : QStringLiteral("loading")});
        };
        const auto ready = [container](OrderedList<Record> list, bool official) {
            return ListUpdate{.state = QStringLiteral("ready"), .tiles = std::make_shared<Tiles>(std::move(list), *container, official)};
        };
        // The empty list passed here is a placeholder: if the index fails, search() reads
        // Traits::sortedList() itself.
        if (body == u"search" && indexedSearch(cells)) {
            // the whole library through the search index, without loading it here
            search(cells, {}, query, ++m_searchGeneration, sink);
        } else if (body == u"search" || body == u"catalog") {
            const bool searched = body == u"search";
            // The value is tried before the error, so a list at hand is shown whatever else the
            // cell reports. For a search, each new list starts a new generation, and an answer
            // still under way for the previous list is dropped.
            out.push_back(cells.listen(
                Traits::sortedList(),
                [this, searched, query, officialTitles, sink, ready, failedOrLoading, container](const fw::AsyncValue<OrderedList<Record>> &value) {
                    if (const OrderedList<Record> *list = value.valueOrNull()) {
                        if (searched)
                            search(*container, *list, query, ++m_searchGeneration, sink);
                        else
                            sink(ready(*list, officialTitles));
                    } else {
                        failedOrLoading(value, sink);
                    }
                },
                true));
        } else if (body == u"genre") {
            // Nothing is sent while the genre loads: rebindGrid() has set the loading state before
            // it calls follow(). The same holds for trending.
            out.push_back(cells.listen(
                Traits::genreList(genreId),
                [sink, ready](const fw::AsyncValue<QList<Record>> &value) {
                    if (const QList<Record> *list = value.valueOrNull()) {
                        ListUpdate update = ready(*list, true);
                        update.growing = true;
                        sink(update);
                    } else if (value.hasError()) {
                        sink({.state = QStringLiteral("failed")});
                    }
                },
                true));
        } else if (body == u"trending") {
            // One handler serves both cells. The paging flags come from the state itself, so the
            // course of a page load reaches the view through this listener and not through
            // loadMoreTrending().
            const auto paged = [sink, ready](const fw::AsyncValue<TrendingBrowseState<Record>> &value) {
                if (const TrendingBrowseState<Record> *state = value.valueOrNull()) {
                    ListUpdate update = ready(state->items, true);
                    update.hasMore = state->hasMore;
                    update.loadingMore = state->isLoadingMore;
                    sink(update);
                } else if (value.hasError()) {
                    sink({.state = QStringLiteral("failed")});
                }
            };
            if (args.seedTmdbId > 0)
                out.push_back(cells.listen(Traits::recommendedBrowse(args.seedTmdbId), paged, true));
            else
                out.push_back(cells.listen(Traits::trendingBrowse(), paged, true));
        } else if (body == u"newArrivals" || body == u"mustWatch") {
            out.push_back(cells.listen(
                body == u"newArrivals" ? Traits::newArrivalsBrowse() : Traits::mustWatchBrowse(),
                [sink, ready, failedOrLoading](const fw::AsyncValue<QList<Record>> &value) {
                    if (const QList<Record> *list = value.valueOrNull())
                        sink(ready(*list, true));
                    else
                        failedOrLoading(value, sink);
                },
                true));
        }
        return out;
    }

    // Starts a coroutine and drops its task; the new page comes back through the listener set up
    // in follow(). The lambda captures nothing, because captures die with the temporary lambda at
    // the end of the statement, while parameters are kept in the coroutine's frame.
    void loadMoreTrending(fw::ProviderContainer &cells, qint64 seedTmdbId) override
    {
        // the notifier ignores a request while a page loads or when none is left
        [](fw::ProviderContainer *cells, qint64 seed) -> QCoro::Task<> {
            try {
                if (seed > 0)
                    co_await cells->read(Traits::recommendedBrowse(seed).notifier()).loadMore();
                else
                    co_await cells->read(Traits::trendingBrowse().notifier()).loadMore();
            } catch (const std::exception &) {
                fw::logCaught("tavoro.library", "loading more trending titles");
            }
        }(&cells, seedTmdbId);
    }

    // Uses the same body names as follow(), so a body added there needs a branch here. The last
    // branch serves the catalogue and the search: it invalidates Traits::list(), where follow()
    // listens to Traits::sortedList().
    void invalidateList(fw::ProviderContainer &cells, const QString &body, int genreId, qint64 seedTmdbId) override
    {
        if (body == u"newArrivals")
            cells.invalidate(Traits::newArrivalsBrowse());
        else if (body == u"mustWatch")
            cells.invalidate(Traits::mustWatchBrowse());
        else if (body == u"genre")
            cells.invalidate(Traits::genreList(genreId));
        else if (body == u"trending" && seedTmdbId > 0)
            cells.invalidate(Traits::recommendedBrowse(seedTmdbId));
        else if (body == u"trending")
            cells.invalidate(Traits::trendingBrowse());
        else
            cells.invalidate(Traits::list());
    }

    // Listens to the five cells that rails() reads and passes on no value: the callback just says
    // that the rails have to be built again. A cell newly read in rails() must be added here, or
    // its changes would not show.
    std::vector<fw::Subscription> listenRails(fw::ProviderContainer &cells, std::function<void()> changed) override
    {
        const auto on = [changed](const auto &) { changed(); };
        std::vector<fw::Subscription> out;
        out.push_back(cells.listen(Traits::discoveryRows(), on));
        out.push_back(cells.listen(Traits::favorites(), on));
        out.push_back(cells.listen(m_cells.sectionLayout, on));
        out.push_back(cells.listen(Traits::matchedTrending(), on));
        out.push_back(cells.listen(homeBecauseYouWatchedProvider, on));
        return out;
    }

    QList<DiscoveryRail> rails(fw::ProviderContainer &cells, LibraryRailTiles &pool) override;

private:
    void search(fw::ProviderContainer &cells, OrderedList<Record> list, QString query, int generation, Sink sink);
    // The index to search the whole library with, when it serves this search.
    std::optional<SearchIndexConfig> indexedSearch(fw::ProviderContainer &cells) const;

    LibraryKindCells m_cells{Traits::cells()};
    int m_searchGeneration{0};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};

public:
    ~LibraryKindOf() override { *m_alive = false; }
};

// Asked twice: follow() uses it to choose the way to search, and search() to get the configuration
// for the query. Empty means the list itself has to be matched.
template<typename Traits>
std::optional<SearchIndexConfig> LibraryKindOf<Traits>::indexedSearch(fw::ProviderContainer &cells) const
{
    // a chosen category or raw sources are searched in the list itself
    if (cells.read(m_cells.selected) || cells.read(catalogProfilePreferencesProvider).showRawIptvSources)
        return std::nullopt;
    const std::optional<HomeSearchConfig> config = cells.read(homeSearchServiceConfigProvider);
    if (!config)
        return std::nullopt;
    return toSearchIndexConfig(*config);
}

// Matches of the query, at most 600: from the search index when there is one and it answers,
// else by fuzzy matching of the list (on the search worker from 2,000 titles); then the
// viewer's languages first and one card per film or show.
template<typename Traits>
void LibraryKindOf<Traits>::search(fw::ProviderContainer &cells, OrderedList<Record> list, QString query, int generation, Sink sink)
{
    // Sent before any work starts, also when a short list is then matched at once, so the sink
    // sees loading ahead of ready or failed.
    sink({.state = QStringLiteral("loading")});
    // State travels as parameters for the same reason as in loadMoreTrending(). self is a bare
    // pointer, so after a wait *alive has to be true before self is read.
    [](LibraryKindOf *self, std::shared_ptr<bool> alive, fw::ProviderContainer *cells, OrderedList<Record> list, QString query,
       int generation, Sink sink) -> QCoro::Task<> {
        QList<SearchResult<Record>> matches;
        bool answered = false;
        // Whether several entries of one title are reduced to one card at the end.
        bool merged = true;
        try {
            if (const std::optional<SearchIndexConfig> config = self->indexedSearch(*cells)) {
                try {
                    QCoro::Task<QList<HomeSearchHit>> asking = HomeSearchService::instance()->query(
                        *config, Traits::searchKind(), query.trimmed(), librarykind::searchLimit,
                        QStringLiteral("library-") + Traits::searchKind());
                    for (const HomeSearchHit &hit : co_await std::move(asking))
                        matches.append({Record::fromJson(hit.record), hit.score});
                    answered = true;
                } catch (const HomeSearchError &e) {
                    // A superseded query ends without a word to the sink and without falling back
                    // to the list, which would be work for an outdated answer.
                    if (e.kind() == HomeSearchError::Kind::superseded)
                        co_return;
                    // Other index errors do not end the search: answered stays false and the list
                    // is matched in its place.
                    fw::logCaught("tavoro.library", "searching the index");
                }
                // The order of the test matters: *alive is read first, since self may already be
                // destroyed and must not be touched for its generation.
                if (!*alive || generation != self->m_searchGeneration)
                    co_return;
                // follow() passes an empty list on the index path, so the real one is loaded here.
                // From here to the next check nothing touches self.
                if (!answered)
                    list = co_await cells->readAsync(Traits::sortedList());
            }
            if (!answered && list.size() >= librarykind::searchOnWorkerFrom) {
                static int lists = 0;
                // The ids go round within four values per kind: base+1, base+2, base+3, base+0,
                // then base+1 again. Consecutive searches thus carry different ids, and the bases
                // of two kinds have to lie at least four apart to keep their ids distinct.
                const int catalogId = Traits::searchCatalogBase + (++lists % 4);
                CatalogSearchWorker::TextAt textAt = [list](qsizetype i) { return Traits::searchText(list.at(i)); };
                // a named task: g++ 12 may destroy temporaries of a co_await operand twice
                QCoro::Task<std::vector<FuzzyScanHit>> filtering = CatalogSearchWorker::instance().filterTexts(
                    catalogId, list.size(), std::move(textAt), librarykind::searchLimit, query);
                const std::vector<FuzzyScanHit> hits = co_await std::move(filtering);
                for (const FuzzyScanHit &hit : hits)
                    if (hit.index >= 0 && hit.index < list.size())
                        matches.append({list[hit.index], hit.score});
            } else if (!answered) {
                // a short list is matched at once and keeps every source of a film
                matches = fuzzyFilter<Record>(query, list.toList(), &Traits::searchText, librarykind::searchLimit);
                merged = false;
            }
        } catch (...) {
            fw::logCaught("tavoro.library", "searching the catalogue");
            // The failure of an outdated search is logged and goes no further; sent on, it would
            // replace what the newer search shows.
            if (*alive && generation == self->m_searchGeneration)
                sink({.state = QStringLiteral("failed")});
            co_return;
        }
        // Last check: nothing below waits, so the result cannot become outdated before it reaches
        // the sink.
        if (!*alive || generation != self->m_searchGeneration)
            co_return;
        const CatalogProfilePreferences prefs = cells->read(catalogProfilePreferencesProvider);
        QList<Record> ordered;
        ordered.reserve(matches.size());
        for (const SearchResult<Record> &hit : Traits::inPreferredLanguages(matches, prefs.preferredLanguages))
            ordered.append(hit.item);
        if (merged) {
            // Held as a shared pointer for the length of the call, as oneCardEach() gets a bare
            // one. It is null when the service could not be read.
            const std::shared_ptr<const EnrichmentService> enrichment = libraryEnrichmentService(*cells);
            ordered = Traits::oneCardEach(ordered, enrichment.get(), prefs);
        }
        sink({.state = QStringLiteral("ready"), .tiles = std::make_shared<Tiles>(std::move(ordered), *cells, false)});
    }(this, m_alive, &cells, std::move(list), std::move(query), generation, std::move(sink));
}

// Works in two steps: it gathers what the visible rails will show, then walks the sections in the
// layout's order and appends their rails. Models are taken from the pool in that order, so the
// caller must restart the pool before each build. A section skipped as empty takes no model, and
// the rails after it move up to earlier ones.
template<typename Traits>
QList<DiscoveryRail> LibraryKindOf<Traits>::rails(fw::ProviderContainer &cells, LibraryRailTiles &pool)
{
    const auto &rowsValue = cells.read(Traits::discoveryRows());
    const LibraryDiscoveryRows<Record> *rows = rowsValue.valueOrNull();
    // a recomputation keeps the rows shown; only the first one shows the loading bar
    const bool rowsLoading = !rows && !rowsValue.hasError();
    const QList<Record> favorites = cells.read(Traits::favorites()).valueOr({});
    const SectionLayout<CatalogDiscoverySection> layout = cells.read(m_cells.sectionLayout);

    // Replaces the model's tiles when its records differ and otherwise leaves them, which is what
    // keeps a rail in place through a rebuild. A model without record tiles gives a null cast and
    // is filled.
    const auto tilesFor = [&cells, &pool](const QList<Record> &records) {
        LibraryTileModel *model = pool.next();
        const auto *current = dynamic_cast<const LibraryRecordTiles<Record> *>(model->source().get());
        if (!current || current->records() != records) {
            auto tiles = std::make_shared<Tiles>(records, cells, true);
            tiles->setBorrowsPosters(true);
            model->setSource(std::move(tiles));
        }
        return model;
    };

    const QList<CatalogDiscoverySection> visible = layout.visible();
    const auto matchedTrending = cells.read(Traits::matchedTrending()).valueOr({});
    // the first rows of recommendations that hold titles of this kind
    QList<BecauseYouWatchedRow> watchedRows;
    for (const BecauseYouWatchedRow &row : cells.read(homeBecauseYouWatchedProvider).valueOr({}))
        if (!Traits::recommendedMatches(row).isEmpty() && watchedRows.size() < librarykind::becauseYouWatchedRails)
            watchedRows.append(row);

    // what other visible rails show, which the must-watch rail leaves out
    QList<Record> elsewhere;
    // The caps have to match those of the rails below: of 25 trending matches the rail shows 18,
    // and the 19th may still appear in must-watch.
    if (visible.contains(CatalogDiscoverySection::trending))
        for (qsizetype i = 0; i < matchedTrending.size() && i < librarykind::trendingShown; ++i)
            elsewhere.append(matchedTrending[i].iptv);
    if (visible.contains(CatalogDiscoverySection::favorites))
        elsewhere += favorites;
    if (visible.contains(CatalogDiscoverySection::becauseYouWatched))
        for (const BecauseYouWatchedRow &row : watchedRows) {
            const auto matches = Traits::recommendedMatches(row);
            for (qsizetype i = 0; i < matches.size() && i < librarykind::becauseYouWatchedShown; ++i)
                elsewhere.append(matches[i].iptv);
        }

    QList<DiscoveryRail> out;
    // A break leaves the switch and not the loop, so a section with nothing to show adds no rail
    // and the next one follows.
    for (const CatalogDiscoverySection section : visible) {
        switch (section) {
        case CatalogDiscoverySection::genres:
            out.append({.key = QStringLiteral("genres"), .title = QStringLiteral("browseByGenre")});
            break;
        case CatalogDiscoverySection::trending: {
            const auto &matches = matchedTrending;
            if (matches.isEmpty())
                break;
            QList<Record> records;
            QList<LibraryTile> provided;
            // Both lists are filled in step, as row i of the tiles handed in belongs to record i.
            for (qsizetype i = 0; i < matches.size() && i < librarykind::trendingShown; ++i) {
                records.append(matches[i].iptv);
                provided.append(Traits::trendingTile(matches[i]));
            }
            // Filled anew on each build, unlike in tilesFor(): that compares records alone and
            // would miss a change in the tiles handed in.
            LibraryTileModel *model = pool.next();
            auto tiles = std::make_shared<Tiles>(records, provided, cells);
            tiles->setBorrowsPosters(true);
            model->setSource(std::move(tiles));
            out.append({.key = QStringLiteral("trending"), .title = Traits::look().value(QStringLiteral("trendingKey")).toString(),
                        .tiles = model, .closing = QStringLiteral("trending")});
            break;
        }
        case CatalogDiscoverySection::mustWatch: {
            QList<Record> shown;
            if (rows) {
                // Titles shown elsewhere go first and the cut comes after, so the rail fills up
                // from further down: of 40 titles with 6 shown elsewhere 34 remain, and 30 are
                // shown.
                shown = discoveryMustWatchShown<Record>(rows->mustWatch, elsewhere, &Traits::idOf, &Traits::tmdbIdOf);
                if (shown.size() > librarykind::mustWatchShown)
                    shown.resize(librarykind::mustWatchShown);
            }
            // While the rows load, a rail without tiles holds the place. If they failed, shown
            // stays empty and the rail is left out.
            if (rowsLoading)
                out.append({.key = QStringLiteral("mustWatch"), .title = QStringLiteral("mustWatch"), .loading = true});
            else if (!shown.isEmpty())
                out.append({.key = QStringLiteral("mustWatch"), .title = QStringLiteral("mustWatch"), .tiles = tilesFor(shown),
                            .closing = QStringLiteral("list")});
            break;
        }
        case CatalogDiscoverySection::favorites: {
            QList<Record> kept = favorites;
            // Has to be read before the cut: 15 favorites are shown whole, 16 become 15 with
            // truncated set. An empty list still gets its rail, unlike trending or new arrivals.
            const bool truncated = kept.size() > librarykind::favoritesShown;
            if (truncated)
                kept.resize(librarykind::favoritesShown);
            out.append({.key = QStringLiteral("favorites"), .title = QStringLiteral("favorites"), .tiles = tilesFor(kept),
                        .closing = QStringLiteral("favorites"), .truncated = truncated});
            break;
        }
        case CatalogDiscoverySection::newArrivals:
            if (rows && !rows->newArrivals.isEmpty())
                out.append({.key = QStringLiteral("newArrivals"), .title = QStringLiteral("newArrivals"),
                            .tiles = tilesFor(rows->newArrivals), .closing = QStringLiteral("list")});
            break;
        case CatalogDiscoverySection::popularGenres:
            // One placeholder stands for the whole group, as the number of genre rails is not
            // known until the rows are there.
            if (rowsLoading) {
                out.append({.key = QStringLiteral("popularGenre"), .title = QString(), .loading = true});
                break;
            }
            if (!rows)
                break;
            for (const LibraryGenreRail<Record> &rail : rows->rails) {
                DiscoveryRail shown{.key = QStringLiteral("popularGenre"), .title = QStringLiteral("popularGenre"),
                                    .genre = rail.genre, .tiles = tilesFor(rail.items)};
                // Opening the full list takes both steps: the rail's genre must map to a family,
                // and the family to a browse genre of this kind. If either fails, closing and
                // genreId keep their defaults.
                if (const auto family = discoveryGenreFamilyKey(rail.genre))
                    if (const auto genre = tmdbBrowseGenreIdForFamily(*family, m_cells.kind)) {
                        shown.closing = QStringLiteral("genre");
                        shown.genreId = *genre;
                    }
                out.append(shown);
            }
            break;
        case CatalogDiscoverySection::becauseYouWatched:
            for (const BecauseYouWatchedRow &row : watchedRows) {
                // Needs no check for an empty list, because watchedRows takes in just the rows
                // that have matches.
                const auto matches = Traits::recommendedMatches(row);
                QList<Record> records;
                QList<LibraryTile> provided;
                for (qsizetype i = 0; i < matches.size() && i < librarykind::becauseYouWatchedShown; ++i) {
                    records.append(matches[i].iptv);
                    provided.append(Traits::recommendedTile(matches[i]));
                }
                LibraryTileModel *model = pool.next();
                auto tiles = std::make_shared<Tiles>(records, provided, cells);
                tiles->setBorrowsPosters(true);
                model->setSource(std::move(tiles));
                // Here the genre field carries the watched title.
                DiscoveryRail rail{.key = QStringLiteral("becauseYouWatched"), .title = QStringLiteral("becauseYouWatched"),
                                   .genre = row.watchedTitle, .tiles = model};
                // without a seed there is no list of recommendations to open
                if (row.seedTmdbId && *row.seedTmdbId > 0) {
                    rail.closing = QStringLiteral("recommendations");
                    rail.seedTmdbId = *row.seedTmdbId;
                }
                out.append(rail);
            }
            break;
        case CatalogDiscoverySection::continueWatching:
            // its place only: the screen's view model fills it from the history, or drops it
            out.append({.key = QStringLiteral("continueWatching"), .title = QStringLiteral("continueWatching")});
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace tavoro
