// Pinned and hidden live channels per category, for the active profile: the value, its stored
// JSON text, the merge of two devices' records by their own change times, the function that
// arranges a category's channels, and the cell.
#pragma once

#include "core/prefs/preference_cell.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

struct HiddenLiveChannel {
    QString category;
    QString categoryName;
    qint64 id{0};
    QString name;
    // When it was hidden (ms since the epoch); 0 when written without times.
    qint64 hiddenAt{0};

    static std::optional<HiddenLiveChannel> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    bool sameSlot(const HiddenLiveChannel &o) const { return category == o.category && id == o.id; }
    bool operator==(const HiddenLiveChannel &) const = default;
};

class LiveChannelArrangement {
public:
    using Slot = std::pair<QString, qint64>; // category id, stream id

    // Category ids in map order, each with its pinned stream ids (top first, never empty).
    QList<std::pair<QString, QList<qint64>>> pinned;
    QList<HiddenLiveChannel> hidden;
    // Whether the record carries change times; one written by an older version does not, and
    // is then taken or left whole by a sync.
    bool timed{false};
    // Category id → when its pinned list last changed (ms); a cleared list keeps its time.
    QMap<QString, qint64> pinnedAt;
    // A shown-again channel → when it was shown again (ms), so a sync does not hide it again.
    QMap<Slot, qint64> unhiddenAt;

    QList<qint64> pinnedIn(const QString &categoryId) const;
    QSet<qint64> hiddenIn(const QString &categoryId) const;
    LiveChannelArrangement pin(const QString &categoryId, qint64 streamId) const;
    LiveChannelArrangement unpin(const QString &categoryId, const QList<qint64> &streamIds) const;
    LiveChannelArrangement hide(const HiddenLiveChannel &entry, const QList<qint64> &streamIds) const;
    LiveChannelArrangement unhide(const QString &categoryId, qint64 streamId) const;

    // This record, the next value of before, with the change time now on every category list,
    // hidden entry and shown-again channel that differs from before.
    LiveChannelArrangement stampedAgainst(const LiveChannelArrangement &before, qint64 now) const;
    // Both timed records merged entry by entry: each category's pinned list and each hidden
    // channel from the side that changed it last (showing again wins a tie).
    LiveChannelArrangement mergedWith(const LiveChannelArrangement &other) const;
    // Without the marks of cleared lists and shown-again channels older than the given time.
    LiveChannelArrangement withoutMarksBefore(qint64 ms) const;

    QString encode() const;
    static LiveChannelArrangement decode(const QString &text);

    // Pinned maps compare without regard to category order.
    bool operator==(const LiveChannelArrangement &o) const;
};

template<typename Channel>
struct LiveChannelEntry {
    Channel channel;
    QList<qint64> streamIds;
};

// The pinned entries in pin order and the rest in input order; entries carrying a hidden
// stream are dropped.
template<typename Channel>
std::pair<QList<LiveChannelEntry<Channel>>, QList<LiveChannelEntry<Channel>>>
arrangeLiveCategoryChannels(const QList<LiveChannelEntry<Channel>> &entries, const QSet<qint64> &hidden,
                            const QList<qint64> &pinned)
{
    QHash<qint64, int> position;
    for (int i = 0; i < pinned.size(); ++i)
        position.insert(pinned[i], i);
    std::vector<std::pair<int, LiveChannelEntry<Channel>>> collected;
    QList<LiveChannelEntry<Channel>> remaining;
    for (const auto &entry : entries) {
        if (!hidden.isEmpty()
            && std::any_of(entry.streamIds.begin(), entry.streamIds.end(), [&](qint64 id) { return hidden.contains(id); }))
            continue;
        int rank = -1;
        for (qint64 id : entry.streamIds)
            if (auto it = position.constFind(id); it != position.constEnd() && (rank < 0 || *it < rank))
                rank = *it;
        if (rank < 0)
            remaining.append(entry);
        else
            collected.emplace_back(rank, entry);
    }
    std::stable_sort(collected.begin(), collected.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<LiveChannelEntry<Channel>> pinnedOut;
    for (auto &c : collected)
        pinnedOut.append(std::move(c.second));
    return {pinnedOut, remaining};
}

QString getLiveChannelArrangementRaw(const LocalStorage &storage);
void setLiveChannelArrangementRaw(LocalStorage &storage, const QString &text);

class LiveChannelArrangementNotifier : public PreferenceNotifier<LiveChannelArrangement> {
public:
    LiveChannelArrangement build() override
    {
        watchActiveProfile();
        return LiveChannelArrangement::decode(getLiveChannelArrangementRaw(storage()));
    }
    void pin(const QString &categoryId, qint64 streamId) { write(state().pin(categoryId, streamId)); }
    void unpin(const QString &categoryId, const QList<qint64> &streamIds) { write(state().unpin(categoryId, streamIds)); }
    void hide(const HiddenLiveChannel &entry, const QList<qint64> &streamIds) { write(state().hide(entry, streamIds)); }
    void unhide(const QString &categoryId, qint64 streamId) { write(state().unhide(categoryId, streamId)); }

private:
    void write(LiveChannelArrangement next);
};

namespace channelarrangement {
// how long a cleared list or a shown-again channel is remembered for devices not yet in step
inline constexpr qint64 kMarkLifetimeMs = 90LL * 24 * 3600 * 1000;
} // namespace channelarrangement

inline const auto liveChannelArrangementProvider =
    fw::NotifierProvider<LiveChannelArrangementNotifier>({.name = "liveChannelArrangementProvider"});

} // namespace tavoro
