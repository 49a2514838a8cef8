/*
 * Engine signals run into evaluate(), which can only move the state from live to behind; the way
 * back is a successful press() or a restart(). A new engine or address goes through detach() and
 * restart(), which resets the flags, raises the generation and attaches to the engine in place.
 * The generation and the shared alive flag tell a resync that finishes late that its result no
 * longer counts.
 */
#include "live_sync_state.h"

#include "engine/playback_engine.h"
#include "framework/caught.h"
#include "player_view_model.h"
#include "within_time.h"

#include <QTimer>

namespace tavoro {

LiveSyncState::LiveSyncState(QObject *parent) : QObject(parent) {}

// The flag turns false first, so a resync or stall callback holding a copy of it can tell the
// object is gone without touching it.
LiveSyncState::~LiveSyncState()
{
    *m_alive = false;
    detach();
}

void LiveSyncState::setEngine(PlaybackEngine *engine)
{
    if (engine == m_engine)
        return;
    detach();
    m_engine = engine;
    restart();
    Q_EMIT engineChanged();
}

void LiveSyncState::setSourceUrl(const QString &url)
{
    if (url == m_sourceUrl)
        return;
    m_sourceUrl = url;
    detach();
    restart();
    Q_EMIT engineChanged();
}

void LiveSyncState::setPlayer(PlayerViewModel *player)
{
    if (player == m_player)
        return;
    m_player = player;
    Q_EMIT engineChanged();
}

void LiveSyncState::restart()
{
    ++m_generation;
    m_atLiveEdge = true;
    m_hasPlayed = false;
    // A resync still under way carries the old generation and will not clear this flag itself, so
    // it has to be cleared here.
    m_resyncing = false;
    Q_EMIT stateChanged();
    attach();
}

void LiveSyncState::attach()
{
    PlaybackEngine *engine = m_engine;
    if (!engine)
        return;
    // An engine handed over while playing counts as having played, so its next pause marks it
    // behind.
    m_hasPlayed = engine->playing();
    m_connections << connect(engine, &PlaybackEngine::playingChanged, this, [this](bool playing) {
        if (playing)
            m_hasPlayed = true;
        evaluate();
    });
    m_connections << connect(engine, &PlaybackEngine::bufferingChanged, this, [this](bool) { evaluate(); });
    // once the bar is drawn, the engine as it stands
    QTimer::singleShot(0, this, [this, engine] {
        // The engine may have been replaced or destroyed before this queued call runs.
        if (m_engine == engine)
            evaluate();
    });
}

void LiveSyncState::detach()
{
    m_stallTimer.stop();
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void LiveSyncState::evaluate()
{
    // While a resync runs, its pauses and buffering are ignored; the result alone decides.
    if (m_resyncing || !m_engine)
        return;
    if (!m_engine->playing()) {
        // a pause after playback began is behind at once; an engine not yet started is not
        if (m_hasPlayed)
            markBehind();
        return;
    }
    m_hasPlayed = true;
    if (!m_engine->buffering()) {
        m_stallTimer.stop();
        return;
    }
    // A repeated buffering report must not start the wait over: with reports at 0 s and 3 s the
    // mark still falls at 5 s.
    if (!m_stallTimer.isActive()) {
        auto alive = m_alive;
        m_stallTimer.start(livesync::stallBehindAfter, [this, alive] {
            if (*alive)
                markBehind();
        });
    }
}

void LiveSyncState::markBehind()
{
    if (!m_atLiveEdge)
        return;
    m_atLiveEdge = false;
    Q_EMIT stateChanged();
}

QCoro::Task<bool> LiveSyncState::runResync()
{
    if (m_action)
        co_return co_await m_action();
    if (m_player)
        co_return co_await m_player->resyncLive();
    // With neither an action nor a player the press counts as failed, and the state becomes
    // pressable again.
    co_return false;
}

void LiveSyncState::press()
{
    if (!pressable())
        return;
    m_resyncing = true;
    Q_EMIT stateChanged();
    // The values are parameters, not captures: parameters are copied into the coroutine frame,
    // while captures would die with the lambda object when press() returns.
    auto task = [](LiveSyncState *self, std::shared_ptr<bool> alive, int generation) -> QCoro::Task<> {
        bool restored = false;
        try {
            restored = co_await self->runResync();
        } catch (...) {
            fw::logCaught("tavoro.player", "a live resync");
            restored = false;
        }
        // The alive flag is tested first, since self may be read only while it holds.
        if (!*alive || generation != self->m_generation)
            co_return;
        self->m_resyncing = false;
        self->m_atLiveEdge = restored;
        self->m_hasPlayed = restored;
        self->m_stallTimer.stop();
        Q_EMIT self->stateChanged();
    };
    runDetachedTask(task(this, m_alive, m_generation));
}

} // namespace tavoro
