/*
 * Lets coroutines wait for the foreground; repeated calls in the same state change nothing, and a
 * disabled gate holds nobody back.
 */
#include "app_foreground.h"

#include "framework/signal_wait.h"

namespace tavoro {

void AppForegroundGate::onBackground()
{
    if (!m_enabled || !m_inForeground)
        return;
    m_inForeground = false;
    ++m_backgroundGeneration;
}

void AppForegroundGate::onForeground()
{
    if (!m_enabled || m_inForeground)
        return;
    // Set before the signal, so slots and resumed waiters already see the new state.
    m_inForeground = true;
    Q_EMIT foregroundReached();
}

QCoro::Task<> AppForegroundGate::waitUntilForeground()
{
    if (!m_enabled || m_inForeground)
        co_return;
    co_await fw::nextSignal(this, &AppForegroundGate::foregroundReached);
}

} // namespace tavoro
