// Title match indexes over the profile's whole movie and series catalogues, for finding the
// catalogue entries of TMDB genre and trending lists. Built from the canonical files on a
// worker (hidden categories left out), else from the catalogue in memory; kept 300 s after the
// last viewer leaves.
#pragma once

#include "trending_match.h"

#include "core/catalog_state/catalog_list_cells.h"
#include "framework/cells.h"

#include <QHash>

#include <chrono>
#include <memory>

namespace tavoro {

template<typename Index, typename Record>
struct GenreBrowseIndex {
    std::shared_ptr<const Index> index;
    // The canonical file the index came from (records are read from it by id) ...
    std::optional<QString> catalogPath;
    // ... or the records by id when it came from memory.
    std::shared_ptr<const QHash<qint64, Record>> byId;
    bool operator==(const GenreBrowseIndex &other) const
    {
        return index == other.index && catalogPath == other.catalogPath && byId == other.byId;
    }
};
using GenreBrowseMovieIndex = GenreBrowseIndex<CatalogMovieTitleMatchIndex, Movie>;
using GenreBrowseShowIndex = GenreBrowseIndex<CatalogSeriesTitleMatchIndex, Series>;

inline constexpr std::chrono::seconds genreBrowseLinger{300};

// The canonical catalogues in memory, for the fallback when no canonical file can be read.
inline const auto genreBrowseMovieCatalogProvider = fw::FutureProvider<QList<Movie>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<Movie>> { co_return co_await ref.watchAsync(vodMoviesCanonicalCatalogProvider); },
    {.name = "genreBrowseMovieCatalogProvider"});
inline const auto genreBrowseSeriesCatalogProvider = fw::FutureProvider<QList<Series>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<Series>> { co_return co_await ref.watchAsync(vodSeriesCanonicalCatalogProvider); },
    {.name = "genreBrowseSeriesCatalogProvider"});

extern const fw::FutureProvider<std::optional<GenreBrowseMovieIndex>> genreBrowseMovieIndexProvider;
extern const fw::FutureProvider<std::optional<GenreBrowseShowIndex>> genreBrowseShowIndexProvider;

// Full records of index matches, in stub order; stubs that cannot be found are dropped.
QCoro::Task<QList<Movie>> hydrateGenreBrowseMovies(std::optional<GenreBrowseMovieIndex> index, QList<Movie> stubs);
QCoro::Task<QList<Series>> hydrateGenreBrowseShows(std::optional<GenreBrowseShowIndex> index, QList<Series> stubs);

// The search index files of the active profile and its hidden categories, with a signature
// that changes whenever any of them does.
struct HomeSearchConfig {
    QString signature;
    std::optional<QString> moviesIndexPath;
    std::optional<QString> seriesIndexPath;
    std::optional<QString> liveIndexPath;
    QStringList hiddenVodCategoryIds;
    QStringList hiddenSeriesCategoryIds;
    QStringList hiddenLiveCategoryIds;
    bool operator==(const HomeSearchConfig &) const = default;
};

extern const fw::Provider<std::optional<HomeSearchConfig>> homeSearchServiceConfigProvider;

// After a refresh changed the catalogue files: the search worker reads its configuration again.
void invalidateHomeSearchIndex(fw::Ref &ref);
void invalidateHomeSearchIndexForWidget(fw::ProviderContainer &container);

} // namespace tavoro
