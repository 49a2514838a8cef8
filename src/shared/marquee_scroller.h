// Drives a marquee's shift on the injectable clock: frames only while the text slides; during
// each rest it asks for no frames and wakes 50 ms before the next slide.
#pragma once

#include "framework/clock.h"
#include "marquee_timing.h"

#include <QQuickItem>

namespace tavoro {

class MarqueeScroller : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // the text's natural one-line width and the width it is given; they decide the distance
    Q_PROPERTY(qreal textWidth READ textWidth WRITE setTextWidth NOTIFY distanceChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY distanceChanged)
    Q_PROPERTY(qreal distance READ distance NOTIFY distanceChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(int periodMs READ periodMs NOTIFY distanceChanged)
    Q_PROPERTY(bool resting READ resting NOTIFY restingChanged)

public:
    explicit MarqueeScroller(QQuickItem *parent = nullptr);
    ~MarqueeScroller() override;

    qreal textWidth() const { return m_textWidth; }
    void setTextWidth(qreal w);
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal w);
    qreal distance() const { return m_timing.distance; }
    // A new distance restarts the cycle at its first rest; the same distance keeps it.
    void setDistance(qreal distance);
    bool running() const { return m_running; }
    void setRunning(bool running);
    qreal offset() const { return m_offset; }
    int periodMs() const { return m_timing.periodMs; }
    // True while the marquee asks for no frames (inside a rest).
    bool resting() const { return m_resting; }

    // One frame: updates the offset from the clock and decides whether to rest.
    Q_INVOKABLE void tick();

    void setClock(fw::Clock *clock) { m_clock = clock; }

Q_SIGNALS:
    void distanceChanged();
    void runningChanged();
    void offsetChanged();
    void restingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void restart();
    void wake();
    void setResting(bool on);
    void setOffset(qreal offset);
    void followFrames(bool on);

    MarqueeTiming m_timing;
    qreal m_textWidth{0};
    qreal m_availableWidth{0};
    bool m_running{true};
    bool m_resting{false};
    qreal m_offset{0};
    fw::Millis m_start{0};
    fw::Timer m_holdTimer; // on the clock it was armed on, which may change or go before it
    fw::Clock *m_clock{nullptr};
    QMetaObject::Connection m_frames;
};

} // namespace tavoro
