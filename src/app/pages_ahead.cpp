/*
 * Waits for a calm moment after the entry pages, then hands out the sources one by one. m_pending
 * says a round is still owed, m_due that the settle time has passed and only the right moment is
 * missing. That moment comes from the settle timer or from a drawn frame, whichever finds it
 * first.
 */
#include "pages_ahead.h"

#include "entry_graphics_release.h"
#include "framework/router.h"

namespace tavoro {

PagesAhead::PagesAhead(fw::Router *router, std::function<bool()> introFinished, std::function<bool()> building,
                       QList<QUrl> sources, std::function<void(const QUrl &)> read, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_introFinished(std::move(introFinished))
    , m_building(std::move(building))
    , m_sources(std::move(sources))
    , m_read(std::move(read))
{
    if (router)
        connect(router, &fw::Router::locationChanged, this, &PagesAhead::update);
    update();
}

void PagesAhead::update()
{
    if (!m_router)
        return;
    if (isEntryPath(m_router->path())) {
        m_pending = true;
        m_due = false;
        m_settle.stop();
        m_turn.stop();
        return;
    }
    // Once due, further page changes no longer restart the wait; only an entry page does.
    if (!m_pending || m_due || m_router->path().isEmpty() || !m_introFinished())
        return;
    // counted from the last page change: each one has an entrance of its own
    m_settle.start(kSettle, [this] { settled(); });
}

void PagesAhead::settled()
{
    const fw::Millis now = fw::Clock::instance().monotonic();
    if (m_building())
        m_lastBuilding = now;
    // With the last frame at 1000 ms and the timer firing at 1030, 30 is below kIdle: the read is
    // left to the next frame, or to another look at 1330.
    if ((!m_lastFrame || now - *m_lastFrame >= kIdle) && quiet(now)) {
        read();
        return;
    }
    // the next frame reads them, or, for a window that has stopped drawing, this again
    m_due = true;
    m_settle.start(kQuiet, [this] { settled(); });
}

bool PagesAhead::quiet(fw::Millis now) const
{
    return !m_lastBuilding || now - *m_lastBuilding >= kQuiet;
}

void PagesAhead::frameDrawn()
{
    const fw::Millis now = fw::Clock::instance().monotonic();
    m_lastFrame = now;
    if (m_building())
        m_lastBuilding = now;
    if (m_due && quiet(now))
        read();
}

void PagesAhead::read()
{
    // The timer may still be running when a frame starts the read; firing later, it would begin a
    // second round.
    m_settle.stop();
    m_due = false;
    m_pending = false;
    m_next = 0;
    m_turn.start(kTurn, [this] { readNext(); });
}

void PagesAhead::readNext()
{
    if (m_next >= m_sources.size())
        return;
    ++m_reads;
    m_read(m_sources.at(m_next++));
    if (m_next < m_sources.size())
        m_turn.start(kTurn, [this] { readNext(); });
}

} // namespace tavoro
