// The series library's cells, built by the same code as the movie library's
// (library_cell_builds.h): the selected category, the shows of that category (merged unless raw
// sources are shown) in the chosen order, the discovery rows and the favourites row.
#pragma once

#include "discovery_result_file.h"
#include "vod_library_cells.h"

#include "core/models/ordered_list.h"
#include "core/models/series.h"
#include "framework/cells.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

inline const auto selectedSeriesCategoryProvider =
    fw::NotifierProvider<SelectedLibraryCategoryNotifier>({.name = "selectedSeriesCategoryProvider"});

// The ids of the shows with a visible episode download, joined with ",".
QString buildSeriesDownloadIdsKey(fw::Ref &ref);
QCoro::Task<QList<Series>> buildSeriesList(fw::Ref &ref);
QCoro::Task<OrderedList<Series>> buildSeriesSortedList(fw::Ref &ref);
QCoro::Task<LibraryDiscoveryRows<Series>> buildSeriesDiscoveryRows(fw::Ref &ref);
QCoro::Task<QList<Series>> buildSeriesDiscoveryFavorites(fw::Ref &ref);
QCoro::Task<QList<Series>> buildSeriesMustWatchBrowse(fw::Ref &ref);
QCoro::Task<QList<Series>> buildSeriesNewArrivalsBrowse(fw::Ref &ref);

inline const auto seriesDownloadIdsKeyProvider =
    fw::Provider<QString>(&buildSeriesDownloadIdsKey, {.name = "seriesDownloadIdsKeyProvider"});
inline const auto seriesListProvider = fw::FutureProvider<QList<Series>>(&buildSeriesList, {.name = "seriesListProvider"});
// An order over the shows of seriesListProvider, not a copy of them.
inline const auto seriesSortedListProvider =
    fw::FutureProvider<OrderedList<Series>>(&buildSeriesSortedList, {.name = "seriesSortedListProvider"});
inline const auto seriesDiscoveryRowsProvider =
    fw::FutureProvider<LibraryDiscoveryRows<Series>>(&buildSeriesDiscoveryRows, {.name = "seriesDiscoveryRowsProvider"});
inline const auto seriesDiscoveryFavoritesProvider = fw::FutureProvider<QList<Series>>(
    &buildSeriesDiscoveryFavorites, {.name = "seriesDiscoveryFavoritesProvider", .autoDispose = true});
inline const auto seriesMustWatchBrowseProvider = fw::FutureProvider<QList<Series>>(
    &buildSeriesMustWatchBrowse, {.name = "seriesMustWatchBrowseProvider", .autoDispose = true});
inline const auto seriesNewArrivalsBrowseProvider = fw::FutureProvider<QList<Series>>(
    &buildSeriesNewArrivalsBrowse, {.name = "seriesNewArrivalsBrowseProvider", .autoDispose = true});

// After the series part of the catalogue changed.
void invalidateSeriesDiscoveryDiskResult(fw::Ref &ref);
void invalidateSeriesDiscoveryDiskResultForWidget(fw::ProviderContainer &container);

// The sort key of a show's rating text: "," read as ".", nothing when not a number.
std::optional<double> seriesSortRating(const Series &series);

// The title sort keys of the whole catalogue, made in the background once per catalogue file
// while a library screen watches this (the value is how many titles were keyed).
QCoro::Task<qsizetype> buildSeriesTitleKeyWarmUp(fw::Ref &ref);
inline const auto seriesTitleKeyWarmUpProvider =
    fw::FutureProvider<qsizetype>(&buildSeriesTitleKeyWarmUp, {.name = "seriesTitleKeyWarmUpProvider", .autoDispose = true});

} // namespace tavoro
