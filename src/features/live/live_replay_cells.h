// Catch-up of one live channel: the stream that carries its archive (the channel itself or a
// recorded copy found through the catch-up index), the recorded programmes of a stream as the
// panel lists them, and the player location of a chosen programme.
#pragma once

#include "core/catchup/catchup_panel_info.h"
#include "core/catchup/catchup_programme.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace tavoro {

QCoro::Task<std::optional<StreamItem>> buildLiveCatchupSource(fw::Ref &ref, qint64 streamId);
inline const auto liveCatchupSourceProvider = fw::FutureProviderFamily<std::optional<StreamItem>, qint64>(
    &buildLiveCatchupSource, {.name = "liveCatchupSourceProvider", .autoDispose = true});

// The stream ids of every channel that has catch-up, its own archive or a recorded copy's: worked
// out on a worker once per channel list, so a tile asks one set instead of the index.
QSet<qint64> liveReplayStreamIds(const QList<StreamItem> &channels, bool ownArchiveOnly);
QCoro::Task<std::shared_ptr<const QSet<qint64>>> buildLiveReplayStreamIds(fw::Ref &ref);
inline const auto liveReplayStreamIdsProvider = fw::FutureProvider<std::shared_ptr<const QSet<qint64>>>(
    &buildLiveReplayStreamIds, {.name = "liveReplayStreamIdsProvider"});

// The active panel's zone, clock offset and output formats; empty without a panel account or
// when the panel does not answer. Kept for the life of the app, asked again for another account.
QCoro::Task<CatchupPanelInfo> buildCatchupPanelInfo(fw::Ref &ref);
inline const auto catchupPanelInfoProvider =
    fw::FutureProvider<CatchupPanelInfo>(&buildCatchupPanelInfo, {.name = "catchupPanelInfoProvider"});

// Empty without an active panel account.
QCoro::Task<QList<CatchupProgramme>> buildCatchupProgrammes(fw::Ref &ref, qint64 streamId);
inline const auto catchupProgrammesProvider = fw::FutureProviderFamily<QList<CatchupProgramme>, qint64>(
    &buildCatchupProgrammes, {.name = "catchupProgrammesProvider", .autoDispose = true});

// "/player/catchup/<source id>?title=<programme · channel>&start=&stop=[&poster=]&live=<channel's
// live location>": the recording comes from the source, everything shown from the channel.
QString liveCatchupLocation(const StreamItem &channel, const CatchupProgramme &programme, const StreamItem &source);

} // namespace tavoro
