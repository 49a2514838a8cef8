#include "player_notifier.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "core/offline/offline_download_slots.h"
#include "core/history/watch_history_store.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/appearance_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "player_feedback.h"
#include "player_log.h"
#include "provider_error_page.h"
#include "within_time.h"

#include <QPointer>

#include <cmath>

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
        std::exchange(m_pausesEnd, fw::CancelToken{}).cancel();
        detachVodRecoveryWatchdog();
        stopRecentLiveWatch();
        m_volumeSaveTimer.stop();
        m_seekBurstTimer.stop();
        m_seekBurstTarget.reset();
        if (m_rememberedVolume) {
            try {
                setPlaybackVolume(*ref().read(localStorageProvider), *m_rememberedVolume);
            } catch (...) {
            }
        }
    });
    return std::nullopt;
}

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
    const auto *current = stateOrNull();
    PlayerFailure failure;
    if (current && *current) {
        failure.type = (*current)->type;
        failure.streamId = (*current)->streamId;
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
    auto engine = factory(read(playerAudioPresetProvider), read(subtitleSizeProvider), options);
    return engine.release();
}

QCoro::Task<> PlayerNotifier::startEngine(PlaybackEngine *engine)
{
    auto self = retainSelf();
    QPointer<PlaybackEngine> guard(engine);
    m_startingEngines.append(guard);
    std::exception_ptr failure;
    try {
        co_await withinTime(applyRememberedPlaybackVolume(engine), kStartStepLimit);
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
        const auto *current = stateOrNull();
        if (mounted() && current && *current && (*current)->engine == engine)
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

// ---- volume

double PlayerNotifier::normalizePlaybackVolume(double volume)
{
    if (!std::isfinite(volume))
        return 100;
    return std::clamp(volume, 0.0, 100.0);
}

double PlayerNotifier::currentPlaybackVolume()
{
    if (!m_rememberedVolume) {
        try {
            m_rememberedVolume = getPlaybackVolume(*read(localStorageProvider));
        } catch (...) {
            return 100;
        }
    }
    return *m_rememberedVolume;
}

void PlayerNotifier::rememberPlaybackVolume(double volume)
{
    const double value = normalizePlaybackVolume(volume);
    if (m_rememberedVolume == value)
        return;
    m_rememberedVolume = value;
    std::weak_ptr weak = retainSelf();
    m_volumeSaveTimer.start(kVolumeDebounce, [this, weak, value] {
        if (!weak.lock() || !mounted())
            return;
        try {
            setPlaybackVolume(*read(localStorageProvider), value);
        } catch (...) {
        }
    });
}

void PlayerNotifier::rememberCurrentEngineVolume()
{
    if (m_engine && !m_engine->isDisposed())
        rememberPlaybackVolume(m_engine->volume());
}

QCoro::Task<> PlayerNotifier::flushRememberedPlaybackVolume()
{
    m_volumeSaveTimer.stop();
    if (m_rememberedVolume && mounted()) {
        try {
            setPlaybackVolume(*read(localStorageProvider), *m_rememberedVolume);
        } catch (...) {
        }
    }
    co_return;
}

QCoro::Task<> PlayerNotifier::applyRememberedPlaybackVolume(PlaybackEngine *engine)
{
    try {
        co_await engine->setVolume(currentPlaybackVolume());
    } catch (...) {
    }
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

// ---- session

QCoro::Task<> PlayerNotifier::disposePlayer()
{
    auto self = retainSelf();
    ++m_openGeneration;
    m_catchupSession.reset();
    const auto *current = stateOrNull();
    const QString type = (current && *current) ? (*current)->type : QString();

    rememberCurrentEngineVolume();
    co_await flushRememberedPlaybackVolume();
    m_progressTimer.stop();
    m_progressGuard.reset();
    detachWatchdogs();
    stopRecentLiveWatch();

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

    m_liveRecoveryInProgress = false;
    m_livePausedByUser = false;
    m_liveRecovering = false;
    m_liveRetryRound = 0;
    resetLiveRecoveryAttempts();
    m_vodRecoveryInProgress = false;
    resetVodRecoveryAttempts();
    clearVodInterruption();

    const bool vod = type == playertype::movie || type == playertype::series;
    if (vod && !read(incognitoModeProvider))
        refreshHistory(true);
}

void PlayerNotifier::refreshHistory(bool push)
{
    ref().invalidate(watchHistoryProvider);
    if (!push)
        return;
    if (auto sync = read(tavoroRemoteSyncServiceProvider)) {
        [](std::shared_ptr<TavoroRemoteSyncService> s) -> QCoro::Task<> {
            try {
                co_await s->pushHistoryForActiveProfile(false);
            } catch (...) {
            }
        }(sync);
    }
}

void PlayerNotifier::detachWatchdogs()
{
    for (const auto &c : std::as_const(m_liveErrorConnections))
        QObject::disconnect(c);
    m_liveErrorConnections.clear();
    detachLiveStartupWatchdog();
    detachLiveRecoveryWatchdog();
    detachVodRecoveryWatchdog();
}

void PlayerNotifier::holdLocalPlayback()
{
    const auto *current = stateOrNull();
    if (!m_engine || !current || !*current)
        return;
    if ((*current)->isLive()) {
        m_livePausedByUser = true;
        m_liveNotPlayingTimer.stop();
        m_liveStallTimer.stop();
    } else
        m_vodPausedByUser = true;
    [](QPointer<PlaybackEngine> e) -> QCoro::Task<> {
        try {
            if (e)
                co_await e->pause();
        } catch (...) {
        }
    }(m_engine);
}

void PlayerNotifier::releaseLocalPlaybackHold()
{
    if (!m_engine)
        return;
    m_livePausedByUser = false;
    m_vodPausedByUser = false;
    if (!m_engine->playing()) {
        [](QPointer<PlaybackEngine> e) -> QCoro::Task<> {
            try {
                if (e)
                    co_await e->play();
            } catch (...) {
            }
        }(m_engine);
    }
}

} // namespace tavoro
