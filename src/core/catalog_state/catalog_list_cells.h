// The active profile's films, series and channels as every screen reads them, each kind in three
// layers: raw (every visible entry as stored), merged (one entry per canonical group) and
// screen-facing (raw or merged by the raw-sources preference and the first-catalogue window).
// Sources in order: the profile's catalogue files, read on gated workers; then the key-value
// catalogue cache. Lists are shared immutable snapshots: copying a value never copies entries.
// Every cell lives as long as the container and rebuilds when a refresh publishes its kind.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

QCoro::Task<QList<Movie>> buildVodMoviesCatalogRaw(fw::Ref &ref);
QCoro::Task<QList<Series>> buildVodSeriesCatalogRaw(fw::Ref &ref);
QCoro::Task<QList<StreamItem>> buildLiveStreamsCatalogRaw(fw::Ref &ref);
QCoro::Task<QList<Movie>> buildVodMoviesCanonicalCatalog(fw::Ref &ref);
QCoro::Task<QList<Series>> buildVodSeriesCanonicalCatalog(fw::Ref &ref);
QCoro::Task<QList<StreamItem>> buildLiveStreamsCatalog(fw::Ref &ref);
QCoro::Task<QList<Movie>> buildVodMoviesCatalog(fw::Ref &ref);
QCoro::Task<QList<Series>> buildVodSeriesCatalog(fw::Ref &ref);

// Raw: every visible entry (hidden categories and, for films and series, adult titles left out).
inline const auto vodMoviesCatalogRawProvider =
    fw::FutureProvider<QList<Movie>>(&buildVodMoviesCatalogRaw, {.name = "vodMoviesCatalogRawProvider"});
inline const auto vodSeriesCatalogRawProvider =
    fw::FutureProvider<QList<Series>>(&buildVodSeriesCatalogRaw, {.name = "vodSeriesCatalogRawProvider"});
inline const auto liveStreamsCatalogRawProvider =
    fw::FutureProvider<QList<StreamItem>>(&buildLiveStreamsCatalogRaw, {.name = "liveStreamsCatalogRawProvider"});

// Merged: the canonical file, else merged from the raw list (on a worker and cached from 700).
inline const auto vodMoviesCanonicalCatalogProvider = fw::FutureProvider<QList<Movie>>(
    &buildVodMoviesCanonicalCatalog, {.name = "vodMoviesCanonicalCatalogProvider"});
inline const auto vodSeriesCanonicalCatalogProvider = fw::FutureProvider<QList<Series>>(
    &buildVodSeriesCanonicalCatalog, {.name = "vodSeriesCanonicalCatalogProvider"});
// Merged channels are also the channel list of the screens.
inline const auto liveStreamsCatalogProvider =
    fw::FutureProvider<QList<StreamItem>>(&buildLiveStreamsCatalog, {.name = "liveStreamsCatalogProvider"});

// Screen-facing.
inline const auto vodMoviesCatalogProvider =
    fw::FutureProvider<QList<Movie>>(&buildVodMoviesCatalog, {.name = "vodMoviesCatalogProvider"});
inline const auto vodSeriesCatalogProvider =
    fw::FutureProvider<QList<Series>>(&buildVodSeriesCatalog, {.name = "vodSeriesCatalogProvider"});

inline const auto allMoviesProvider = fw::FutureProvider<QList<Movie>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<Movie>> { co_return co_await ref.watchAsync(vodMoviesCatalogProvider); },
    {.name = "allMoviesProvider"});
inline const auto allSeriesProvider = fw::FutureProvider<QList<Series>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<Series>> { co_return co_await ref.watchAsync(vodSeriesCatalogProvider); },
    {.name = "allSeriesProvider"});
inline const auto allLiveStreamsProvider = fw::FutureProvider<QList<StreamItem>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<StreamItem>> { co_return co_await ref.watchAsync(liveStreamsCatalogProvider); },
    {.name = "allLiveStreamsProvider"});

// Raw films by stream id, reading only their lines of the raw file; the watches go to the
// calling cell. Nothing for no ids, no raw file, the first download still running, nothing
// found, or any failure.
QCoro::Task<std::optional<QHash<qint64, Movie>>> rawCatalogMoviesByIds(fw::Ref &ref, QSet<qint64> ids);

} // namespace tavoro
