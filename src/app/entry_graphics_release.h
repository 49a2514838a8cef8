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

namespace tavoro {

namespace fw {
class Router;
}

// Sign-in and the profile picker: the pages before the shell.
bool isEntryPath(QStringView path);

// From the start, and again after each return to an entry page: once the router has stayed on one
// page past them for kSettle with the intro done, `release` runs once (the window's
// releaseResources(); what the shown page needs is made again for its next frame).
class EntryGraphicsRelease : public QObject {
public:
    // the profile's opening and the first page's entrance are over by then
    static constexpr fw::Millis kSettle{2000};

    EntryGraphicsRelease(fw::Router *router, std::function<bool()> introFinished, std::function<void()> release,
                         QObject *parent = nullptr);

    // To call when the intro has finished.
    void introChanged() { update(); }
    // How many times the graphics were released (for tests).
    int releases() const { return m_releases; }

private:
    void update();

    QPointer<fw::Router> m_router;
    std::function<bool()> m_introFinished;
    std::function<void()> m_release;
    bool m_pending{true};
    int m_releases{0};
    fw::Timer m_settle;
};

} // namespace tavoro
