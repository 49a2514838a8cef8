// The movie library's cells: the selected category, the films of that category (merged unless
// raw sources are shown) in the chosen order, the discovery rows (stored result first, else
// computed once on a worker) and the favourites row. The series library gets the same cells from
// the same builds with its own kind (library_cell_builds.h).
#pragma once

#include "discovery_result_file.h"

#include "core/models/movie.h"
#include "core/models/ordered_list.h"
#include "framework/cells.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// Absent: the whole catalogue (the discovery page); "__favorites__", "__downloaded__" or a
// provider category id.
class SelectedLibraryCategoryNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void select(std::optional<QString> categoryId) { setState(std::move(categoryId)); }
};

inline const auto selectedVodCategoryProvider =
    fw::NotifierProvider<SelectedLibraryCategoryNotifier>({.name = "selectedVodCategoryProvider"});

QCoro::Task<QList<Movie>> buildVodStreams(fw::Ref &ref);
QCoro::Task<OrderedList<Movie>> buildVodSortedStreams(fw::Ref &ref);
QCoro::Task<LibraryDiscoveryRows<Movie>> buildVodDiscoveryRows(fw::Ref &ref);
QCoro::Task<QList<Movie>> buildVodDiscoveryFavorites(fw::Ref &ref);
QCoro::Task<QList<Movie>> buildVodMustWatchBrowse(fw::Ref &ref);
QCoro::Task<QList<Movie>> buildVodNewArrivalsBrowse(fw::Ref &ref);

inline const auto vodStreamsProvider = fw::FutureProvider<QList<Movie>>(&buildVodStreams, {.name = "vodStreamsProvider"});
// An order over the films of vodStreamsProvider, not a copy of them.
inline const auto vodSortedStreamsProvider =
    fw::FutureProvider<OrderedList<Movie>>(&buildVodSortedStreams, {.name = "vodSortedStreamsProvider"});
inline const auto vodDiscoveryRowsProvider =
    fw::FutureProvider<LibraryDiscoveryRows<Movie>>(&buildVodDiscoveryRows, {.name = "vodDiscoveryRowsProvider"});
inline const auto vodDiscoveryFavoritesProvider = fw::FutureProvider<QList<Movie>>(
    &buildVodDiscoveryFavorites, {.name = "vodDiscoveryFavoritesProvider", .autoDispose = true});
// The full lists behind the must-watch (150) and new-arrivals (300) rails, computed while a
// screen shows them.
inline const auto vodMustWatchBrowseProvider =
    fw::FutureProvider<QList<Movie>>(&buildVodMustWatchBrowse, {.name = "vodMustWatchBrowseProvider", .autoDispose = true});
inline const auto vodNewArrivalsBrowseProvider = fw::FutureProvider<QList<Movie>>(
    &buildVodNewArrivalsBrowse, {.name = "vodNewArrivalsBrowseProvider", .autoDispose = true});

// After the movie part of the catalogue changed: the stored discovery result is read again
// (rows kept in memory are forgotten).
void invalidateVodDiscoveryDiskResult(fw::Ref &ref);
void invalidateVodDiscoveryDiskResultForWidget(fw::ProviderContainer &container);

// The title sort keys of the whole catalogue, made in the background once per catalogue file
// while a library screen watches this (the value is how many titles were keyed).
QCoro::Task<qsizetype> buildVodTitleKeyWarmUp(fw::Ref &ref);
inline const auto vodTitleKeyWarmUpProvider =
    fw::FutureProvider<qsizetype>(&buildVodTitleKeyWarmUp, {.name = "vodTitleKeyWarmUpProvider", .autoDispose = true});

} // namespace tavoro
