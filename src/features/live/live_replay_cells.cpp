#include "live_replay_cells.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catchup/live_catchup_index.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "features/player/live_catchup_cells.h"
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
