/*
 * Fits the shared library screen to films. MovieScreenTraits names the providers, interface keys
 * and conversions for films, and LibraryKindOf is instantiated with it to form the object that the
 * base view model is built on. The view model adds no behaviour of its own, so film-specific
 * changes belong in the traits.
 */
#include "vod_screen_view_model.h"

#include "movie_tile_source.h"

#include "core/catalog_state/category_item_counts.h"
#include "core/home/home_catalog_cells.h"
#include "core/home/home_trending.h"
#include "core/models/display_labels.h"
#include "shared/library/library_kind_of.h"

namespace tavoro {

namespace {

// Holds no state: its members are types, a constant and static functions, so it is used as a
// template argument and not as an object.
struct MovieScreenTraits {
    using Record = Movie;
    using Tiles = MovieTileSource;
    // catalogue ids of this screen's searches on the shared worker
    static constexpr int searchCatalogBase = 0x56000000;
    // The entries are matched by position, so their order has to follow the declaration of
    // LibraryKindCells.
    static LibraryKindCells cells()
    {
        return {DiscoveryContentKind::movie,         selectedVodCategoryProvider,  vodCategoriesProvider,
                hiddenVodCategoryIdsProvider,        recentVodCategoryIdsProvider, vodSortModeProvider,
                movieDiscoverySectionLayoutProvider,  homeHasMoviesProvider,
                QStringLiteral("movies"), vodTitleKeyWarmUpProvider};
    }
    static QVariantMap look()
    {
        return {{QStringLiteral("prefix"), QStringLiteral("vod")},
                {QStringLiteral("titleKey"), QStringLiteral("moviesTitle")},
                {QStringLiteral("emptyKey"), QStringLiteral("noMoviesFound")},
                {QStringLiteral("failedKey"), QStringLiteral("moviesCatalogLoadFailed")},
                {QStringLiteral("failedMessageKey"), QStringLiteral("moviesCatalogLoadFailedMessage")},
                {QStringLiteral("trendingKey"), QStringLiteral("trendingMovies")},
                {QStringLiteral("sortKind"), QStringLiteral("vod")},
                {QStringLiteral("cardKind"), QStringLiteral("movie")},
                {QStringLiteral("tileAspect"), 0.56},
                {QStringLiteral("settleMs"), 180}};
    }
    // Fixed providers are returned by reference to the shared objects, while genreList and
    // recommendedBrowse return by value because their provider is made for the id passed in.
    static const auto &list() { return vodStreamsProvider; }
    static const auto &sortedList() { return vodSortedStreamsProvider; }
    static auto genreList(int genreId) { return tmdbGenreMoviesProvider(genreId); }
    static const auto &trendingBrowse() { return trendingMoviesBrowseProvider; }
    static auto recommendedBrowse(qint64 seed) { return recommendedMoviesBrowseProvider(seed); }
    // The reference points into row, so it is valid only as long as that row is.
    static const QList<MatchedRecommendedMovie> &recommendedMatches(const BecauseYouWatchedRow &row) { return row.movies; }
    static const auto &discoveryRows() { return vodDiscoveryRowsProvider; }
    static const auto &favorites() { return vodDiscoveryFavoritesProvider; }
    static const auto &mustWatchBrowse() { return vodMustWatchBrowseProvider; }
    static const auto &newArrivalsBrowse() { return vodNewArrivalsBrowseProvider; }
    static const auto &matchedTrending() { return matchedTrendingMoviesProvider; }
    // The provider's stream id identifies a film here, the same id that the trending and
    // recommended tiles carry.
    static qint64 idOf(const Movie &m) { return m.streamId; }
    static std::optional<qint64> tmdbIdOf(const Movie &m) { return m.tmdbId; }
    // Searches run over a title prepared by titleForCatalogSearch, not over the raw provider name.
    static QString searchText(const Movie &m) { return titleForCatalogSearch(m.name); }
    static const QString &searchKind() { return searchkind::movies; }
    static QList<SearchResult<Movie>> inPreferredLanguages(const QList<SearchResult<Movie>> &hits, const QStringList &preferred)
    {
        return prioritizeMovieSearchByPreferredLanguages(hits, preferred);
    }
    static QList<Movie> oneCardEach(const QList<Movie> &movies, const EnrichmentService *service,
                                    const CatalogProfilePreferences &prefs)
    {
        return oneCardPerMovie(movies, service, prefs);
    }
    // Joins both sides of a match: the id comes from the provider's film, so the tile still refers
    // to a catalogue entry, while title, poster, rating and year come from TMDB.
    static LibraryTile trendingTile(const MatchedTrendingMovie &match)
    {
        return {match.iptv.streamId, match.tmdb.title, match.tmdb.posterUrl(),
                mediaCardSubtitle(match.tmdb.voteAverage, mediaCardYear({match.tmdb.releaseDate}))};
    }
    // Same mapping as trendingTile, for the separate match type that recommendations use.
    static LibraryTile recommendedTile(const MatchedRecommendedMovie &match)
    {
        return {match.iptv.streamId, match.tmdb.title, match.tmdb.posterUrl(),
                mediaCardSubtitle(match.tmdb.voteAverage, mediaCardYear({match.tmdb.releaseDate}))};
    }
};

} // namespace

// Ownership of the kind object passes to the base class. No container is set here, which lets QML
// create the view model with no arguments.
VodScreenViewModel::VodScreenViewModel(QObject *parent)
    : LibraryScreenViewModel(std::make_unique<LibraryKindOf<MovieScreenTraits>>(), parent) {}

// Delegates first, so the base class already has its film kind when takeContainer runs.
VodScreenViewModel::VodScreenViewModel(fw::ProviderContainer &cells, QObject *parent) : VodScreenViewModel(parent)
{
    takeContainer(cells);
}

} // namespace tavoro
