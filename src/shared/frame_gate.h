// Opens once a frame drawn while it is ready (and in a window) has reached the screen. A view
// makes what its first frame of delegates does not show (their pointer handlers) only then, so
// that frame comes sooner.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class FrameGate : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // a frame counts only once this holds (the view has rows): one drawn before shows no delegates
    Q_PROPERTY(bool ready READ isReady WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // after a long frame it opens in a turn of the loop of its own, not in the frame's stretch:
    // for a part that takes a good few milliseconds to make
    Q_PROPERTY(bool apart READ isApart WRITE setApart NOTIFY apartChanged)

public:
    explicit FrameGate(QQuickItem *parent = nullptr);
    ~FrameGate() override;

    bool isReady() const { return m_ready; }
    void setReady(bool ready);
    bool isOpen() const { return m_open; }
    bool isApart() const { return m_apart; }
    void setApart(bool apart);
    // Closes an open gate, to open again once a frame drawn while it is ready is on screen: a
    // step taken each time it opens comes a frame after the last.
    Q_INVOKABLE void again();

Q_SIGNALS:
    void readyChanged();
    void openChanged();
    void apartChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // a frame that took this long is followed by a turn of the loop before the gate opens
    static constexpr qint64 kLongFrameMs = 6;

    void follow(QQuickWindow *window);
    void openNow();
    void unfollow();

    bool m_ready{true};
    bool m_open{false};
    bool m_apart{false};
    // a frame's animations were run with the gate in its window: that frame includes it
    bool m_inFrame{false};
    // since that frame's animations: how long it took to draw
    QElapsedTimer m_frameClock;
    QMetaObject::Connection m_animated;
    QMetaObject::Connection m_swapped;
    // a long frame is out: opens on the loop's next turn of timers, not in the frame's stretch
    QBasicTimer m_opening;
};

} // namespace tavoro
