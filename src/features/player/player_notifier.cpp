#include "player_notifier.h"

#include "framework/caught.h"

#include "core/libmpv/libmpv_loader.h"
#include "core/offline/offline_download_slots.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/appearance_preferences.h"
#include "player_feedback.h"
#include "player_log.h"
#include "player_timing.h"
#include "within_time.h"

namespace tavoro {

Q_LOGGING_CATEGORY(lcPlayer, "tavoro.player")

using namespace playertiming;

PlayerNotifier::~PlayerNotifier()
{
    if (m_engine)
        m_engine->deleteLater();
}

std::optional<PlayerState> PlayerNotifier::build()
{
    ref().onDispose([this] {
        m_sources.endPauses();
        m_vod.detach();
        m_progress.stopRecentLiveWatch();
        m_transport.stop();
        m_volume.close();
    });
    return std::nullopt;
}

const PlayerState *PlayerNotifier::current() const
{
    const auto *state = mounted() ? stateOrNull() : nullptr;
    return state && *state ? &**state : nullptr;
}

// throws once the cell is disposed, as its reads do
fw::ProviderContainer &PlayerNotifier::cells() { return ref().container(); }

void PlayerNotifier::publish(std::optional<PlayerState> state)
{
    if (mounted())
        setState(std::move(state));
}

bool PlayerNotifier::overtaken(int generation, PlaybackEngine *mine) const
{
    return !mounted() || generation != m_openGeneration || (mine && m_engine != mine);
}

void PlayerNotifier::clearFailure()
{
    if (!mounted())
        return;
    if (read(playerFailureProvider))
        read(playerFailureProvider.notifier()).set(std::nullopt);
    read(playerRecoverySpentProvider.notifier()).set(false);
}

void PlayerNotifier::reportFailure(const QString &message)
{
    if (!mounted())
        return;
    PlayerFailure failure;
    if (const PlayerState *now = current()) {
        failure.type = now->type;
        failure.streamId = now->streamId;
    }
    failure.message = fw::scrubUrlsInText(message);
    qCWarning(lcPlayer).noquote() << "[PLAYER] gave up:" << failure.message;
    read(playerRecoverySpentProvider.notifier()).set(true);
    read(playerFailureProvider.notifier()).set(failure);
}

QCoro::Task<> PlayerNotifier::disposeEngine(PlaybackEngine *engine)
{
    if (!engine)
        co_return;
    auto self = retainSelf();
    if (engine == m_engine) {
        m_engine = nullptr;
        // the published state must never hold an engine that is going away
        const PlayerState *now = current();
        if (now && now->engine == engine)
            publish(std::nullopt);
    }
    co_await PlaybackEngineStarter::dispose(engine);
}

QCoro::Task<> PlayerNotifier::holdPlaybackConnection()
{
    read(playbackHoldsConnectionProvider.notifier()).set(true);
    auto self = retainSelf();
    try {
        // the download slots give a connection back to playback; the open never waits long for it
        co_await withinTime(read(offlineDownloadSlotsProvider.notifier()).settle(), kSlotSettleLimit);
    } catch (const PlayerTimeout &) {
        // the open goes on; the slots settle on their own
    } catch (...) {
        fw::logCaught("tavoro.player", "settling the download slots");
    }
}

QCoro::Task<> PlayerNotifier::disposePlayer()
{
    auto self = retainSelf();
    ++m_openGeneration;
    m_catchup.end();
    const PlayerState *now = current();
    const bool vod = now && (now->type == playertype::movie || now->type == playertype::series);

    m_volume.rememberEngineVolume();
    m_volume.flush();
    // the timer saves every few seconds: what the viewer did since its last tick (a seek while
    // paused, the last seconds watched) is written from the engine before it goes
    std::optional<PlaybackProgress::PendingWrite> lastWrite = m_progress.closingWrite();
    fw::SharedTask<void> seekLanding = m_transport.takeSeekLanding();
    m_progress.stopSaving();
    m_live.detach();
    m_vod.detach();
    m_progress.stopRecentLiveWatch();

    PlaybackEngine *engine = m_engine;
    m_engine = nullptr;
    publish(std::nullopt);
    // one release after another: a second dispose (or the next open) waits until the engines
    // of the first are gone, so two sessions never overlap
    const fw::SharedTask<void> previous = m_release;
    m_release = fw::SharedTask<void>::start(releaseEngines(previous, engine, std::move(lastWrite), std::move(seekLanding)));
    const fw::SharedTask<void> release = m_release;
    co_await release;
    if (!mounted())
        co_return;
    m_transport.cancelSeekBurst();
    read(sourceSwitchNoticeProvider.notifier()).clear();
    read(playbackHoldsConnectionProvider.notifier()).set(false);
    read(playerRecoverySpentProvider.notifier()).set(false);
    m_live.reset();
    m_vod.reset();
    if (vod && !read(incognitoModeProvider))
        m_progress.refreshHistory(true);
}

QCoro::Task<> PlayerNotifier::resumeAfterCast(PlaybackDuration tvPosition)
{
    const PlayerState *now = current();
    if (!now || !m_engine)
        co_return;
    if (const auto &failure = read(playerFailureProvider); failure && failure->type == now->type && failure->streamId == now->streamId)
        co_return;
    auto self = retainSelf();
    if (now->isLive()) {
        if (co_await m_live.resync() || !mounted())
            co_return;
        // nothing better to reopen: the held stream plays on and recovery takes it from there
        m_transport.releaseHold();
        co_return;
    }
    if (tvPosition > PlaybackDuration::zero())
        m_transport.seekTo(now->timelineOffset + tvPosition);
    m_transport.releaseHold();
}

QCoro::Task<> PlayerNotifier::releaseEngines(fw::SharedTask<void> previous, PlaybackEngine *engine,
                                             std::optional<PlaybackProgress::PendingWrite> lastWrite,
                                             fw::SharedTask<void> seekLanding)
{
    auto self = retainSelf();
    // the app's close waits for the last progress write and the engine's end
    const libmpv::EndUnderWay underWay;
    try {
        if (previous.isValid())
            co_await previous;
    } catch (...) {
        fw::logCaught("tavoro.player", "waiting for the previous release");
    }
    if (lastWrite)
        co_await PlaybackProgress::write(engine, std::move(*lastWrite), std::move(seekLanding));
    co_await m_starter.closeStarting();
    co_await disposeEngine(engine);
}

QCoro::Task<> PlayerNotifier::beginItem()
{
    auto self = retainSelf();
    ++m_item;
    co_await disposePlayer();
    if (!mounted())
        co_return;
    clearFailure();
    m_live.forgetTriedSources();
    m_vod.forgetTriedSources();
}

void PlayerNotifier::leaveSource()
{
    read(sourceSwitchNoticeProvider.notifier()).clear();
    m_progress.pauseSaving();
    m_live.detach();
    m_vod.detach();
    m_volume.rememberEngineVolume();
    m_volume.flush();
}

} // namespace tavoro
