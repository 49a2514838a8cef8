/*
 * Provides the cells that build the TMDB client and service and keep the API key current. The
 * service cell watches key, language, HTTP client and endpoints, so a new key stored by the
 * notifier rebuilds the service. When TMDB rejects a key, the service calls back into the
 * notifier, where simultaneous calls share one refresh. The last functions rebuild a cell after a
 * delay, for retries.
 */
#include "tmdb_cells.h"

#include "core/prefs/interface_language.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"

#include <QCoreApplication>

namespace tavoro {

// One key recovery and those waiting for it. Each awaiter holds a shared pointer, so the outcome
// stays readable after the notifier has dropped its own.
struct TmdbApiKeyNotifier::Flight {
    bool done{false};
    std::optional<QString> result;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter {
        std::shared_ptr<Flight> flight;
        bool await_ready() const noexcept { return flight->done; }
        void await_suspend(std::coroutine_handle<> h) { flight->waiters.push_back(h); }
        void await_resume() const noexcept {}
    };

    void finish()
    {
        done = true;
        // The list is emptied first, so each handle is resumed once. Resuming is queued, so the
        // waiters run after the recovery has returned to the event loop.
        for (auto h : std::exchange(waiters, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
};

const fw::Provider<std::shared_ptr<fw::HttpClient>> tmdbHttpClientProvider(
    [](fw::Ref &) -> std::shared_ptr<fw::HttpClient> {
        fw::HttpClientOptions options;
        options.connectTimeout = tmdb::requestTimeout;
        options.receiveTimeout = tmdb::requestTimeout;
        return std::make_shared<fw::HttpNetworkClient>(std::move(options));
    },
    {.name = "tmdbHttpClientProvider"});

std::optional<QString> TmdbApiKeyNotifier::build()
{
    return ref().read(localStorageProvider)->getTmdbApiKey();
}

QCoro::Task<> TmdbApiKeyNotifier::refreshFromBackend()
{
    try {
        const TmdbKeySource source = ref().read(tmdbKeySourceProvider);
        const QString key = (co_await source()).trimmed();
        // The cell may have been disposed during the request, and ref may be read only while it is
        // mounted. An empty answer must not overwrite a working key.
        if (key.isEmpty() || !ref().mounted())
            co_return;
        co_await ref().read(localStorageProvider)->setTmdbApiKey(key);
        // Checked again after the second suspension. Setting state only on a real change avoids
        // rebuilding the service for the same key.
        if (ref().mounted() && state() != std::optional<QString>(key))
            setState(key);
    } catch (const std::exception &) {
        // the stored key stays in use
        fw::logCaught("tavoro.tmdb", "updating the TMDB key");
    }
}

QCoro::Task<std::optional<QString>> TmdbApiKeyNotifier::recoverRejectedKey()
{
    if (m_inFlight) {
        // A local copy, because _recover resets m_inFlight before the waiters resume.
        const std::shared_ptr<Flight> shared = m_inFlight;
        co_await Flight::Awaiter{shared};
        if (shared->error)
            std::rethrow_exception(shared->error);
        std::optional<QString> result = shared->result;
        co_return result;
    }
    // The monotonic clock does not jump when the system time is changed. The interval counts from
    // the end of the last recovery; within it the caller gets none at once.
    const auto now = fw::Clock::instance().monotonic();
    if (m_lastAttempt && now - *m_lastAttempt < tmdbKeyRecoveryInterval)
        co_return std::nullopt;
    auto flight = std::make_shared<Flight>();
    // Set before the first suspension, so that a call arriving meanwhile joins this recovery and
    // does not start a second one.
    m_inFlight = flight;
    co_return co_await _recover(flight);
}

QCoro::Task<std::optional<QString>> TmdbApiKeyNotifier::_recover(std::shared_ptr<Flight> flight)
{
    const std::optional<QString> before = state();
    try {
        co_await refreshFromBackend();
        const std::optional<QString> after = ref().mounted() ? state() : std::nullopt;
        // Only a key that differs from the rejected one counts as a result; with the same key, a
        // repeated request would fail again.
        if (after && !after->isEmpty() && after != before)
            flight->result = after;
    } catch (...) {
        flight->error = std::current_exception();
    }
    m_lastAttempt = fw::Clock::instance().monotonic();
    // Cleared before finish, so a later call starts afresh and meets the interval check, not a
    // flight that is already done.
    m_inFlight.reset();
    flight->finish();
    if (flight->error)
        std::rethrow_exception(flight->error);
    // a copy: the value is handed on by move and the other waiters still read it
    std::optional<QString> result = flight->result;
    co_return result;
}

const fw::Provider<std::shared_ptr<const TmdbService>> tmdbServiceProvider(
    [](fw::Ref &ref) -> std::shared_ptr<const TmdbService> {
        const QString key = ref.watch(tmdbApiKeyProvider).value_or(QString());
        const QString language = ref.watch(tmdbContentLanguageProvider);
        const auto http = ref.watch(tmdbHttpClientProvider);
        const TmdbEndpoints endpoints = ref.watch(tmdbEndpointsProvider);
        // The callback captures the container, not ref, which belongs to this cell's build. The
        // container must outlive the service's requests.
        fw::ProviderContainer *container = &ref.container();
        // read at call time: the notifier may outlive this service
        TmdbKeyRejected onRejected = [container]() -> QCoro::Task<std::optional<QString>> {
            co_return co_await container->read(tmdbApiKeyProvider.notifier()).recoverRejectedKey();
        };
        TmdbServiceOptions options;
        options.apiBase = endpoints.apiBase;
        return std::make_shared<const TmdbService>(http, key, language, std::move(onRejected), std::move(options));
    },
    {.name = "tmdbServiceProvider"});

void retryAfterTmdbOutage(fw::Ref &ref)
{
    rebuildAfter(ref, tmdbOutageRetryDelay);
}

void rebuildAfter(fw::Ref &ref, std::chrono::milliseconds delay)
{
    if (!ref.mounted())
        return;
    // Shared by the timer and the dispose handler. The timer tests it before touching cell, so a
    // callback that still fires after disposal does not follow the pointer.
    auto cancelled = std::make_shared<bool>(false);
    fw::Ref *cell = &ref;
    const fw::TimerId id = fw::Clock::instance().schedule(delay, [cell, cancelled] {
        if (!*cancelled && cell->mounted())
            cell->invalidateSelf();
    });
    // the clock it was set on may have gone by the cell's end (a test's fake clock)
    ref.onDispose([id, cancelled, clock = fw::ClockHandle(fw::Clock::instance())] {
        *cancelled = true;
        clock.cancel(id);
    });
}

} // namespace tavoro
