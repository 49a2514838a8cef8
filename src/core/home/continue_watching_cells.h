// The cells behind the continue-watching rails: recently watched channels as live entries, the
// history's titles found in the on-disk catalogue (read by id, only when the history's ids
// change), their TMDB identities, the catalogue title behind a card, its official title and
// episode code. All are discarded when nothing watches them.
#pragma once

#include "continue_watching.h"

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// The recently watched channels in their recent order; channels of hidden categories and ids no
// longer in the channel catalogue are left out.
QCoro::Task<QList<StreamItem>> buildLiveRecentChannels(fw::Ref &ref);
inline const auto liveRecentChannelsProvider = fw::FutureProvider<QList<StreamItem>>(
    &buildLiveRecentChannels, {.name = "liveRecentChannelsProvider", .autoDispose = true});

// One live entry per recent channel: "type" "live", "id", "name", "poster", "timestamp" (0 unknown).
QCoro::Task<WatchHistoryEntries> buildContinueWatchingLive(fw::Ref &ref);
inline const auto continueWatchingLiveProvider = fw::FutureProvider<WatchHistoryEntries>(
    &buildContinueWatchingLive, {.name = "continueWatchingLiveProvider", .autoDispose = true});

// The history series ids asked for and the catalogue series found for them.
struct _SeriesByIds {
    QSet<qint64> ids;
    QHash<qint64, Series> seriesById;
    bool operator==(const _SeriesByIds &) const = default;
};

using HistoryMoviesInCatalog = std::optional<QHash<qint64, Movie>>;
QCoro::Task<HistoryMoviesInCatalog> buildHistoryMoviesInCatalog(fw::Ref &ref);
QCoro::Task<std::optional<_SeriesByIds>> buildHistorySeriesInCatalog(fw::Ref &ref);
// Nothing during the first download of the kind or without a raw catalogue file.
inline const auto _historyMoviesInCatalogProvider = fw::FutureProvider<HistoryMoviesInCatalog>(
    &buildHistoryMoviesInCatalog, {.name = "_historyMoviesInCatalogProvider", .autoDispose = true});
inline const auto _historySeriesInCatalogProvider = fw::FutureProvider<std::optional<_SeriesByIds>>(
    &buildHistorySeriesInCatalog, {.name = "_historySeriesInCatalogProvider", .autoDispose = true});

using VisibleTitleIds = std::optional<QSet<qint64>>;
QCoro::Task<VisibleTitleIds> buildContinueWatchingVisibleMovieIds(fw::Ref &ref);
QCoro::Task<VisibleTitleIds> buildContinueWatchingVisibleSeriesIds(fw::Ref &ref);
inline const auto continueWatchingVisibleMovieIdsProvider = fw::FutureProvider<VisibleTitleIds>(
    &buildContinueWatchingVisibleMovieIds, {.name = "continueWatchingVisibleMovieIdsProvider", .autoDispose = true});
inline const auto continueWatchingVisibleSeriesIdsProvider = fw::FutureProvider<VisibleTitleIds>(
    &buildContinueWatchingVisibleSeriesIds, {.name = "continueWatchingVisibleSeriesIdsProvider", .autoDispose = true});

using OptionalIdentities = std::optional<ContinueWatchingIdentities>;
QCoro::Task<OptionalIdentities> buildContinueWatchingMovieIdentities(fw::Ref &ref);
QCoro::Task<OptionalIdentities> buildContinueWatchingSeriesIdentities(fw::Ref &ref);
// For the 30 most recent ids of a kind: the official artwork's TMDB id, else the catalogue's.
inline const auto continueWatchingMovieIdentitiesProvider = fw::FutureProvider<OptionalIdentities>(
    &buildContinueWatchingMovieIdentities, {.name = "continueWatchingMovieIdentitiesProvider", .autoDispose = true});
inline const auto continueWatchingSeriesIdentitiesProvider = fw::FutureProvider<OptionalIdentities>(
    &buildContinueWatchingSeriesIdentities, {.name = "continueWatchingSeriesIdentitiesProvider", .autoDispose = true});

// The catalogue title a card's detail page shows (hidden categories not applied).
QCoro::Task<std::optional<Movie>> buildContinueWatchingMovieCard(fw::Ref &ref, const qint64 &streamId);
QCoro::Task<std::optional<Series>> buildContinueWatchingSeriesCard(fw::Ref &ref, const qint64 &seriesId);
inline const auto continueWatchingMovieCardProvider = fw::FutureProviderFamily<std::optional<Movie>, qint64>(
    &buildContinueWatchingMovieCard, {.name = "continueWatchingMovieCardProvider", .autoDispose = true});
inline const auto continueWatchingSeriesCardProvider = fw::FutureProviderFamily<std::optional<Series>, qint64>(
    &buildContinueWatchingSeriesCard, {.name = "continueWatchingSeriesCardProvider", .autoDispose = true});

struct ContinueWatchingMovieTitleKey {
    qint64 id{0};
    QString name;
    bool operator==(const ContinueWatchingMovieTitleKey &) const = default;
};
inline size_t qHash(const ContinueWatchingMovieTitleKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.id, k.name);
}

struct ContinueWatchingEpisodeCodeKey {
    qint64 episodeId{0};
    bool lookupSheet{false};
    QString name;
    qint64 seriesId{0};
    bool operator==(const ContinueWatchingEpisodeCodeKey &) const = default;
};
inline size_t qHash(const ContinueWatchingEpisodeCodeKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.episodeId, k.lookupSheet, k.name, k.seriesId);
}

// The official title of a card, or nothing (the rail then shows the history name).
QCoro::Task<std::optional<QString>> buildContinueWatchingMovieTitle(fw::Ref &ref, const ContinueWatchingMovieTitleKey &key);
QCoro::Task<std::optional<QString>> buildContinueWatchingSeriesTitle(fw::Ref &ref, const qint64 &seriesId);
inline const auto continueWatchingMovieTitleProvider =
    fw::FutureProviderFamily<std::optional<QString>, ContinueWatchingMovieTitleKey>(
        &buildContinueWatchingMovieTitle, {.name = "continueWatchingMovieTitleProvider", .autoDispose = true});
inline const auto continueWatchingSeriesTitleProvider = fw::FutureProviderFamily<std::optional<QString>, qint64>(
    &buildContinueWatchingSeriesTitle, {.name = "continueWatchingSeriesTitleProvider", .autoDispose = true});

// "S1 E2" / "E2" from the name, else (with lookupSheet) from the show's episode list.
QCoro::Task<std::optional<QString>> buildContinueWatchingEpisodeCode(fw::Ref &ref,
                                                                     const ContinueWatchingEpisodeCodeKey &key);
inline const auto continueWatchingEpisodeCodeProvider =
    fw::FutureProviderFamily<std::optional<QString>, ContinueWatchingEpisodeCodeKey>(
        &buildContinueWatchingEpisodeCode, {.name = "continueWatchingEpisodeCodeProvider", .autoDispose = true});

// A route a launcher's watch-next entry asks to open; the shell clears it once it navigated.
class LauncherWatchNextRouteNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void set(std::optional<QString> route) { setState(std::move(route)); }
};
inline const auto launcherWatchNextRoutePending =
    fw::NotifierProvider<LauncherWatchNextRouteNotifier>({.name = "launcherWatchNextRoutePending"});

// The rail's cards for a scope from the current values of the cells above (absent while they
// load), at most 15.
WatchHistoryEntries watchContinueWatchingRail(fw::Ref &ref, ContinueWatchingScope scope);

} // namespace tavoro
