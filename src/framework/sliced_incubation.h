// Builds what the views make between frames (asynchronous loaders, nested delegates) in slices of
// a few milliseconds with the event loop run between them, so a frame, a key or a timer waits one
// slice at most. Qt's own controller, under the render loop that draws on the UI thread, builds
// for 10 ms at a go every 10 ms: with the frame drawn after it, more than a frame. A turn that
// comes after the loop was away longer than a slice (a frame drawn, a long event, in the same
// turn of timers) is let go by, so what waited meanwhile runs before more is built rather than a
// slice being added to the frame; held that way for longer than kHeldMs, it builds all the same.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlIncubationController>

namespace tavoro::fw {

class SlicedIncubationController : public QObject, public QQmlIncubationController {
public:
    // One slice's building, and the pause after it in which the loop runs events and frames. A
    // slice often shares its turn with a frame (up to 10 ms drawn in software) and now and then
    // with the script collector: at 4 ms the three went over a frame.
    static constexpr int kSliceMs = 2;
    static constexpr int kPauseMs = 1;
    // a turn that comes later than this after the last one follows other work, and builds nothing
    static constexpr int kAwayMs = kSliceMs;
    // the longest the building waits for a turn that follows no long stretch (about two frames)
    static constexpr int kHeldMs = 32;

    explicit SlicedIncubationController(QObject *parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    // since the end of the last turn
    QElapsedTimer m_sinceTurn;
    // since the last slice built (or the building began)
    QElapsedTimer m_sinceBuild;
};

// Gives engine the sliced controller (owned by the engine) unless it has one; before its first
// window, whose own controller would otherwise be taken.
void useSlicedIncubation(QQmlEngine &engine);

} // namespace tavoro::fw
