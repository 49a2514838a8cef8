/*
 * Measures how long the user has been idle by filtering the application's events. While started,
 * each key, pointer, wheel or touch event the filter sees stamps the clock's monotonic time, and
 * idleFor subtracts that stamp from a fresh reading.
 */
#include "user_activity_monitor.h"

#include <QCoreApplication>
#include <QEvent>

#include <limits>

namespace tavoro {

UserActivityMonitor::UserActivityMonitor(fw::Clock *clock, QObject *parent) : QObject(parent), m_clock(clock) {}

UserActivityMonitor::~UserActivityMonitor()
{
    dispose();
}

void UserActivityMonitor::start()
{
    // Without an application object this returns before m_started is set, so a later call can
    // still install the filter.
    if (m_started || !QCoreApplication::instance())
        return;
    m_started = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void UserActivityMonitor::dispose()
{
    // The destructor calls this again after an explicit dispose; the flag turns the second call
    // into a no-op.
    if (!m_started)
        return;
    m_started = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

fw::Millis UserActivityMonitor::idleFor() const
{
    if (!m_seenActivity)
        return fw::Millis(std::numeric_limits<fw::Millis::rep>::max());
    return clock().monotonic() - m_lastActivity;
}

void UserActivityMonitor::noteActivity()
{
    m_seenActivity = true;
    m_lastActivity = clock().monotonic();
}

bool UserActivityMonitor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        noteActivity();
        break;
    default:
        break;
    }
    // never consumed: the input goes on to its receiver
    return QObject::eventFilter(watched, event);
}

} // namespace tavoro
