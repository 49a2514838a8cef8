// Transport controls and source switching of the playing item.
#include "core/prefs/playback_preferences.h"
#include "player_feedback.h"
#include "player_log.h"
#include "player_notifier.h"
#include "within_time.h"

namespace tavoro {

using namespace playertiming;


PlaybackDuration PlayerNotifier::seekBurstTarget(PlaybackDuration position, PlaybackDuration duration, PlaybackDuration delta)
{
    const PlaybackDuration sum = position + delta;
    if (sum < PlaybackDuration::zero())
        return PlaybackDuration::zero();
    if (duration > PlaybackDuration::zero() && sum > duration)
        return duration;
    return sum;
}

void PlayerNotifier::seekRelative(PlaybackDuration delta)
{
    const auto *current = stateOrNull();
    if (!m_engine || (current && *current && (*current)->isLive()))
        return;
    const PlaybackDuration base = m_seekBurstTarget.value_or(m_engine->position());
    PlaybackDuration target;
    if (current && *current && (*current)->type == playertype::catchup) {
        const auto inStream = seekCatchup(**current, (*current)->timelineOffset + base + delta);
        if (!inStream) {
            cancelSeekBurst();
            return;
        }
        target = *inStream;
    } else {
        target = seekBurstTarget(base, m_engine->duration(), delta);
    }
    m_seekBurstTarget = target;
    m_seekBurstTimer.start(kSeekBurstWindow, [this] { m_seekBurstTarget.reset(); });
    read(seekFeedbackProvider.notifier()).report(delta);
    m_lastExplicitSeekAt = fw::Clock::instance().monotonic();
    rememberExplicitVodSeekTarget(target);
    runDetachedTask(m_engine->seek(target));
}

void PlayerNotifier::skipForward() { seekRelative(std::chrono::duration_cast<PlaybackDuration>(read(skipDurationProvider))); }
void PlayerNotifier::skipBackward() { seekRelative(-std::chrono::duration_cast<PlaybackDuration>(read(skipDurationProvider))); }

void PlayerNotifier::togglePlayPause()
{
    if (!m_engine)
        return;
    const auto *current = stateOrNull();
    if (current && *current && (*current)->isLive()) {
        m_livePausedByUser = m_engine->playing();
        if (m_livePausedByUser)
            m_liveNotPlayingTimer.stop();
        runDetachedTask(m_engine->playOrPause());
        return;
    }
    if (!current || !*current || !(*current)->isVod()) {
        runDetachedTask(m_engine->playOrPause());
        return;
    }
    const bool stuck = read(vodInterruptionProvider).active
        || (!m_engine->playing() && !m_vodPausedByUser && looksLikeVodFakeEof(*m_engine));
    if (stuck) {
        markVodInterrupted();
        if (vodReopenWouldDiscardProgress(*m_engine)) {
            qCDebug(lcPlayer) << "[PLAYER] play press ignored: source still loading";
            return;
        }
        auto self = std::static_pointer_cast<PlayerNotifier>(retainSelf());
        [](std::shared_ptr<PlayerNotifier> me) -> QCoro::Task<> {
            try {
                co_await me->reopenCurrentVodSource(QStringLiteral("play press"));
            } catch (...) {
            }
        }(self);
        return;
    }
    m_vodPausedByUser = m_engine->playing();
    runDetachedTask(m_engine->playOrPause());
}

void PlayerNotifier::seekTo(PlaybackDuration position)
{
    const auto *current = stateOrNull();
    if (!m_engine || (current && *current && (*current)->isLive()))
        return;
    if (current && *current && (*current)->type == playertype::catchup) {
        const auto inStream = seekCatchup(**current, position);
        if (!inStream)
            return;
        position = *inStream;
    }
    if (read(vodInterruptionProvider).active) {
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
        m_lastKnownPositionMs = ms;
        m_resumePositionMs = ms;
        read(vodInterruptionProvider.notifier()).retarget(ms);
        return;
    }
    m_lastExplicitSeekAt = fw::Clock::instance().monotonic();
    rememberExplicitVodSeekTarget(position);
    runDetachedTask(m_engine->seek(position));
}

void PlayerNotifier::resumePlaybackAfterScrub()
{
    const auto *current = stateOrNull();
    if (!m_engine || !current || !*current)
        return;
    if ((*current)->isVod() && !m_engine->playing()) {
        m_vodPausedByUser = false;
        runDetachedTask(m_engine->play());
    }
}

QCoro::Task<bool> PlayerNotifier::resyncLive()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive() || !m_engine || m_liveRecoveryInProgress)
        co_return false;
    auto self = retainSelf();
    m_liveStallTimer.stop();
    m_liveNotPlayingTimer.stop();
    m_liveRetryTimer.stop();
    m_triedLiveSourceIds.clear();
    resetLiveRecoveryAttempts();
    m_livePausedByUser = false;
    m_liveRecoveryInProgress = true;
    const qint64 before = (*current)->streamId;
    bool result = false;
    try {
        if (co_await m_engine->resyncToLiveEdge()) {
            co_await applyRememberedPlaybackVolume(m_engine);
            result = true;
        } else {
            result = co_await reopenCurrentLiveSource();
            const auto *now = mounted() ? stateOrNull() : nullptr;
            if (!result && now && *now && (*now)->isLive() && (*now)->streamId == before) {
                m_triedLiveSourceIds.insert(before);
                result = co_await tryNextLiveSource();
            }
        }
    } catch (...) {
        m_liveRecoveryInProgress = false;
        throw;
    }
    m_liveRecoveryInProgress = false;
    if (result)
        markLiveRecoveryHealthy();
    co_return result;
}

QCoro::Task<> PlayerNotifier::setVolume(double volume)
{
    const double value = normalizePlaybackVolume(volume);
    rememberPlaybackVolume(value);
    if (m_engine)
        co_await m_engine->setVolume(value);
}

QCoro::Task<> PlayerNotifier::setAudioPreset(AudioPreset preset)
{
    read(playerAudioPresetProvider.notifier()).set(preset);
    if (m_engine)
        co_await m_engine->setAudioPreset(preset);
}

QCoro::Task<> PlayerNotifier::switchMovieSource(qint64 streamId)
{
    const auto *current = stateOrNull();
    if (!current || !*current || (*current)->type != playertype::movie)
        co_return;
    const PlayerState state = **current;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    auto self = retainSelf();
    const qint64 resume = effectiveVodResumeMs();
    co_await saveProgressNow(state.type, state.streamId);
    if (!mounted())
        co_return;
    m_triedMovieSourceIds.clear();
    co_await openVodSourceOption(state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title,
                                 playertype::movie, resume);
}

QCoro::Task<> PlayerNotifier::switchLiveSource(qint64 streamId)
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive())
        co_return;
    const PlayerState state = **current;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    auto self = retainSelf();
    m_triedLiveSourceIds.clear();
    resetLiveRecoveryAttempts();
    co_await openLiveSourceOption(state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title);
}

void PlayerNotifier::reportVodStallConfirmed()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isVod() || m_vodPausedByUser)
        return;
    m_vodStallConfirmed = true;
    markVodInterrupted();
    requestVodRecovery();
}

} // namespace tavoro
