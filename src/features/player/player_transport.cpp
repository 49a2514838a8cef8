/*
 * Turns transport commands into engine calls, choosing the path by what plays: live items are not
 * sought, a catch-up position first goes through the catch-up controller, and other items are
 * sought directly. Skip presses add up in a burst target that is kept until its timer runs out.
 * Recovery is told of a user's pause or seek before the engine is asked for it, so it already
 * knows the intent when the engine changes. Both kinds of seek end in seekEngine, which keeps the
 * task that takeSeekLanding hands out.
 */
#include "player_transport.h"

#include "catchup_controller.h"
#include "core/prefs/playback_preferences.h"
#include "engine/playback_engine.h"
#include "live_recovery.h"
#include "player_feedback.h"
#include "player_timing.h"
#include "vod_recovery.h"
#include "within_time.h"

namespace tavoro {

using namespace playertiming;

// At 95 s of 100 s a step of +10 s gives 105 s and is cut to 100 s; at 4 s a step of -10 s gives
// zero.
PlaybackDuration PlayerTransport::burstTarget(PlaybackDuration position, PlaybackDuration duration, PlaybackDuration delta)
{
    const PlaybackDuration sum = position + delta;
    if (sum < PlaybackDuration::zero())
        return PlaybackDuration::zero();
    if (duration > PlaybackDuration::zero() && sum > duration)
        return duration;
    return sum;
}

void PlayerTransport::stop()
{
    m_seekBurstTimer.stop();
    m_seekBurstTarget.reset();
}

void PlayerTransport::cancelSeekBurst()
{
    // The cells may be read only while the session is alive; the timer and the target are dropped
    // either way.
    if (m_session.alive())
        m_session.cells().read(seekFeedbackProvider.notifier()).clear();
    stop();
}

void PlayerTransport::seekRelative(PlaybackDuration delta)
{
    PlaybackEngine *engine = m_session.engine();
    const PlayerState *now = m_session.current();
    if (!engine || (now && now->isLive()))
        return;
    // Within a burst the next press builds on the last target, as the engine may not have landed
    // yet: three presses of 10 s from 60 s reach 90 s.
    const PlaybackDuration base = m_seekBurstTarget.value_or(engine->position());
    PlaybackDuration target;
    if (now && now->type == playertype::catchup) {
        // The offset turns the position in the stream into one on the programme's timeline: offset
        // 600 s, base 30 s and a step of 10 s ask for 640 s.
        const auto inStream = m_catchup.seek(*now, now->timelineOffset + base + delta);
        if (!inStream) {
            cancelSeekBurst();
            return;
        }
        target = *inStream;
    } else {
        target = burstTarget(base, engine->duration(), delta);
    }
    m_seekBurstTarget = target;
    m_seekBurstTimer.start(kSeekBurstWindow, [this] { m_seekBurstTarget.reset(); });
    m_session.cells().read(seekFeedbackProvider.notifier()).report(delta);
    m_vod.noteExplicitSeek(target);
    seekEngine(*engine, target);
}

void PlayerTransport::skip(bool forward)
{
    const auto length = std::chrono::duration_cast<PlaybackDuration>(m_session.cells().read(skipDurationProvider));
    seekRelative(forward ? length : -length);
}

void PlayerTransport::togglePlayPause()
{
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    const PlayerState *now = m_session.current();
    if (now && now->isLive()) {
        // Read before the toggle: an engine that plays now is about to be paused by the user.
        m_live.setPausedByUser(engine->playing(), false);
    } else if (now && now->isVod()) {
        if (m_vod.reopenIfStuck())
            return;
        m_vod.setPausedByUser(engine->playing());
    }
    runDetachedTask(engine->playOrPause());
}

void PlayerTransport::seekTo(PlaybackDuration position)
{
    PlaybackEngine *engine = m_session.engine();
    const PlayerState *now = m_session.current();
    if (!engine || (now && now->isLive()))
        return;
    if (now && now->type == playertype::catchup) {
        const auto inStream = m_catchup.seek(*now, position);
        if (!inStream)
            return;
        position = *inStream;
    }
    if (m_vod.retargetIfInterrupted(position))
        return;
    m_vod.noteExplicitSeek(position);
    seekEngine(*engine, position);
}

void PlayerTransport::seekEngine(PlaybackEngine &engine, PlaybackDuration target)
{
    // Failures are caught and logged inside the task, so whoever awaits the landing sees it finish
    // after a failed seek too. A newer seek replaces the task kept here.
    m_seekLanding = fw::SharedTask<void>::start([](QCoro::Task<> seek) -> QCoro::Task<> {
        try {
            co_await std::move(seek);
        } catch (...) {
            fw::logCaught("tavoro.player", "seeking");
        }
    }(engine.seek(target)));
}

void PlayerTransport::resumeAfterScrub()
{
    PlaybackEngine *engine = m_session.engine();
    if (engine && m_session.isVod() && !engine->playing()) {
        m_vod.setPausedByUser(false);
        runDetachedTask(engine->play());
    }
}

void PlayerTransport::hold()
{
    PlaybackEngine *engine = m_session.engine();
    const PlayerState *now = m_session.current();
    if (!engine || !now)
        return;
    if (now->isLive())
        m_live.setPausedByUser(true);
    else
        m_vod.setPausedByUser(true);
    // The guarded pointer is tested when the task runs, as the engine may have been destroyed by
    // then.
    runQuietly([e = QPointer<PlaybackEngine>(engine)]() -> QCoro::Task<> {
        if (e)
            co_await e->pause();
    });
}

void PlayerTransport::releaseHold()
{
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    m_live.setPausedByUser(false);
    m_vod.setPausedByUser(false);
    if (!engine->playing())
        runQuietly([e = QPointer<PlaybackEngine>(engine)]() -> QCoro::Task<> {
            if (e)
                co_await e->play();
        });
}

} // namespace tavoro
