/*
 * Slides an overlong text by publishing an offset computed from the time since the last restart.
 * While the text moves, each tick asks for another frame, whose afterAnimating signal brings the
 * next tick. During a long enough pause the frames stop and a timer resumes them. A change of
 * distance or of running starts the cycle again from offset 0.
 */
#include "marquee_scroller.h"

#include <QQuickWindow>

#include <cmath>

namespace tavoro {

MarqueeScroller::MarqueeScroller(QQuickItem *parent) : QQuickItem(parent) {}

MarqueeScroller::~MarqueeScroller() = default;

void MarqueeScroller::setTextWidth(qreal w)
{
    m_textWidth = w;
    setDistance(marqueeDistance(m_textWidth, m_availableWidth));
}

void MarqueeScroller::setAvailableWidth(qreal w)
{
    m_availableWidth = w;
    setDistance(marqueeDistance(m_textWidth, m_availableWidth));
}

void MarqueeScroller::setDistance(qreal distance)
{
    // qFuzzyCompare does not work against 0, a usual distance here, so both sides are shifted by
    // 1.
    if (qFuzzyCompare(distance + 1, m_timing.distance + 1))
        return;
    m_timing = MarqueeTiming::forDistance(distance);
    Q_EMIT distanceChanged();
    restart();
}

void MarqueeScroller::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    restart();
}

void MarqueeScroller::restart()
{
    // Must come before tick, which returns early while resting and would leave the old hold timer
    // in charge.
    wake();
    m_start = clock().monotonic();
    setOffset(0);
    tick();
}

void MarqueeScroller::tick()
{
    if (!m_running || m_timing.periodMs <= 0) {
        setOffset(0);
        followFrames(false);
        return;
    }
    const double elapsed = double((clock().monotonic() - m_start).count());
    // The phase runs from 0 up to but not including 1: 2500 ms into a 2000 ms period gives 500 /
    // 2000 = 0.25.
    const double phase = std::fmod(elapsed, double(m_timing.periodMs)) / m_timing.periodMs;
    setOffset(m_timing.offsetAt(phase));
    // A tick from itemChange can arrive during a rest; the hold timer already set will resume the
    // frames.
    if (m_resting)
        return;
    const std::optional<double> remaining = m_timing.pauseRemaining(phase);
    if (remaining && *remaining > marquee::kMinRestWorthMutingMs) {
        // rest: no frames until just before the slide resumes
        setResting(true);
        followFrames(false);
        // Resting is cleared before the tick, or that tick would return without asking for frames.
        m_holdTimer.start(fw::Millis(std::lround(*remaining - marquee::kWakeEarlyMs)), [this] { wake(); tick(); }, clock());
        return;
    }
    followFrames(true);
}

void MarqueeScroller::wake()
{
    m_holdTimer.stop();
    setResting(false);
}

void MarqueeScroller::setResting(bool on)
{
    if (on == m_resting)
        return;
    m_resting = on;
    Q_EMIT restingChanged();
}

void MarqueeScroller::setOffset(qreal offset)
{
    if (qFuzzyCompare(offset + 1, m_offset + 1))
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}

void MarqueeScroller::followFrames(bool on)
{
    QQuickWindow *w = window();
    if (!on || !w || !isVisible()) {
        disconnect(m_frames);
        return;
    }
    // Runs at every moving tick, so it connects only when no connection is alive.
    if (!m_frames)
        m_frames = connect(w, &QQuickWindow::afterAnimating, this, &MarqueeScroller::tick);
    // Requests the next frame; without it an otherwise still scene would stop drawing, and the
    // ticks with it.
    w->update();
}

void MarqueeScroller::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // The connection belongs to the former window; once it is dropped, tick can connect to the
        // new one.
        disconnect(m_frames);
        tick();
    } else if (change == ItemVisibleHasChanged) {
        // a hidden marquee keeps time but asks for no frames
        tick();
    }
}

} // namespace tavoro
