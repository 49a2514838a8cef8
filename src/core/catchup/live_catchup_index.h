// Which channels carry the archive of a live channel: every recorded channel indexed by guide id
// and by brand, a channel's catch-up sources, and the order in which the player tries them.
#pragma once

#include "core/models/catalog_profile_preferences.h"
#include "core/models/device_playback_caps.h"
#include "core/models/stream_item.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class LiveCatchupIndex {
public:
    LiveCatchupIndex() = default;

    // Gives way to the event loop every 750 channels.
    static QCoro::Task<LiveCatchupIndex> build(QList<StreamItem> channels);
    static LiveCatchupIndex buildNow(const QList<StreamItem> &channels);

    // The channel itself when recorded, then the recorded channels of its guide id whose titles
    // are compatible, then those of its brand; each stream id once.
    QList<StreamItem> sourcesFor(const StreamItem &channel) const;
    bool hasReplay(const StreamItem &channel) const;
    bool isEmpty() const { return m_byGuide.isEmpty() && m_byBrand.isEmpty(); }

private:
    void add(const StreamItem &channel);

    QHash<QString, QList<StreamItem>> m_byGuide;
    QHash<QString, QList<StreamItem>> m_byBrand;
};

// Sorted scope tags (or the category) and the brand: "fr|canalplus"; none without a brand.
std::optional<QString> liveCatchupBrandKey(const StreamItem &channel);

// The channel's recorded variants in playback order, then its other catch-up sources from the index.
QList<StreamItem> liveCatchupVariants(const QList<StreamItem> &channels, qint64 streamId, const CatalogProfilePreferences &prefs,
                                      const DevicePlaybackCaps &caps, const LiveCatchupIndex &index);

// The stream to play a channel's catch-up from: the channel itself when it is recorded, else the
// first of its catch-up variants; none without any.
std::optional<StreamItem> pickLiveCatchupSource(const QList<StreamItem> &channels, qint64 streamId,
                                                const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &caps,
                                                const LiveCatchupIndex &index);

} // namespace tavoro
