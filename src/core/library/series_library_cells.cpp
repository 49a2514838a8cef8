/*
 * Binds shows to the library builds that films also use. SeriesLibraryTraits supplies the cells,
 * job names and field accessors, and the build functions pass it on as a template argument and
 * return the resulting task. The rows' in-memory state sits behind the traits too, where the two
 * invalidate functions clear it. Only the rating sort key and the list of downloaded episodes are
 * worked out here.
 */
#include "series_library_cells.h"

#include "library_cell_builds.h"
#include "series_info_cells.h"

#include "core/catalog/series_grouping.h"
#include "core/offline/offline_download_record.h"

namespace tavoro {

namespace {

// Handed to the same templates as MovieLibraryTraits, so a member that those templates come to
// need must be added to both structs under the same name.
struct SeriesLibraryTraits {
    using Record = Series;
    static constexpr DiscoveryContentKind kind = DiscoveryContentKind::series;
    static const auto &selectedCategory() { return selectedSeriesCategoryProvider; }
    static const auto &screensList() { return vodSeriesCatalogProvider; }
    static const auto &rawList() { return vodSeriesCatalogRawProvider; }
    static const auto &canonicalList() { return vodSeriesCanonicalCatalogProvider; }
    static const auto &streams() { return seriesListProvider; }
    static const auto &sortMode() { return seriesSortModeProvider; }
    static const auto &hiddenCategories() { return hiddenSeriesCategoryIdsProvider; }
    static const auto &categories() { return seriesCategoriesProvider; }
    static const auto &downloadIdsKey() { return seriesDownloadIdsKeyProvider; }
    static QString favoritePrefix() { return QStringLiteral("series_"); }
    static const QString &catalogKind() { return catalogkind::series; }
    static QString discoveryResultName() { return QStringLiteral("series_discovery"); }
    static QString discoveryJobName() { return QStringLiteral("series_discovery"); }
    static QString titleKeysJobName() { return QStringLiteral("series_title_keys"); }
    static QString categoryJobName() { return QStringLiteral("canonical_series_category"); }
    static QString browseJobName(bool newArrivals)
    {
        return newArrivals ? QStringLiteral("series_new_browse") : QStringLiteral("series_mustwatch_browse");
    }
    static const auto &discoveryRows() { return seriesDiscoveryRowsProvider; }
    static QList<Series> canonical(const QList<Series> &items, const CatalogProfilePreferences &prefs)
    {
        return canonicalSeries(items, prefs);
    }
    static qint64 idOf(const Series &s) { return s.seriesId; }
    // shows keep the catalogue's order, whatever the order of their downloads
    static QList<Series> downloadedSlice(const QList<Series> &raw, const QList<qint64> &ids)
    {
        return recordsWithIds(raw, ids, &idOf);
    }
    static const auto &categoryOf(const Series &s) { return s.categoryId; }
    // Shows supply lastModified where films supply added, so a change to a show can move it
    // wherever the builds go by this date.
    static std::optional<QString> addedOf(const Series &s) { return s.lastModified; }
    static QString titleOf(const Series &s) { return s.name; }
    static std::optional<double> ratingOf(const Series &s) { return seriesSortRating(s); }
    static librarycells::DiscoveryState<Series> &discoveryState()
    {
        // A function-local static: created on the first call and shared by later ones, so the
        // invalidate functions clear the very object the builds are given.
        static librarycells::DiscoveryState<Series> state;
        return state;
    }
};

} // namespace

std::optional<double> seriesSortRating(const Series &series)
{
    if (!series.rating)
        return std::nullopt;
    QString text = series.rating->trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value))
        return std::nullopt;
    return value;
}

QString buildSeriesDownloadIdsKey(fw::Ref &ref)
{
    // Each episode is entered under its show's id in place of its own stream id, so several
    // episodes of a show repeat one id. Records without a show id are skipped, since there is
    // nothing to dereference. Status and path go along unfiltered; visibility is left to
    // visibleDownloadIdsKey.
    QList<LibraryDownloadRecord> records;
    for (const OfflineDownloadRecord &record : ref.watch(libraryDownloadRecordsProvider))
        if (record.contentKind == downloadkind::seriesEpisode && record.seriesId)
            records.append({record.contentKind, *record.seriesId, record.status, record.localPath});
    return visibleDownloadIdsKey(records, downloadkind::seriesEpisode);
}

QCoro::Task<QList<Series>> buildSeriesList(fw::Ref &ref)
{
    // Not a coroutine itself: the shared build's task is returned directly, as in the other build
    // functions here.
    return librarycells::buildStreams<SeriesLibraryTraits>(ref);
}

QCoro::Task<OrderedList<Series>> buildSeriesSortedList(fw::Ref &ref)
{
    return librarycells::buildSortedStreams<SeriesLibraryTraits>(ref);
}

QCoro::Task<LibraryDiscoveryRows<Series>> buildSeriesDiscoveryRows(fw::Ref &ref)
{
    return librarycells::buildDiscoveryRows<SeriesLibraryTraits>(ref);
}

QCoro::Task<QList<Series>> buildSeriesDiscoveryFavorites(fw::Ref &ref)
{
    return librarycells::buildDiscoveryFavorites<SeriesLibraryTraits>(ref);
}

QCoro::Task<QList<Series>> buildSeriesMustWatchBrowse(fw::Ref &ref)
{
    // The flag is the newArrivals of browseJobName: false for must-watch, true for new arrivals.
    return librarycells::buildBrowseList<SeriesLibraryTraits>(ref, false);
}

QCoro::Task<QList<Series>> buildSeriesNewArrivalsBrowse(fw::Ref &ref)
{
    return librarycells::buildBrowseList<SeriesLibraryTraits>(ref, true);
}

void invalidateSeriesDiscoveryDiskResult(fw::Ref &ref)
{
    // Cleared before the invalidation, so a rebuild cannot pick up the rows remembered from the
    // old catalogue.
    SeriesLibraryTraits::discoveryState().recent.clear();
    ref.invalidate(seriesDiscoveryRowsProvider);
}

// The same two steps for a caller that holds the container and has no Ref; both variants act on
// the one shared state.
void invalidateSeriesDiscoveryDiskResultForWidget(fw::ProviderContainer &container)
{
    SeriesLibraryTraits::discoveryState().recent.clear();
    container.invalidate(seriesDiscoveryRowsProvider);
}

QCoro::Task<qsizetype> buildSeriesTitleKeyWarmUp(fw::Ref &ref)
{
    return librarycells::buildTitleKeyWarmUp<SeriesLibraryTraits>(ref);
}

} // namespace tavoro
