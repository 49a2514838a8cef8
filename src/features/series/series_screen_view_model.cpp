#include "series_screen_view_model.h"

#include "series_tile_source.h"

#include "core/catalog_state/category_item_counts.h"
#include "core/home/home_catalog_cells.h"
#include "core/home/home_trending.h"
#include "core/library/series_library_cells.h"
#include "core/models/display_labels.h"
#include "shared/library/library_kind_of.h"

namespace tavoro {

namespace {

struct SeriesScreenTraits {
    using Record = Series;
    using Tiles = SeriesTileSource;
    // catalogue ids of this screen's searches on the shared worker
    static constexpr int searchCatalogBase = 0x53000000;
    static LibraryKindCells cells()
    {
        return {DiscoveryContentKind::series,          selectedSeriesCategoryProvider,  seriesCategoriesProvider,
                hiddenSeriesCategoryIdsProvider,       recentSeriesCategoryIdsProvider, seriesSortModeProvider,
                seriesDiscoverySectionLayoutProvider,  homeHasSeriesProvider,
                QStringLiteral("series"), seriesTitleKeyWarmUpProvider};
    }
    static QVariantMap look()
    {
        return {{QStringLiteral("prefix"), QStringLiteral("series")},
                {QStringLiteral("titleKey"), QStringLiteral("seriesTitle")},
                {QStringLiteral("emptyKey"), QStringLiteral("noSeriesFound")},
                {QStringLiteral("failedKey"), QStringLiteral("seriesCatalogLoadFailed")},
                {QStringLiteral("failedMessageKey"), QStringLiteral("seriesCatalogLoadFailedMessage")},
                {QStringLiteral("trendingKey"), QStringLiteral("trendingSeries")},
                {QStringLiteral("sortKind"), QStringLiteral("series")},
                {QStringLiteral("cardKind"), QStringLiteral("series")},
                {QStringLiteral("tileAspect"), 0.52},
                {QStringLiteral("settleMs"), 0}};
    }
    static const auto &list() { return seriesListProvider; }
    static const auto &sortedList() { return seriesSortedListProvider; }
    static auto genreList(int genreId) { return tmdbGenreShowsProvider(genreId); }
    static const auto &trendingBrowse() { return trendingShowsBrowseProvider; }
    static auto recommendedBrowse(qint64 seed) { return recommendedShowsBrowseProvider(seed); }
    static const QList<MatchedRecommendedShow> &recommendedMatches(const BecauseYouWatchedRow &row) { return row.shows; }
    static const auto &discoveryRows() { return seriesDiscoveryRowsProvider; }
    static const auto &favorites() { return seriesDiscoveryFavoritesProvider; }
    static const auto &mustWatchBrowse() { return seriesMustWatchBrowseProvider; }
    static const auto &newArrivalsBrowse() { return seriesNewArrivalsBrowseProvider; }
    static const auto &matchedTrending() { return matchedTrendingShowsProvider; }
    static qint64 idOf(const Series &s) { return s.seriesId; }
    static std::optional<qint64> tmdbIdOf(const Series &s) { return s.tmdbId; }
    static QString searchText(const Series &s) { return titleForCatalogSearch(s.name); }
    static const QString &searchKind() { return searchkind::series; }
    static QList<SearchResult<Series>> inPreferredLanguages(const QList<SearchResult<Series>> &hits,
                                                            const QStringList &preferred)
    {
        return prioritizeSeriesSearchByPreferredLanguages(hits, preferred);
    }
    static QList<Series> oneCardEach(const QList<Series> &series, const EnrichmentService *service,
                                     const CatalogProfilePreferences &prefs)
    {
        return oneCardPerSeries(series, service, prefs);
    }
    static LibraryTile trendingTile(const MatchedTrendingShow &match)
    {
        return {match.iptv.seriesId, match.tmdb.name, match.tmdb.posterUrl(),
                mediaCardSubtitle(match.tmdb.voteAverage, mediaCardYear({match.tmdb.firstAirDate}))};
    }
    static LibraryTile recommendedTile(const MatchedRecommendedShow &match)
    {
        return {match.iptv.seriesId, match.tmdb.name, match.tmdb.posterUrl(),
                mediaCardSubtitle(match.tmdb.voteAverage, mediaCardYear({match.tmdb.firstAirDate}))};
    }
};

} // namespace

SeriesScreenViewModel::SeriesScreenViewModel(QObject *parent)
    : LibraryScreenViewModel(std::make_unique<LibraryKindOf<SeriesScreenTraits>>(), parent) {}

SeriesScreenViewModel::SeriesScreenViewModel(fw::ProviderContainer &cells, QObject *parent) : SeriesScreenViewModel(parent)
{
    takeContainer(cells);
}

} // namespace tavoro
