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

// sortedLiveVariantsForPlayback for one live list after another. The channel keys of a guide id's
// streams (or of the streams without one) are worked out on the first lookup among them and kept
// while the list keeps the same shared data: a later lookup (the next channel opened) reads the
// channel's sources instead of keying them again, which takes tens of milliseconds for 20,000
// streams without a guide id. Results are the same as sortedLiveVariantsForPlayback's without
// groups.
class LiveVariantLookup {
public:
    QList<StreamItem> sortedForPlayback(const QList<StreamItem> &streams, qint64 selectedStreamId,
                                        const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &device);
    // Whether a lookup in streams would key the list first.
    bool keys(const QList<StreamItem> &streams) const;

private:
    void rebuild(const QList<StreamItem> &streams);

    // The streams of one guide id (or of none), keyed among themselves on the first lookup of one
    // of them.
    struct GuideStreams {
        QList<qsizetype> positions;
        bool keyed{false};
        QHash<qint64, QString> keyById;
        QHash<QString, QList<qsizetype>> positionsByKey;
    };
    // the keyed list: holding its data keeps any other list from taking its address
    QList<StreamItem> m_streams;
    bool m_built{false};
    QHash<qint64, qsizetype> m_firstPosition;
    // by guide id; a null string for the streams without one
    QHash<QString, GuideStreams> m_guides;
};

// Every entry of the selected film (compatible movie identities), best first; empty when the id is
// not in the list or the film has neither a TMDB id nor a title key.
QList<Movie> sortedMovieVariantsForStream(const QList<Movie> &movies, qint64 selectedStreamId,
                                          const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &device);

namespace variantorder {

// Lower plays more safely.
qint64 livePlaybackRiskScore(const StreamItem &stream, const DevicePlaybackCaps &device, bool avoidHighQuality);

}  // namespace variantorder

}  // namespace tavoro
