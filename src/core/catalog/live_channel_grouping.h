#pragma once

// Which provider streams are the same television channel (a channel key per stream), and the
// live catalogue as one entry per channel with its sources best first.

#include "core/models/catalog_profile_preferences.h"
#include "catalog_variant_score.h"
#include "core/models/stream_item.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

// Trimmed, lower-cased epg_channel_id; none when missing, blank or "null".
std::optional<QString> liveChannelGuideId(const StreamItem &stream);

// Every stream's channel key: "epg:<guide>:<cluster title>", "title:[<scope>:]<title key>" or
// "live:<id>".
QHash<qint64, QString> canonicalLiveChannelKeys(const QList<StreamItem> &streams);

QList<CanonicalCatalogGroup<StreamItem>> canonicalLiveGroups(const QList<StreamItem> &streams,
                                                             const CatalogProfilePreferences &prefs);
// Representatives, each with catch-up flags borrowed from a variant when it has none.
QList<StreamItem> canonicalLiveStreams(const QList<StreamItem> &streams, const CatalogProfilePreferences &prefs);
// The same, moving the representatives out of the list rather than copying them.
QList<StreamItem> canonicalLiveStreams(QList<StreamItem> &&streams, const CatalogProfilePreferences &prefs);

struct CanonicalLiveChannel {
    StreamItem channel;
    QList<qint64> streamIds;

    bool operator==(const CanonicalLiveChannel &) const = default;
};

// What a channel name alone gives its key, the same wherever the name appears: read once for a
// whole catalogue (on a worker), the grouping of a category then only looks names up.
struct LiveChannelNameFacts {
    QString bare;
    QString titleKey;
    // the key of a stream of this name without a guide id; empty when titleKey is
    QString titleChannelKey;

    bool operator==(const LiveChannelNameFacts &) const = default;
};
using LiveChannelNameFactsIndex = QHash<QString, LiveChannelNameFacts>;
LiveChannelNameFactsIndex liveChannelNameFacts(const QStringList &names);

// known: facts of names read before (a name missing from it is read here); the groups are the
// same with or without it.
QList<CanonicalLiveChannel> canonicalLiveChannels(const QList<StreamItem> &streams,
                                                  const CatalogProfilePreferences &prefs,
                                                  const LiveChannelNameFactsIndex *known = nullptr);

// The live catalogue grouped once, for lookups by stream id.
struct LiveChannelGroups {
    QHash<qint64, QString> keyByStreamId;
    QHash<QString, QList<StreamItem>> streamsByKey;

    // The streams sharing the id's key (itself included), unsorted; empty for an unknown id.
    QList<StreamItem> variantsOf(qint64 streamId) const;
};

// What crosses to the key worker: plain lists, one entry per stream.
struct LiveChannelKeysMessage {
    QList<qint64> ids;
    QStringList names;
    QList<std::optional<QString>> guides;
};

inline constexpr char kLiveChannelKeysJobLabel[] = "live_channel_keys";

// The worker side: keys of minimal streams built from the message. Throws std::invalid_argument
// when the lists differ in length.
QHash<qint64, QString> liveChannelKeysInBackground(const LiveChannelKeysMessage &message);

// Runs the key computation off the caller's thread. Callers that hold the catalogue job gate pass
//   [](LiveChannelKeysMessage m) { return gatedCatalogCompute(&liveChannelKeysInBackground,
//                                                            std::move(m), kLiveChannelKeysJobLabel); }
// (the gate lives in the catalogue store, which this library does not depend on); without one
// the shared worker pool runs it.
using LiveChannelKeysCompute = std::function<QCoro::Task<QHash<qint64, QString>>(LiveChannelKeysMessage)>;

// Copies the streams' ids, names and guide ids (yielding to the event loop every 1,000 streams),
// computes the keys in the background and indexes the streams by key.
QCoro::Task<LiveChannelGroups> buildLiveChannelGroupsInBackground(QList<StreamItem> streams,
                                                                  LiveChannelKeysCompute compute = {});

namespace livegrouping {

// Buckets by key in first-appearance order, items in list order, each bucket sorted best first.
template<typename T, typename IdFn, typename KeyFn, typename SignalsFn>
QList<CanonicalCatalogGroup<T>> canonicalGroups(const QList<T> &items, IdFn idOf, KeyFn keyOf,
                                                const CatalogProfilePreferences &prefs, SignalsFn signalsOf,
                                                const DevicePlaybackCaps &device = {}, bool stableAutoQuality = false)
{
    QHash<QString, qsizetype> bucketOf;
    QList<QList<T>> buckets;
    for (const T &item : items) {
        const QString key = keyOf(item);
        auto it = bucketOf.constFind(key);
        if (it == bucketOf.constEnd()) {
            it = bucketOf.insert(key, buckets.size());
            buckets.append(QList<T>{});
        }
        buckets[it.value()].append(item);
    }
    QList<CanonicalCatalogGroup<T>> groups;
    groups.reserve(buckets.size());
    for (const QList<T> &bucket : std::as_const(buckets)) {
        QList<T> variants = sortedVariants(bucket, idOf, prefs, signalsOf, device, stableAutoQuality);
        if (variants.isEmpty())
            continue;
        groups.append({variants.front(), std::move(variants)});
    }
    return groups;
}

StreamItem withChannelCatchup(const CanonicalCatalogGroup<StreamItem> &group);

}  // namespace livegrouping

}  // namespace tavoro
