// The candidate sources of an item: labels from the variant signals, options built from the
// catalogue or from the request itself, and which addresses and files the player may open.
#pragma once

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog_store/catalog_variant_index.h"
#include "core/catchup/live_catchup_index.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/credential.h"
#include "core/models/device_playback_caps.h"
#include "core/models/movie.h"
#include "core/models/stream_item.h"
#include "player_state.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

class XtreamService;

QString sourceQualityLabel(const CatalogVariantSignals &signals, const QString &name);
QString sourceLanguageLabel(const CatalogVariantSignals &signals);
// Trimmed; none when missing, blank or "null" in any case.
std::optional<QString> cleanExt(const std::optional<QString> &ext);

PlaybackSourceOption livePlaybackOption(const DevicePlaybackCaps &caps, const QString &ext, const XtreamService &service,
                                        const StreamItem &channel);
// Built from the request itself: quality "Auto", no language, within the device's reach.
PlaybackSourceOption requestPlaybackOption(qint64 streamId, const QString &title, const QString &ext, const QString &url);
PlaybackSourceOption moviePlaybackOption(const DevicePlaybackCaps &caps, const QString &fallbackExt, const Movie &movie,
                                         const XtreamService &service);

// A film's sources from its variant index entries ({"id", "n", "x"}), best first; empty when fewer
// than two give an option or an entry is malformed.
QList<PlaybackSourceOption> movieOptionsFromVariantEntries(const QList<CatalogVariant> &entries, const QString &fallbackExt,
                                                           const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &caps,
                                                           const Credential &credential);
// A series' variants in the index's order (no address: an episode switches through the series);
// none when an entry is malformed.
std::optional<QList<PlaybackSourceOption>> seriesOptionsFromVariantEntries(const QList<CatalogVariant> &entries);
// When no variant of the channel has an archive: the first other channel that carries its
// catch-up, so that its replays stay reachable from the source list.
QList<StreamItem> liveReplayOnlySources(const QList<StreamItem> &variants, qint64 streamId, const LiveCatchupIndex &index);

// Where a live channel starts, among its ranked sources.
struct LiveStart {
    PlaybackSourceOption option;
    int index{0};
    QList<PlaybackSourceOption> options;
};
// The pinned source (liveSourceId, else the channel itself when pinned) when the list has it;
// the request's own address when the pin must hold or no list is known; else the list's best.
LiveStart chooseLiveStart(const QList<PlaybackSourceOption> &list, const PlaybackSourceOption &direct,
                          std::optional<qint64> liveSourceId, bool pinLiveSource);

// Only the network stream schemes a playlist may carry (http(s), rtmp(s), rtsp, rtp, udp, mms, srt).
bool isOpenableStreamAddress(const QString &url);

} // namespace tavoro
