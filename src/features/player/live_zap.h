// Channel zapping in the live player: which channel lies a number of steps away, and in which
// category scopes zapping follows the selected list.
#pragma once

#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// Stepping wraps around both ways; the current channel is found by stream id, else by name.
std::optional<StreamItem> liveZapNeighbor(const QList<StreamItem> &channels, const StreamItem &current, int step);

// False for none, blank and the replay scope "__replay__".
bool isLiveZapScope(const std::optional<QString> &scope);

// The zap order of one channel list, indexed once per catalogue version so that a zap is a
// lookup, not a scan or a sort of the whole list.
class LiveZapOrder {
public:
    LiveZapOrder() = default;
    LiveZapOrder(QList<StreamItem> channels, quint64 version);

    quint64 version() const { return m_version; }
    int size() const { return int(m_channels.size()); }
    std::optional<StreamItem> neighbor(const StreamItem &current, int step) const;
    std::optional<StreamItem> find(qint64 streamId) const;

private:
    QList<StreamItem> m_channels;
    QHash<qint64, int> m_byId;
    QHash<QString, int> m_byName;
    quint64 m_version{0};
};

// Keeps the order of the latest version; a new version rebuilds it once.
class LiveZapOrderCache {
public:
    std::shared_ptr<const LiveZapOrder> orderFor(quint64 version, const std::function<QList<StreamItem>()> &channels);

private:
    std::shared_ptr<const LiveZapOrder> m_order;
};

// Steps from the playing channel to a neighbour: in the scope the live screen shows (a category,
// favourites or all), else in the channel's own category (all channels when that category is
// hidden). Every list is indexed once per catalogue version, so a key press is a lookup.
class LiveZapper {
public:
    explicit LiveZapper(fw::ProviderContainer &container) : m_container(container) {}

    QCoro::Task<std::optional<StreamItem>> neighbor(qint64 currentStreamId, int step);

private:
    QCoro::Task<std::shared_ptr<const LiveZapOrder>> scopeOrder(std::optional<QString> scope);

    fw::ProviderContainer &m_container;
    LiveZapOrderCache m_raw;
    QHash<QString, LiveZapOrderCache> m_scopes;
};

} // namespace tavoro
