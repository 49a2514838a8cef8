#pragma once

// The order in which the player tries one live channel's sources: best variant first, then
// sources that often fail to start or stutter (HEVC, surround audio, HDR, 4K) moved down.

#include "core/models/catalog_profile_preferences.h"
#include "core/models/device_playback_caps.h"
#include "live_channel_grouping.h"
#include "core/models/movie.h"
#include "core/models/stream_item.h"

#include <QList>

namespace tavoro {

// The selected channel's streams in variant order; empty when the id is not in the list. With
// groups, members come from the precomputed grouping instead of the list.
QList<StreamItem> sortedLiveVariantsForStream(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                              const CatalogProfilePreferences &prefs,
                                              const DevicePlaybackCaps &device,
                                              const LiveChannelGroups *groups = nullptr);

// The same streams, lowest playback risk first; equal risks keep the variant order.
QList<StreamItem> sortedLiveVariantsForPlayback(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                                const CatalogProfilePreferences &prefs,
                                                const DevicePlaybackCaps &device,
                                                const LiveChannelGroups *groups = nullptr);

// Every entry of the selected film (compatible movie identities), best first; empty when the id is
// not in the list or the film has neither a TMDB id nor a title key.
QList<Movie> sortedMovieVariantsForStream(const QList<Movie> &movies, qint64 selectedStreamId,
                                          const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &device);

namespace variantorder {

// Lower plays more safely.
qint64 livePlaybackRiskScore(const StreamItem &stream, const DevicePlaybackCaps &device, bool avoidHighQuality);

}  // namespace variantorder

}  // namespace tavoro
