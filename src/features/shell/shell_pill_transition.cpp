/*
 * Moves a linear position between 0 and 1 by elapsed clock time and shapes it with an easing curve
 * on reading. enter() and leave() both go through run(), which notes the starting position and
 * time; a periodic timer then calls step() until the end is reached.
 */
#include "shell_pill_transition.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace tavoro {
namespace {

constexpr fw::Millis kFrame{16};

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeOutCubic()
{
    static const QEasingCurve curve = bezier({0.215, 0.61}, {0.355, 1.0});
    return curve;
}

const QEasingCurve &easeInCubic()
{
    static const QEasingCurve curve = bezier({0.55, 0.055}, {0.675, 0.19});
    return curve;
}

} // namespace

ShellPillTransition::ShellPillTransition(QObject *parent) : QObject(parent) {}

ShellPillTransition::ShellPillTransition(fw::Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock) {}

qreal ShellPillTransition::value() const
{
    // The end points skip the curve, so a resting pill is exactly 0 or 1.
    if (m_linear <= 0 || m_linear >= 1)
        return std::clamp(m_linear, 0.0, 1.0);
    return (m_leaving ? easeInCubic() : easeOutCubic()).valueForProgress(m_linear);
}

void ShellPillTransition::show()
{
    // Without this stop, a pending step would overwrite the position from the old start time.
    m_frames.stop();
    m_linear = 1;
    if (m_leaving) {
        m_leaving = false;
        Q_EMIT leavingChanged();
    }
    Q_EMIT valueChanged();
}

void ShellPillTransition::enter() { run(false); }

void ShellPillTransition::leave() { run(true); }

void ShellPillTransition::run(bool leaving)
{
    if (leaving != m_leaving) {
        m_leaving = leaving;
        Q_EMIT leavingChanged();
    }
    m_from = m_linear;
    m_start = clock().monotonic();
    m_frames.startPeriodic(kFrame, [this] { step(); }, clock());
    Q_EMIT valueChanged();
}

void ShellPillTransition::step()
{
    // Progress comes from the clock, not from counted frames, so late ticks do not lengthen the
    // switch. Leaving from 0.5 takes 110 ms: 0.5 - 110/220 = 0.
    const qreal elapsed = qreal((clock().monotonic() - m_start).count()) / qreal(kDuration.count());
    m_linear = std::clamp(m_leaving ? m_from - elapsed : m_from + elapsed, 0.0, 1.0);
    const bool done = m_leaving ? m_linear <= 0 : m_linear >= 1;
    // Stopped before the signals, so a handler that starts a new run does not have its timer
    // stopped afterwards.
    if (done)
        m_frames.stop();
    Q_EMIT valueChanged();
    if (done && m_leaving)
        Q_EMIT left();
}

} // namespace tavoro
