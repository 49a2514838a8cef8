#include "live_replay_cells.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catchup/live_catchup_index.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "features/player/live_catchup_cells.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "shared/router/player_locations.h"

namespace tavoro {

QCoro::Task<std::optional<StreamItem>> buildLiveCatchupSource(fw::Ref &ref, qint64 streamId)
{
    const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    const DevicePlaybackCaps caps = ref.read(devicePlaybackCapsProvider);
    const LiveCatchupIndex index = co_await ref.watchAsync(liveCatchupIndexProvider);
    co_return pickLiveCatchupSource(channels, streamId, prefs, caps, index);
}

QSet<qint64> liveReplayStreamIds(const QList<StreamItem> &channels, bool ownArchiveOnly)
{
    QSet<qint64> out;
    if (ownArchiveOnly) {
        for (const StreamItem &c : channels)
            if (c.hasCatchup())
                out.insert(c.streamId);
        return out;
    }
    const LiveCatchupIndex index = LiveCatchupIndex::buildNow(channels);
    if (index.isEmpty())
        return out;
    for (const StreamItem &c : channels)
        if (index.hasReplay(c))
            out.insert(c.streamId);
    return out;
}

QCoro::Task<std::shared_ptr<const QSet<qint64>>> buildLiveReplayStreamIds(fw::Ref &ref)
{
    const bool raw = ref.watch(catalogProfilePreferencesProvider).showRawIptvSources;
    QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    QSet<qint64> ids = co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(channels),
                                                    [raw](const QList<StreamItem> &list) { return liveReplayStreamIds(list, raw); });
    co_return std::make_shared<const QSet<qint64>>(std::move(ids));
}

QCoro::Task<CatchupPanelInfo> buildCatchupPanelInfo(fw::Ref &ref)
{
    const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
    if (!service)
        co_return CatchupPanelInfo{};
    try {
        co_return co_await service->getCatchupPanelInfo();
    } catch (...) {
        // the player falls back to its defaults
        fw::logCaught("tavoro.live", "reading the panel's catch-up info");
    }
    co_return CatchupPanelInfo{};
}

QCoro::Task<QList<CatchupProgramme>> buildCatchupProgrammes(fw::Ref &ref, qint64 streamId)
{
    const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
    if (!service)
        co_return QList<CatchupProgramme>{};
    co_return co_await service->getArchiveEpg(streamId);
}

QString liveCatchupLocation(const StreamItem &channel, const CatchupProgramme &programme, const StreamItem &source)
{
    const QString title = programme.title + QStringLiteral(" \u00B7 ") + channel.name;
    return catchupPlayerLocation(liveChannelPlayerLocation(channel), channel.streamIcon.value_or(QString()).trimmed(),
                                 programme.start, programme.stop, source.streamId, title);
}

} // namespace tavoro
