#include "frame_gate.h"

#include <QQuickWindow>
#include <QTimerEvent>

namespace tavoro {

FrameGate::FrameGate(QQuickItem *parent) : QQuickItem(parent) {}

FrameGate::~FrameGate()
{
    unfollow();
}

void FrameGate::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    follow(window());
    Q_EMIT readyChanged();
}

void FrameGate::setApart(bool apart)
{
    if (m_apart == apart)
        return;
    m_apart = apart;
    Q_EMIT apartChanged();
}

void FrameGate::again()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT openChanged();
    follow(window());
}

void FrameGate::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        follow(value.window);
}

void FrameGate::follow(QQuickWindow *window)
{
    unfollow();
    if (m_open || !m_ready || !window)
        return;
    m_inFrame = false;
    // on the GUI thread before the frame's sync, with either render loop
    m_animated = connect(window, &QQuickWindow::afterAnimating, this, [this] {
        m_inFrame = true;
        m_frameClock.start();
    });
    // the threaded loop swaps on its render thread: handled on ours, after the frame is out;
    // a swap of a frame begun before the gate was ready is not the one it waits for. For a gate
    // apart, after a long frame (drawn on the UI thread, a software rasteriser's first programs
    // and glyphs) what opens with it is made in a turn of its own, after the loop has run its
    // waiting timers and input, not added to the frame in one stretch (the next frame's timer,
    // due first, then often comes between: the part shows a frame later).
    m_swapped = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        if (m_open || !m_inFrame)
            return;
        unfollow();
        if (m_apart && m_frameClock.elapsed() >= kLongFrameMs)
            m_opening.start(0, Qt::PreciseTimer, this);
        else
            openNow();
    }, Qt::QueuedConnection);
    window->update();
}

void FrameGate::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_opening.timerId()) {
        QQuickItem::timerEvent(event);
        return;
    }
    m_opening.stop();
    if (!m_open && m_ready)
        openNow();
}

void FrameGate::openNow()
{
    m_open = true;
    Q_EMIT openChanged();
}

void FrameGate::unfollow()
{
    m_opening.stop();
    disconnect(m_animated);
    disconnect(m_swapped);
}

} // namespace tavoro
