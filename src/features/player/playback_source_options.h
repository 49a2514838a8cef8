// The candidate sources of an item: labels from the variant signals, options built from the
// catalogue or from the request itself, and which addresses and files the player may open.
#pragma once

#include "core/catalog/catalog_variant_score.h"
#include "core/models/device_playback_caps.h"
#include "core/models/movie.h"
#include "core/models/stream_item.h"
#include "player_state.h"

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

// Only the network stream schemes a playlist may carry (http(s), rtmp(s), rtsp, rtp, udp, mms, srt).
bool isOpenableStreamAddress(const QString &url);

} // namespace tavoro
