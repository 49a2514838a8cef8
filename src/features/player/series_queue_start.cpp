/*
 * Makes the shared queue match the episode being played, either by moving its index or by
 * rebuilding it from the series' details. Fetching those details is the one step that suspends, so
 * the queue is checked both before and after it. Movie database data is taken only as far as it
 * has already loaded; failures there are logged and leave the entries with provider data.
 */
#include "series_queue_start.h"

#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/caught.h"
#include "player_catalog.h"
#include "series_playback_queue.h"

namespace tavoro {

namespace {

// What has loaded of a cell, without waiting for it; the movie database may be unconfigured.
template<typename P>
auto loadedValue(fw::ProviderContainer &container, const P &provider) -> std::optional<std::remove_cvref_t<decltype(*container.read(provider).valueOrNull())>>
{
    // A value still loading and a read that throws both come back as nullopt, so a caller cannot
    // tell them apart.
    try {
        if (const auto *value = container.read(provider).valueOrNull())
            return *value;
    } catch (...) {
        fw::logCaught("tavoro.player", "reading episode details");
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<> ensureSeriesQueue(fw::ProviderContainer &container, qint64 seriesId, QString episodeId,
                                std::optional<QString> posterUrl)
{
    auto &queue = container.read(seriesPlaybackQueueProvider.notifier());
    {
        // The inner scope ends this view of the state before the suspension below; afterwards the
        // state is read anew.
        const auto &current = container.read(seriesPlaybackQueueProvider);
        if (current && current->seriesId == seriesId && seriesQueueIndexOf(current->entries, episodeId) >= 0) {
            queue.syncIndexToStreamId(seriesId, episodeId);
            co_return;
        }
    }
    const std::shared_ptr<PlayerCatalog> catalog = container.read(playerCatalogProvider);
    const std::optional<SeriesInfo> info = co_await catalog->seriesInfo(seriesId);
    if (!info)
        co_return;
    // another episode or series may have started meanwhile; the later call owns the queue then
    const auto &now = container.read(seriesPlaybackQueueProvider);
    if (now && now->seriesId == seriesId && seriesQueueIndexOf(now->entries, episodeId) >= 0)
        co_return;
    const QString name = info->series.name.trimmed();
    // without a usable key the movie database is not asked at all
    bool tmdbUsable = false;
    try {
        const auto tmdb = container.read(tmdbServiceProvider);
        tmdbUsable = tmdb && tmdb->hasUsableKey();
    } catch (...) {
        fw::logCaught("tavoro.player", "reading the movie database service");
    }
    std::optional<qint64> match;
    // The flattening makes "not loaded yet" and "loaded without a match" the same empty id. The
    // series' own id, passed separately below, still takes precedence over a match.
    if (tmdbUsable && !name.isEmpty())
        match = loadedValue(container, seriesTmdbTvIdForEpisodesProvider(name)).value_or(std::nullopt);
    // Captures the container by reference, which suits its use: the reader is called only while
    // the entries are being built, with no suspension in between.
    const EpisodeMediaReader media = [&container, tmdbUsable](int episode, int season, qint64 tvId) -> std::optional<EpisodeMediaLookup> {
        if (!tmdbUsable)
            return std::nullopt;
        const auto found = loadedValue(container, episodeTmdbMediaProvider(TmdbEpisodeKey{episode, season, tvId}));
        if (!found)
            return std::nullopt;
        return EpisodeMediaLookup{found->overview, found->stillUrl};
    };
    QList<SeriesEpisodeQueueEntry> entries = seriesQueueEntries(*info, media, match, info->series.tmdbId);
    const int index = seriesQueueIndexOf(entries, episodeId);
    std::optional<QString> poster = posterUrl;
    // The caller's poster wins unless it is missing or blank; then the series cover stands in.
    if ((!poster || poster->trimmed().isEmpty()) && info->series.cover)
        poster = info->series.cover;
    // An episode absent from the details has index -1 and starts the queue at entry 0. If the
    // details hold no episodes, startQueue clears the queue.
    queue.startQueue(std::move(entries), poster, seriesId, name, std::max(index, 0));
}

} // namespace tavoro
