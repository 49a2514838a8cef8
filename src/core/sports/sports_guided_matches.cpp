// The guided list a match waits for while the sports guide is read (declared with SportsMatch,
// which holds it).
#include "sports_match.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

bool SportsMatch::guidePending() const
{
    return guided && !guided->isSettled();
}

void SportsGuidedMatches::settle(QList<SportsMatch> matches)
{
    if (m_settled)
        return;
    m_settled = true;
    // a guided match never waits again (and a list never holds itself)
    for (SportsMatch &m : matches)
        m.guided.reset();
    m_matches = std::move(matches);
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    // the settling caller may be inside a cell's notification: waiters run on a later turn
    for (auto &w : waiters)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(w), Qt::QueuedConnection);
}

void SportsGuidedMatches::whenSettled(QObject *context, std::function<void(const QList<SportsMatch> &)> fn)
{
    QPointer<QObject> guard(context);
    std::weak_ptr<SportsGuidedMatches> weak = weak_from_this();
    auto call = [guard, weak, fn = std::move(fn)] {
        const std::shared_ptr<SportsGuidedMatches> self = weak.lock();
        if (self && guard)
            fn(self->m_matches);
    };
    if (m_settled)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    else
        m_waiters.push_back(std::move(call));
}

void SportsGuidedMatches::Awaiter::await_suspend(std::coroutine_handle<> h)
{
    // the frame holds this awaiter and with it the list, so the list outlives the wait
    guided->m_waiters.push_back([h] { h.resume(); });
}

QCoro::Task<SportsMatch> sportsGuidedSelf(SportsMatch match)
{
    if (!match.guided)
        co_return match;
    const std::shared_ptr<SportsGuidedMatches> guided = match.guided;
    const QList<SportsMatch> list = co_await *guided;
    for (const SportsMatch &m : list)
        if (m.fixture.id == match.fixture.id)
            co_return m;
    co_return match;
}

SportsMatch sportsGuidedSelfNow(const SportsMatch &match)
{
    if (!match.guided || !match.guided->isSettled())
        return match;
    for (const SportsMatch &m : match.guided->matches())
        if (m.fixture.id == match.fixture.id)
            return m;
    return match;
}

} // namespace tavoro
