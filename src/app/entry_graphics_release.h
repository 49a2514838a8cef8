// The window's cached graphics of the entry screens, let go of once the shell has taken over.
// The scene graph keeps every pipeline, shader program and pooled vertex buffer it has made for
// as long as the window lives, yet the intro's effects, the sign-in and profile pages and the
// profile's opening are not drawn again until the next sign-in or profile switch.
#pragma once

#include "framework/clock.h"

#include <QObject>
#include <QPointer>
#include <QStringView>

#include <functional>
#include <optional>

namespace tavoro {

namespace fw {
class Router;
}

// Sign-in and the profile picker: the pages before the shell.
bool isEntryPath(QStringView path);

// From the start, and again after each return to an entry page: once the router has stayed on one
// page past them for kSettle with the intro done, and then the window has been still for kStill,
// `release` runs once (the window's releaseResources(); what the shown page needs is made again
// for its next frame, which takes a frame's time or more: a page being scrolled would stutter).
class EntryGraphicsRelease : public QObject {
public:
    // the profile's opening and the first page's entrance are over by then
    static constexpr fw::Millis kSettle{2000};
    // no frame drawn for this long: nothing on screen moves
    static constexpr fw::Millis kStill{300};
    // at the latest this long after kSettle, for a window that never rests (the home hero's
    // slow zoom, a playing video)
    static constexpr fw::Millis kLatest{6000};

    EntryGraphicsRelease(fw::Router *router, std::function<bool()> introFinished, std::function<void()> release,
                         QObject *parent = nullptr);

    // Runs fn each time kSettle has passed, before the release waits for the window to be still.
    void setSettled(std::function<void()> fn) { m_settled = std::move(fn); }
    // To call when the intro has finished.
    void introChanged() { update(); }
    // To call at each frame the window draws.
    void frameDrawn();
    // How many times the graphics were released (for tests).
    int releases() const { return m_releases; }

private:
    void update();
    // releases once the window is still or kLatest has passed, else looks again when it may be
    void releaseWhenStill();

    QPointer<fw::Router> m_router;
    std::function<bool()> m_introFinished;
    std::function<void()> m_release;
    std::function<void()> m_settled;
    bool m_pending{true};
    // monotonic times of the last frame and of the settle's end
    std::optional<fw::Millis> m_lastFrame;
    fw::Millis m_settledAt{0};
    int m_releases{0};
    fw::Timer m_settle;
};

} // namespace tavoro
