/*
 * Binds films to the library builds shared with shows. MovieLibraryTraits tells the templates
 * which cells to watch, what to call their jobs and how to read a film's fields; the build
 * functions only choose the template and return its task. The rows' in-memory state is reached
 * through the traits as well, and the invalidate functions must clear it together with the cell.
 */
#include "vod_library_cells.h"

#include "library_cell_builds.h"
#include "series_info_cells.h"

#include "core/catalog/movie_grouping.h"
#include "core/offline/offline_download_record.h"

namespace tavoro {

namespace {

// the films with a visible download of the active profile, by the stream id they were downloaded as
QString buildVodDownloadIdsKey(fw::Ref &ref)
{
    // The kind is checked first because an episode's record carries a stream id as well, which
    // could be mistaken for a film's. Status and path are passed on as they are, and
    // visibleDownloadIdsKey decides what is visible.
    QList<LibraryDownloadRecord> records;
    for (const OfflineDownloadRecord &record : ref.watch(libraryDownloadRecordsProvider))
        if (record.contentKind == downloadkind::vod)
            records.append({record.contentKind, record.streamId, record.status, record.localPath});
    return visibleDownloadIdsKey(records, downloadkind::vod);
}

// Declared ahead of the traits because downloadIdsKey() deduces its return type from it. The cell
// is private to the movie library's source, while its series counterpart is declared in a header.
const auto vodDownloadIdsKeyProvider = fw::Provider<QString>(&buildVodDownloadIdsKey, {.name = "vodDownloadIdsKeyProvider"});

// Must offer the same member names as SeriesLibraryTraits, since the templates are written against
// both; a difference between the kinds belongs in a member's body.
struct MovieLibraryTraits {
    using Record = Movie;
    static constexpr DiscoveryContentKind kind = DiscoveryContentKind::movie;
    // This and the other cell accessors return references to namespace-scope cells, so a build
    // watches the very cell that the screens use, not a copy.
    static const auto &selectedCategory() { return selectedVodCategoryProvider; }
    static const auto &screensList() { return vodMoviesCatalogProvider; }
    static const auto &rawList() { return vodMoviesCatalogRawProvider; }
    static const auto &canonicalList() { return vodMoviesCanonicalCatalogProvider; }
    static const auto &streams() { return vodStreamsProvider; }
    static const auto &sortMode() { return vodSortModeProvider; }
    static const auto &hiddenCategories() { return hiddenVodCategoryIdsProvider; }
    static const auto &categories() { return vodCategoriesProvider; }
    static const auto &downloadIdsKey() { return vodDownloadIdsKeyProvider; }
    static QString favoritePrefix() { return QStringLiteral("vod_"); }
    static const QString &catalogKind() { return catalogkind::movies; }
    static QString discoveryResultName() { return QStringLiteral("vod_discovery"); }
    static QString discoveryJobName() { return QStringLiteral("vod_discovery"); }
    static QString titleKeysJobName() { return QStringLiteral("movies_title_keys"); }
    static QString categoryJobName() { return QStringLiteral("canonical_movies_category"); }
    static QString browseJobName(bool newArrivals)
    {
        return newArrivals ? QStringLiteral("vod_new_browse") : QStringLiteral("vod_mustwatch_browse");
    }
    static const auto &discoveryRows() { return vodDiscoveryRowsProvider; }
    static QList<Movie> canonical(const QList<Movie> &items, const CatalogProfilePreferences &prefs)
    {
        return canonicalMovies(items, prefs);
    }
    static qint64 idOf(const Movie &m) { return m.streamId; }
    // in the order of the download list
    static QList<Movie> downloadedSlice(const QList<Movie> &raw, const QList<qint64> &ids)
    {
        // recordsForIds here, recordsWithIds for shows: the choice of helper decides whether the
        // downloads or the catalogue set the order, so the two are not interchangeable.
        return recordsForIds(raw, ids, &idOf);
    }
    // the field itself: a std::optional<QString> made from it would die before the caller reads it
    static const auto &categoryOf(const Movie &m) { return m.categoryId; }
    static std::optional<QString> addedOf(const Movie &m) { return m.added; }
    static QString titleOf(const Movie &m) { return m.name; }
    // Already a number, so it needs none of the text parsing that seriesSortRating does for shows.
    static std::optional<double> ratingOf(const Movie &m) { return m.rating; }
    static librarycells::DiscoveryState<Movie> &discoveryState()
    {
        // One object for the whole process, apart from the shows' state, so clearing the films'
        // rows leaves those of the shows in place.
        static librarycells::DiscoveryState<Movie> state;
        return state;
    }
};

} // namespace

QCoro::Task<QList<Movie>> buildVodStreams(fw::Ref &ref)
{
    // Returns the shared build's task without awaiting it, so there is no second coroutine around
    // it.
    return librarycells::buildStreams<MovieLibraryTraits>(ref);
}

QCoro::Task<OrderedList<Movie>> buildVodSortedStreams(fw::Ref &ref)
{
    return librarycells::buildSortedStreams<MovieLibraryTraits>(ref);
}

QCoro::Task<LibraryDiscoveryRows<Movie>> buildVodDiscoveryRows(fw::Ref &ref)
{
    return librarycells::buildDiscoveryRows<MovieLibraryTraits>(ref);
}

QCoro::Task<QList<Movie>> buildVodDiscoveryFavorites(fw::Ref &ref)
{
    return librarycells::buildDiscoveryFavorites<MovieLibraryTraits>(ref);
}

QCoro::Task<QList<Movie>> buildVodMustWatchBrowse(fw::Ref &ref)
{
    // false asks for the must-watch list; the new-arrivals build below differs only in passing
    // true.
    return librarycells::buildBrowseList<MovieLibraryTraits>(ref, false);
}

QCoro::Task<QList<Movie>> buildVodNewArrivalsBrowse(fw::Ref &ref)
{
    return librarycells::buildBrowseList<MovieLibraryTraits>(ref, true);
}

void invalidateVodDiscoveryDiskResult(fw::Ref &ref)
{
    // Memory goes first: were the cell invalidated alone, its rebuild could still find the old
    // rows here.
    MovieLibraryTraits::discoveryState().recent.clear();
    ref.invalidate(vodDiscoveryRowsProvider);
}

// For callers with a container instead of a Ref. It clears the same state, so either variant is
// enough.
void invalidateVodDiscoveryDiskResultForWidget(fw::ProviderContainer &container)
{
    MovieLibraryTraits::discoveryState().recent.clear();
    container.invalidate(vodDiscoveryRowsProvider);
}

QCoro::Task<qsizetype> buildVodTitleKeyWarmUp(fw::Ref &ref)
{
    return librarycells::buildTitleKeyWarmUp<MovieLibraryTraits>(ref);
}

} // namespace tavoro
