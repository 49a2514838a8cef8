#include "script_heap_pacer.h"

#include <QTimerEvent>

#include <algorithm>

namespace tavoro {

ScriptHeapPacer::ScriptHeapPacer(QObject *parent) : QObject(parent) {}

void ScriptHeapPacer::made(int count)
{
    const int added = std::max(0, count);
    m_inAll += added;
    m_since += added;
}

void ScriptHeapPacer::restart()
{
    m_inAll = 0;
    m_since = 0;
}

bool ScriptHeapPacer::collectSoon()
{
    if (m_turn.isActive())
        return true;
    const int before = m_inAll - m_since;
    if (m_since < std::max(least, before / 2))
        return false;
    // not at once: the frame asking is still in its stretch; a timer of 1 ms lets the loop's
    // waiting events and timers run between the two
    m_turn.start(1, Qt::PreciseTimer, this);
    return true;
}

void ScriptHeapPacer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_turn.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_turn.stop();
    m_since = 0;
    if (QQmlEngine *engine = qmlEngine(this))
        engine->collectGarbage();
    Q_EMIT collected();
}

} // namespace tavoro
