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
    if (count > 0 && !m_timer.isActive())
        m_timer.start(kPauseMs, Qt::PreciseTimer, this);
    else if (count == 0)
        m_timer.stop();
}

void SlicedIncubationController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    incubateFor(kSliceMs);
    if (incubatingObjectCount() == 0)
        m_timer.stop();
}

void useSlicedIncubation(QQmlEngine &engine)
{
    if (!engine.incubationController())
        engine.setIncubationController(new SlicedIncubationController(&engine));
}

} // namespace tavoro::fw
