/*
 * Carries the search text from the top field to the catalogue grids and drops it after a long
 * absence. The debounced notifier listens to the app-wide query and copies it after a pause, or at
 * once when it becomes empty. The expiry observer only clears the app-wide query, and the
 * debounced copy follows through that listener.
 */
#include "search_query_state.h"

#include <QGuiApplication>

namespace tavoro {

void AppSearchQueryNotifier::set(const QString &text)
{
    if (state() != text)
        setState(text);
}

void AppSearchQueryNotifier::clear()
{
    if (!state().isEmpty())
        setState(QString());
}

QString DebouncedCatalogSearchQueryNotifier::build()
{
    auto timer = m_timer;
    // The callback holds its own share of the timer, so it does not depend on the notifier's
    // members.
    ref().onDispose([timer] { timer->stop(); });
    ref().listen(appSearchQueryProvider, [this](const QString &next) {
        // Each change restarts the wait: "a" and then "ab" 100 ms later give one update, 260 ms
        // after "ab".
        m_timer->stop();
        if (next.isEmpty()) {
            applyLatest(QString());
            return;
        }
        m_timer->start(searchquery::kDebounce, [this, next] { applyLatest(next); });
    });
    return ref().read(appSearchQueryProvider);
}

void DebouncedCatalogSearchQueryNotifier::flushNow()
{
    m_timer->stop();
    applyLatest(ref().read(appSearchQueryProvider));
}

void DebouncedCatalogSearchQueryNotifier::applyLatest(const QString &text)
{
    if (!mounted())
        return;
    if (state() != text)
        setState(text);
}

void SearchSessionActiveNotifier::set(bool active)
{
    if (state() != active)
        setState(active);
}

SearchQueryExpiry::SearchQueryExpiry(fw::ProviderContainer &container)
    : m_container(&container)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_connection = connect(app, &QGuiApplication::applicationStateChanged, this,
                               [this](Qt::ApplicationState state) { didChangeAppLifecycleState(state); });
    }
}

SearchQueryExpiry::~SearchQueryExpiry()
{
    detach();
}

void SearchQueryExpiry::detach()
{
    // Runs from the provider's disposal and again from the destructor, so it has to bear being
    // called twice.
    disconnect(m_connection);
    m_container = nullptr;
}

void SearchQueryExpiry::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    const fw::Millis now = fw::Clock::instance().monotonic();
    switch (state) {
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // Only the first report counts: hidden followed by suspended measures from hidden.
        if (!m_pausedAt)
            m_pausedAt = now;
        break;
    case Qt::ApplicationActive: {
        // Taking the time also resets it, so every absence is measured by itself.
        const auto since = std::exchange(m_pausedAt, std::nullopt);
        if (since && now - *since >= searchquery::kExpiryAfterBackground && m_container) {
            m_container->read(appSearchQueryProvider.notifier()).clear();
            m_container->read(searchSessionActiveProvider.notifier()).set(false);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace tavoro
