#include "entry_graphics_release.h"

#include "framework/router.h"
#include "shared/router/app_routes.h"

#include <algorithm>

namespace tavoro {

bool isEntryPath(QStringView path)
{
    return path == approutes::signIn || path == approutes::profilePicker;
}

EntryGraphicsRelease::EntryGraphicsRelease(fw::Router *router, std::function<bool()> introFinished,
                                           std::function<void()> release, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_introFinished(std::move(introFinished))
    , m_release(std::move(release))
{
    if (router)
        connect(router, &fw::Router::locationChanged, this, &EntryGraphicsRelease::update);
    update();
}

void EntryGraphicsRelease::update()
{
    if (!m_router)
        return;
    if (isEntryPath(m_router->path())) {
        m_pending = true;
        m_settle.stop();
        return;
    }
    if (!m_pending || !m_introFinished())
        return;
    // counted from the last page change: a release in the middle of one rebuilds every pipeline
    // of the page coming in and of the page going out in the frames the user watches
    m_settle.start(kSettle, [this] {
        // back on an entry page meanwhile: the timer was stopped there
        m_settledAt = fw::Clock::instance().monotonic();
        if (m_settled)
            m_settled();
        releaseWhenStill();
    });
}

void EntryGraphicsRelease::frameDrawn()
{
    m_lastFrame = fw::Clock::instance().monotonic();
}

void EntryGraphicsRelease::releaseWhenStill()
{
    const fw::Millis now = fw::Clock::instance().monotonic();
    const fw::Millis still = m_lastFrame ? now - *m_lastFrame : kStill;
    const fw::Millis left = kLatest - (now - m_settledAt);
    if (still < kStill && left > fw::Millis(0)) {
        m_settle.start(std::min(kStill - still, left), [this] { releaseWhenStill(); });
        return;
    }
    m_pending = false;
    ++m_releases;
    m_release();
}

} // namespace tavoro
