/*
 * Both setters and the provider callback funnel into update(), which recomputes the answer from
 * the current fields and signals only when it flips. The bridge and its subscription are made on
 * first need and then kept.
 */
#include "live_replay_state.h"

#include "framework/qml_container.h"
#include "live_replay_cells.h"

namespace tavoro {

LiveReplayState::LiveReplayState(QObject *parent)
    : QObject(parent)
{
}

LiveReplayState::LiveReplayState(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent)
{
    m_cells.emplace(container);
}

fw::QmlCellBridge *LiveReplayState::cells()
{
    if (!m_cells) {
        // With no container found the bridge stays empty, and the next call looks again.
        if (fw::ProviderContainer *container = fw::containerOf(this))
            m_cells.emplace(*container);
    }
    return m_cells ? &*m_cells : nullptr;
}

void LiveReplayState::setStreamId(qint64 id)
{
    if (id == m_streamId)
        return;
    m_streamId = id;
    update();
}

void LiveReplayState::setRecorded(bool recorded)
{
    if (recorded == m_recorded)
        return;
    m_recorded = recorded;
    update();
}

void LiveReplayState::update()
{
    bool available = m_recorded;
    // A recorded channel or an id of 0 or below is settled without subscribing.
    if (!available && m_streamId > 0) {
        if (fw::QmlCellBridge *bridge = cells()) {
            // one subscription per tile, to a set shared by all of them
            if (!m_bound) {
                // Set before bind(), so an update() run from inside it cannot bind twice.
                m_bound = true;
                bridge->bind(liveReplayStreamIdsProvider, [this](const auto &) { update(); });
            }
            const auto value = bridge->readOr(liveReplayStreamIdsProvider, fw::AsyncValue<std::shared_ptr<const QSet<qint64>>>());
            if (const auto *ids = value.valueOrNull(); ids && *ids)
                available = (*ids)->contains(m_streamId);
        }
    }
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availableChanged();
}

} // namespace tavoro
