/*
 * Finds the channel a number of steps from the current one. LiveZapper::neighbor() looks the
 * playing id up in the full channel list, steps within the selected scope, and falls back to the
 * channel's own category when that selection cannot be used or yields nothing. Each scope's list
 * is indexed into a LiveZapOrder that is rebuilt when the catalogue version differs;
 * liveZapNeighbor() takes the same step by scanning a plain list.
 */
#include "live_zap.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/selected_live_category.h"
#include "player_catalog.h"

namespace tavoro {

namespace {
// The C++ remainder keeps the sign of the dividend, so stepping back past the start needs the
// correction: index 0, step -1, size 5 gives -1, then 4. The 64-bit sum keeps a large step from
// overflowing. The size must be above zero, which the callers ensure by turning away lists of
// fewer than two.
int wrapIndex(int index, int step, int size)
{
    const qint64 raw = (qint64(index) + step) % size;
    return int(raw < 0 ? raw + size : raw);
}
} // namespace

std::optional<StreamItem> liveZapNeighbor(const QList<StreamItem> &channels, const StreamItem &current, int step)
{
    if (channels.size() <= 1)
        return std::nullopt;
    auto it = std::find_if(channels.begin(), channels.end(), [&](const StreamItem &c) { return c.streamId == current.streamId; });
    if (it == channels.end())
        it = std::find_if(channels.begin(), channels.end(), [&](const StreamItem &c) { return c.name == current.name; });
    if (it == channels.end())
        return std::nullopt;
    return channels[wrapIndex(int(it - channels.begin()), step, int(channels.size()))];
}

bool isLiveZapScope(const std::optional<QString> &scope)
{
    if (!scope)
        return false;
    const QString s = scope->trimmed();
    return !s.isEmpty() && s != QLatin1String("__replay__");
}

LiveZapOrder::LiveZapOrder(QList<StreamItem> channels, quint64 version) : m_channels(std::move(channels)), m_version(version)
{
    m_byId.reserve(m_channels.size());
    m_byName.reserve(m_channels.size());
    for (int i = 0; i < m_channels.size(); ++i) {
        // The first of several equal ids or names wins, as in the scan of liveZapNeighbor(): an id
        // at positions 2 and 7 steps from 2.
        if (!m_byId.contains(m_channels[i].streamId))
            m_byId.insert(m_channels[i].streamId, i);
        if (!m_byName.contains(m_channels[i].name))
            m_byName.insert(m_channels[i].name, i);
    }
}

std::optional<StreamItem> LiveZapOrder::neighbor(const StreamItem &current, int step) const
{
    if (m_channels.size() <= 1)
        return std::nullopt;
    int index = m_byId.value(current.streamId, -1);
    if (index < 0)
        index = m_byName.value(current.name, -1);
    if (index < 0)
        return std::nullopt;
    return m_channels[wrapIndex(index, step, int(m_channels.size()))];
}

std::optional<StreamItem> LiveZapOrder::find(qint64 streamId) const
{
    const int index = m_byId.value(streamId, -1);
    return index < 0 ? std::nullopt : std::optional<StreamItem>(m_channels[index]);
}

std::shared_ptr<const LiveZapOrder> LiveZapOrderCache::orderFor(quint64 version, const std::function<QList<StreamItem>()> &channels)
{
    // The supplier is called only on a miss. Callers share ownership, so an order they still hold
    // outlives its replacement here.
    if (!m_order || m_order->version() != version)
        m_order = std::make_shared<const LiveZapOrder>(channels(), version);
    return m_order;
}

QCoro::Task<std::shared_ptr<const LiveZapOrder>> LiveZapper::scopeOrder(std::optional<QString> scope)
{
    auto catalog = m_container.read(playerCatalogProvider);
    // No scope is filed under the empty key, which cannot clash with a category because neighbor()
    // turns blank ones away.
    const QString key = scope.value_or(QString());
    QList<StreamItem> channels = co_await catalog->liveScopeChannels(scope);
    // The cache entry is looked up after the wait, so no reference into the hash is held while
    // other calls may add scopes. The lambda runs, if at all, inside orderFor(), while the local
    // list still exists.
    co_return m_scopes[key].orderFor(catalog->liveVersion(), [&] { return std::move(channels); });
}

QCoro::Task<std::optional<StreamItem>> LiveZapper::neighbor(qint64 currentStreamId, int step)
{
    auto catalog = m_container.read(playerCatalogProvider);
    const QList<StreamItem> raw = co_await catalog->liveChannels();
    const auto rawOrder = m_raw.orderFor(catalog->liveVersion(), [&] { return raw; });
    const std::optional<StreamItem> current = rawOrder->find(currentStreamId);
    if (!current)
        co_return std::nullopt;
    const std::optional<QString> selected = m_container.read(selectedLiveCategoryProvider);
    if (isLiveZapScope(selected)) {
        const auto order = co_await scopeOrder(selected->trimmed());
        // No neighbour here means the playing channel is not in the selected list or is alone in
        // it; the search then goes on in its own category.
        if (auto next = order->neighbor(*current, step))
            co_return next;
    }
    std::optional<QString> own = current->categoryId.value_or(QString()).trimmed();
    // A channel without a category is treated like one in a hidden category.
    if (own->isEmpty() || m_container.read(hiddenLiveCategoryIdsProvider).contains(*own))
        own.reset();
    const auto order = co_await scopeOrder(own);
    co_return order->neighbor(*current, step);
}

} // namespace tavoro
