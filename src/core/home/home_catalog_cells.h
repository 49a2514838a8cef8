// Small facts the home page and the library screens derive from the catalogue: the twenty films
// and series to put forward (by the language tags of their titles against the metadata
// language), the featured film, the first channels, whether a kind's catalogue holds anything
// outside the hidden categories, and whether a kind's catalogue file exists at all.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

inline constexpr int kHomeTopPicks = 20;
inline constexpr int kHomeLiveStreams = 10;

QCoro::Task<QList<Movie>> buildHomeMovies(fw::Ref &ref);
QCoro::Task<QList<Series>> buildHomeSeries(fw::Ref &ref);
QCoro::Task<bool> buildHomeHasMovies(fw::Ref &ref);
QCoro::Task<bool> buildHomeHasSeries(fw::Ref &ref);
bool buildCatalogKindOnDisk(fw::Ref &ref, const QString &kind);

inline const auto homeMoviesProvider = fw::FutureProvider<QList<Movie>>(&buildHomeMovies, {.name = "homeMoviesProvider"});
inline const auto homeSeriesProvider = fw::FutureProvider<QList<Series>>(&buildHomeSeries, {.name = "homeSeriesProvider"});
inline const auto featuredMovieProvider = fw::FutureProvider<std::optional<Movie>>(
    [](fw::Ref &ref) -> QCoro::Task<std::optional<Movie>> {
        const QList<Movie> movies = co_await ref.watchAsync(homeMoviesProvider);
        if (movies.isEmpty())
            co_return std::nullopt;
        co_return movies.first();
    },
    {.name = "featuredMovieProvider"});
// False only when a catalogue file of the kind exists and holds nothing outside hidden categories.
inline const auto homeHasMoviesProvider = fw::FutureProvider<bool>(&buildHomeHasMovies, {.name = "homeHasMoviesProvider"});
inline const auto homeHasSeriesProvider = fw::FutureProvider<bool>(&buildHomeHasSeries, {.name = "homeHasSeriesProvider"});
QCoro::Task<QList<StreamItem>> buildHomeLiveStreams(fw::Ref &ref);
inline const auto homeLiveStreamsProvider =
    fw::FutureProvider<QList<StreamItem>>(&buildHomeLiveStreams, {.name = "homeLiveStreamsProvider"});
// The profile's favourite channels as the home page's rail lists them. The live family serves
// them as its favourites category shows them; without it, the favourites found in the channel
// list, in its order.
QCoro::Task<QList<StreamItem>> buildHomeFavoriteChannels(fw::Ref &ref);
inline const auto homeFavoriteChannelsProvider = fw::FutureProvider<QList<StreamItem>>(
    &buildHomeFavoriteChannels, {.name = "homeFavoriteChannelsProvider", .autoDispose = true});
// Per kind ("movies", "series", "live"): whether the profile has a raw or canonical file of it;
// true without a store or profile. Discarded when unwatched.
inline const auto catalogKindOnDiskProvider =
    fw::ProviderFamily<bool, QString>(&buildCatalogKindOnDisk, {.name = "catalogKindOnDiskProvider", .autoDispose = true});

// Worker body of the top picks of a large list: ids ranked by the language boost of the title
// tags (plus 25 for "MULTI"), highest first, ties by ascending id; ids below 1 never come back.
template<typename T>
struct TopPicksJob {
    std::optional<QString> lang; // absent: "en-US"
    int limit{kHomeTopPicks};
    QList<T> items;
};
QList<qint64> _pickTopMovieIdsInBackground(const TopPicksJob<Movie> &job);
QList<qint64> _pickTopSeriesIdsInBackground(const TopPicksJob<Series> &job);

// At most one record outside the hidden categories, read on a worker outside the gate; the
// read stops at the first such record.
QCoro::Task<QList<Movie>> _readDiskMoviesPreview(QString path, QSet<QString> hiddenCategoryIds);
QCoro::Task<QList<Series>> _readDiskSeriesPreview(QString path, QSet<QString> hiddenCategoryIds);

} // namespace tavoro
