/*
 * Runs the intro as a chain of phases on a frame timer that advance() re-arms after a frame until
 * the end is reached. Intro time comes from the clock's distance to the phase start, not from
 * counted frames, so a late frame skips ahead instead of slowing the intro. A second timer bounds
 * first the loading and then the hold, and setPhase() marks the start from which the next phase is
 * measured.
 */
#include "intro_timeline.h"

#include "core/colors/ambient_color_derivations.h"

#include "intro_scene.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

using namespace introtime;

double introProgress(double t, double start, double end)
{
    // end must differ from start. With t 1500, start 1000 and end 2000 the result is 0.5.
    return std::clamp((t - start) / (end - start), 0.0, 1.0);
}

double introEaseOut(double p)
{
    return ambient::cubicBezierEase(0.215, 0.61, 0.355, 1.0, p);
}

IntroTimeline::IntroTimeline(QObject *parent) : QObject(parent) {}

double IntroTimeline::easeInOut(double p) const
{
    return introEaseInOut(p);
}

double IntroTimeline::easeIn(double p) const
{
    return introEaseIn(p);
}

IntroTimeline::IntroTimeline(fw::Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock) {}

IntroTimeline::~IntroTimeline() = default;

void IntroTimeline::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    Q_EMIT stateChanged();
}

void IntroTimeline::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT stateChanged();
    // Readiness that comes before the hold point is just remembered; advance() reads it when t
    // gets there.
    if (m_ready && m_phase == Phase::Holding)
        flyIn();
}

void IntroTimeline::setPhase(Phase phase)
{
    m_phase = phase;
    m_phaseStart = clock().monotonic();
    m_phaseStartT = m_t;
    Q_EMIT stateChanged();
}

void IntroTimeline::start()
{
    if (m_phase != Phase::Idle)
        return;
    if (!m_enabled) {
        finish();
        return;
    }
    setPhase(Phase::Loading);
    m_limit.start(kSceneLimit, [this] { sceneFailed(); }, clock());
}

void IntroTimeline::sceneLoaded()
{
    if (m_phase != Phase::Loading)
        return;
    m_limit.stop();
    setPhase(Phase::Playing);
    schedule();
}

void IntroTimeline::sceneFailed()
{
    if (m_phase == Phase::Loading)
        finish();
}

void IntroTimeline::schedule()
{
    m_frames.start(kFrame, [this] { advance(); }, clock());
}

void IntroTimeline::advance()
{
    const double elapsed = double((clock().monotonic() - m_phaseStart).count());
    switch (m_phase) {
    case Phase::Playing:
        m_t = std::min(kHoldMs, elapsed);
        // Compared with >=, because frames some 16 ms apart seldom land on the cue exactly; the
        // flag keeps later frames from cueing again.
        if (!m_soundCued && m_t >= kSoundMs) {
            m_soundCued = true;
            Q_EMIT soundCue();
        }
        Q_EMIT tick();
        if (m_t >= kHoldMs) {
            if (m_ready) {
                flyIn();
            } else {
                setPhase(Phase::Holding);
                m_limit.start(kHoldLimit, [this] { flyIn(); }, clock());
                schedule();
            }
            // Both branches above have already armed the next frame.
            return;
        }
        break;
    case Phase::Holding:
        // 3900 ms into the hold is 1300 ms into the second loop, so idle is 0.5.
        m_idle = std::fmod(elapsed, kIdleLoopMs) / kIdleLoopMs;
        Q_EMIT tick();
        break;
    case Phase::Flying:
        m_t = std::min(kTotalMs, m_phaseStartT + elapsed);
        Q_EMIT tick();
        if (m_t >= kTotalMs) {
            finish();
            return;
        }
        break;
    default:
        return;
    }
    schedule();
}

void IntroTimeline::flyIn()
{
    if (m_phase != Phase::Holding && m_phase != Phase::Playing)
        return;
    m_limit.stop();
    m_idle = 0;
    // Set before setPhase(), which takes m_t as the flight's start: 100 ms later t is 2300.
    m_t = kHoldMs;
    setPhase(Phase::Flying);
    schedule();
}

void IntroTimeline::finish()
{
    if (m_phase == Phase::Finished)
        return;
    m_frames.stop();
    m_limit.stop();
    setPhase(Phase::Finished);
    Q_EMIT introFinished();
}

} // namespace tavoro
