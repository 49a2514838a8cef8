/*
 * A repeating timer drives QML incubation while objects are waiting and stops once none are. Each
 * tick either builds one slice or is skipped, judged by two clocks: the time since the last tick
 * and the time since the last slice.
 */
#include "sliced_incubation.h"

#include <QQmlEngine>
#include <QTimerEvent>

namespace tavoro::fw {

SlicedIncubationController::SlicedIncubationController(QObject *parent)
    : QObject(parent)
{
}

void SlicedIncubationController::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_timer.isActive()) {
        m_timer.start(kPauseMs, Qt::PreciseTimer, this);
        m_sinceTurn.start();
        m_sinceBuild.start();
    } else if (count == 0) {
        m_timer.stop();
    }
}

void SlicedIncubationController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // let go while the loop keeps coming from long stretches, but not for long, so the building
    // always goes on
    if (m_sinceTurn.nsecsElapsed() > qint64(kAwayMs) * 1000000 && m_sinceBuild.nsecsElapsed() < qint64(kHeldMs) * 1000000) {
        // Only the turn clock restarts, so skips add up: a tick 5 ms after the previous one is
        // skipped 10 ms after the last slice, but builds at 32 ms.
        m_sinceTurn.start();
        return;
    }
    incubateFor(kSliceMs);
    m_sinceTurn.start();
    m_sinceBuild.start();
    if (incubatingObjectCount() == 0)
        m_timer.stop();
}

void useSlicedIncubation(QQmlEngine &engine)
{
    if (!engine.incubationController())
        engine.setIncubationController(new SlicedIncubationController(&engine));
}

} // namespace tavoro::fw
