// Transport controls and source switching of the playing item.
#include "core/prefs/playback_preferences.h"
#include "player_feedback.h"
#include "player_notifier.h"
#include "player_timing.h"

namespace tavoro {

using namespace playertiming;

// Keeps the sum between zero and the duration. From 95 s of 100 s, a step of +10 s gives 100 s; a
// duration of zero sets no upper limit, so the same step gives 105 s.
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
    const PlayerState *now = current();
    if (!m_engine || (now && now->isLive()))
        return;
    // Quick presses add up: until the timer clears it, the last target is the base, as the
    // engine's position may still lag behind. From 60 s, three presses of +10 s aim at 70, 80 and
    // 90 s.
    const PlaybackDuration base = m_seekBurstTarget.value_or(m_engine->position());
    PlaybackDuration target;
    if (now && now->type == playertype::catchup) {
        // Catch-up is asked in programme time and answers in stream time. With an offset of 600 s,
        // a base of 30 s and a step of 10 s, the request is for 640 s. Without an answer the burst
        // ends and the engine gets no seek from here.
        const auto inStream = m_catchup.seek(*now, now->timelineOffset + base + delta);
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
    m_vod.noteExplicitSeek(target);
    runDetachedTask(m_engine->seek(target));
}

void PlayerNotifier::skipForward() { seekRelative(std::chrono::duration_cast<PlaybackDuration>(read(skipDurationProvider))); }
void PlayerNotifier::skipBackward() { seekRelative(-std::chrono::duration_cast<PlaybackDuration>(read(skipDurationProvider))); }

void PlayerNotifier::togglePlayPause()
{
    if (!m_engine)
        return;
    // playing() is read before the toggle, so true means that this press is a pause; read
    // afterwards it could say the opposite.
    const PlayerState *now = current();
    if (now && now->isLive())
        m_live.setPausedByUser(m_engine->playing(), false);
    else if (now && now->isVod()) {
        // True uses up the press: the engine is not toggled as well.
        if (m_vod.reopenIfStuck())
            return;
        m_vod.setPausedByUser(m_engine->playing());
    }
    runDetachedTask(m_engine->playOrPause());
}

// For catch-up the position counts along the programme and is turned into stream time before
// anything else sees it. For other on-demand items it is used as given.
void PlayerNotifier::seekTo(PlaybackDuration position)
{
    const PlayerState *now = current();
    if (!m_engine || (now && now->isLive()))
        return;
    if (now && now->type == playertype::catchup) {
        const auto inStream = m_catchup.seek(*now, position);
        if (!inStream)
            return;
        position = *inStream;
    }
    // When this returns true, the engine gets no seek from here.
    if (m_vod.retargetIfInterrupted(position))
        return;
    m_vod.noteExplicitSeek(position);
    runDetachedTask(m_engine->seek(position));
}

void PlayerNotifier::resumePlaybackAfterScrub()
{
    const PlayerState *now = current();
    if (m_engine && now && now->isVod() && !m_engine->playing()) {
        // The pause mark goes before play(), so the restarted item no longer counts as paused by
        // the user.
        m_vod.setPausedByUser(false);
        runDetachedTask(m_engine->play());
    }
}

QCoro::Task<> PlayerNotifier::setVolume(double volume)
{
    const double value = PlaybackVolume::normalize(volume);
    // Remembered even without an engine, when there is nothing to apply the level to yet.
    m_volume.remember(value);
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
    const PlayerState *now = current();
    if (!now || now->type != playertype::movie)
        co_return;
    // A copy, because now points to the published state, which can be replaced while the save or
    // the open is waiting.
    const PlayerState state = *now;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    auto self = retainSelf();
    // The resume point is taken and progress saved under the old stream id before the open
    // replaces the item.
    const qint64 resume = m_vod.effectiveResumeMs();
    co_await m_progress.saveNow(state.type, state.streamId);
    if (!mounted())
        co_return;
    m_vod.forgetTriedSources();
    co_await openVodSource({state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title, playertype::movie,
                            resume, {}, {}});
}

QCoro::Task<> PlayerNotifier::switchLiveSource(qint64 streamId)
{
    const PlayerState *now = current();
    if (!now || !now->isLive())
        co_return;
    const PlayerState state = *now;
    const int index = state.indexOfStream(streamId);
    if (index < 0 || streamId == state.streamId)
        co_return;
    // Unlike a film switch, this takes no resume point and saves no progress, and so has no wait
    // before the open.
    auto self = retainSelf();
    m_live.forgetTriedSources();
    co_await openLiveSourceOption(state.sourceOptions[index], state.posterUrl, index, state.sourceOptions, state.title);
}

} // namespace tavoro
