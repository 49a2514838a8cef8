// Builds what the views make between frames (asynchronous loaders, nested delegates) in slices of
// a few milliseconds with the event loop run between them, so a frame, a key or a timer waits one
// slice at most. Qt's own controller, under the render loop that draws on the UI thread, builds
// for 10 ms at a go every 10 ms: with the frame drawn after it, more than a frame. After the loop
// was away longer than a slice (a frame drawn, a long event), the next turn is let go by once, so
// what waited meanwhile runs before more is built rather than one slice after the frame.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlIncubationController>

namespace tavoro::fw {

class SlicedIncubationController : public QObject, public QQmlIncubationController {
public:
    // One slice's building, and the pause after it in which the loop runs events and frames.
    static constexpr int kSliceMs = 4;
    static constexpr int kPauseMs = 1;
    // a turn that comes later than this after the last one follows other work, and builds nothing
    static constexpr int kAwayMs = kSliceMs;

    explicit SlicedIncubationController(QObject *parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    // since the end of the last turn
    QElapsedTimer m_sinceTurn;
    bool m_letGo{false};
};

// Gives engine the sliced controller (owned by the engine) unless it has one; before its first
// window, whose own controller would otherwise be taken.
void useSlicedIncubation(QQmlEngine &engine);

} // namespace tavoro::fw
