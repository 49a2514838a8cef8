// The types of the pages most often opened from the shell, read before they are asked for: the
// first open of each then only makes its objects. Read on the UI thread, as the pages read their
// parts' types (Qt 6.4's type loader does not bear its own thread reading while the UI thread
// reads others), one page a turn of the event loop, from right after a frame the window drew (or
// at once when it draws none); and not while the engine builds a page's parts between frames (a
// page filling in), whose slices they would join.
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
// each return to them), and `building` has not held at a frame for kQuiet, `read` is given each
// source in turn.
class PagesAhead : public QObject {
public:
    // the profile's opening and the first page's entrance are over by then
    static constexpr fw::Millis kSettle{500};
    // no frame for this long: the window is not drawing, there is no next frame to keep clear of
    static constexpr fw::Millis kIdle{50};
    // no building seen at a frame for this long: the page has filled in
    static constexpr fw::Millis kQuiet{300};
    // between one page's read and the next: the loop runs what waits (a key, a frame) in between
    static constexpr fw::Millis kTurn{1};

    PagesAhead(fw::Router *router, std::function<bool()> introFinished, std::function<bool()> building,
               QList<QUrl> sources, std::function<void(const QUrl &)> read, QObject *parent = nullptr);

    // To call when the intro has finished.
    void introChanged() { update(); }
    // To call after each frame the window draws, once it is drawn (a queued connection).
    void frameDrawn();
    // How many sources were read so far (for tests).
    int reads() const { return m_reads; }

private:
    void update();
    void settled();
    bool quiet(fw::Millis now) const;
    void read();
    void readNext();

    QPointer<fw::Router> m_router;
    std::function<bool()> m_introFinished;
    std::function<bool()> m_building;
    QList<QUrl> m_sources;
    std::function<void(const QUrl &)> m_read;
    bool m_pending{true};
    bool m_due{false};
    std::optional<fw::Millis> m_lastFrame;
    std::optional<fw::Millis> m_lastBuilding;
    int m_reads{0};
    qsizetype m_next{0};
    fw::Timer m_settle;
    fw::Timer m_turn;
};

} // namespace tavoro
