// The types of the pages most often opened from the shell, read before they are asked for: the
// first open of each then only makes its objects. Read on the UI thread, as the pages read their
// parts' types (Qt 6.4's type loader does not bear its own thread reading while the UI thread
// reads others), so in one stretch between two frames: right after a frame the window drew, or
// at once when it draws none; and not while the engine builds a page's parts between frames (a
// page filling in), whose slices it would join.
#pragma once

#include "framework/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace tavoro {

namespace fw {
class Router;
}

// Once the router has stayed past the entry pages for kSettle with the intro done (and again after
// each return to them), and `building` has not held at a frame for kQuiet, `read` is given the
// sources.
class PagesAhead : public QObject {
public:
    // the profile's opening and the first page's entrance are over by then
    static constexpr fw::Millis kSettle{500};
    // no frame for this long: the window is not drawing, there is no next frame to keep clear of
    static constexpr fw::Millis kIdle{50};
    // no building seen at a frame for this long: the page has filled in
    static constexpr fw::Millis kQuiet{300};

    PagesAhead(fw::Router *router, std::function<bool()> introFinished, std::function<bool()> building,
               QList<QUrl> sources, std::function<void(const QList<QUrl> &)> read, QObject *parent = nullptr);

    // To call when the intro has finished.
    void introChanged() { update(); }
    // To call after each frame the window draws, once it is drawn (a queued connection).
    void frameDrawn();
    // How many times the sources were read (for tests).
    int reads() const { return m_reads; }

private:
    void update();
    void settled();
    bool quiet(fw::Millis now) const;
    void read();

    QPointer<fw::Router> m_router;
    std::function<bool()> m_introFinished;
    std::function<bool()> m_building;
    QList<QUrl> m_sources;
    std::function<void(const QList<QUrl> &)> m_read;
    bool m_pending{true};
    bool m_due{false};
    std::optional<fw::Millis> m_lastFrame;
    std::optional<fw::Millis> m_lastBuilding;
    int m_reads{0};
    fw::Timer m_settle;
};

} // namespace tavoro
