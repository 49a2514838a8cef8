#include "player_notifier.h"

#include "core/offline/offline_download_slots.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/appearance_preferences.h"
#include "core/storage/local_storage_provider.h"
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
        m_seekBurstTimer.stop();
        m_seekBurstTarget.reset();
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
    if (mounted() && read(playerFailureProvider))
        read(playerFailureProvider.notifier()).set(std::nullopt);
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
    read(playerFailureProvider.notifier()).set(failure);
}

PlaybackEngine *PlayerNotifier::createEngine(bool live, std::optional<QString> containerExtension)
{
    PlaybackEngineOptions options;
    options.live = live;
    if (!live) {
        try {
            options.bufferBytes = getPlaybackBufferBytes(*read(localStorageProvider));
        } catch (...) {
        }
        options.containerExtension = std::move(containerExtension);
    }
    const auto &factory = read(playbackEngineFactoryProvider);
    return factory(read(playerAudioPresetProvider), read(subtitleSizeProvider), options).release();
}

QCoro::Task<> PlayerNotifier::startEngine(PlaybackEngine *engine)
{
    auto self = retainSelf();
    QPointer<PlaybackEngine> guard(engine);
    m_startingEngines.append(guard);
    std::exception_ptr failure;
    try {
        co_await withinTime(m_volume.applyTo(engine), kStartStepLimit);
        co_await withinTime(engine->setAudioPreset(read(playerAudioPresetProvider)), kStartStepLimit);
        // a backend that refused to start reports itself disposed; it is never published
        if (engine->isDisposed())
            throw PlaybackEngineError("playback engine could not start");
    } catch (...) {
        failure = std::current_exception();
    }
    // a close took the engine during its start: the caller's overtaken check ends the open quietly
    const bool closedDuringStart = !m_startingEngines.removeOne(guard);
    if (failure && !closedDuringStart) {
        // the caller never sees the engine, so a failed start must release what it created
        co_await disposeEngine(engine);
        std::rethrow_exception(failure);
    }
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
    QPointer<PlaybackEngine> guard(engine);
    try {
        co_await withinTime(engine->dispose(), kDisposeLimit);
    } catch (...) {
        // a hung or failing dispose must not hold up the player
    }
    if (guard)
        guard->deleteLater();
}

void PlayerNotifier::cancelSeekBurst()
{
    if (mounted())
        read(seekFeedbackProvider.notifier()).clear();
    m_seekBurstTimer.stop();
    m_seekBurstTarget.reset();
}

QCoro::Task<> PlayerNotifier::holdPlaybackConnection()
{
    read(playbackHoldsConnectionProvider.notifier()).set(true);
    auto self = retainSelf();
    try {
        // the download slots give a connection back to playback; the open never waits long for it
        co_await withinTime(read(offlineDownloadSlotsProvider.notifier()).settle(), kSlotSettleLimit);
    } catch (...) {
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
    m_progress.stopSaving();
    m_live.detach();
    m_vod.detach();
    m_progress.stopRecentLiveWatch();

    PlaybackEngine *engine = m_engine;
    m_engine = nullptr;
    publish(std::nullopt);
    // an engine still starting is only disposed here; its open deletes it when it notices the close
    for (const QPointer<PlaybackEngine> &starting : std::exchange(m_startingEngines, {})) {
        try {
            if (starting)
                co_await withinTime(starting->dispose(), kDisposeLimit);
        } catch (...) {
        }
    }
    co_await disposeEngine(engine);
    if (!mounted())
        co_return;
    cancelSeekBurst();
    read(sourceSwitchNoticeProvider.notifier()).clear();
    read(playbackHoldsConnectionProvider.notifier()).set(false);
    m_live.reset();
    m_vod.reset();
    if (vod && !read(incognitoModeProvider))
        m_progress.refreshHistory(true);
}

QCoro::Task<> PlayerNotifier::beginItem()
{
    auto self = retainSelf();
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

void PlayerNotifier::holdLocalPlayback()
{
    const PlayerState *now = current();
    if (!m_engine || !now)
        return;
    if (now->isLive())
        m_live.setPausedByUser(true);
    else
        m_vod.setPausedByUser(true);
    runQuietly([e = QPointer<PlaybackEngine>(m_engine)]() -> QCoro::Task<> {
        if (e)
            co_await e->pause();
    });
}

void PlayerNotifier::releaseLocalPlaybackHold()
{
    if (!m_engine)
        return;
    m_live.setPausedByUser(false);
    m_vod.setPausedByUser(false);
    if (!m_engine->playing())
        runQuietly([e = QPointer<PlaybackEngine>(m_engine)]() -> QCoro::Task<> {
            if (e)
                co_await e->play();
        });
}

} // namespace tavoro
