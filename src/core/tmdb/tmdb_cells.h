// The TMDB client as state cells: the HTTP client, the endpoints (real hosts by default), the
// API key with its single-flight recovery from the account backend, the service built from key
// and metadata language, and the 60 s retry of cells that met an outage.
#pragma once

#include "tmdb_service.h"

#include "framework/cells.h"

#include <QDateTime>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace tavoro {

inline constexpr std::chrono::seconds tmdbOutageRetryDelay{60};
inline constexpr std::chrono::seconds tmdbKeyRecoveryInterval{300};

struct TmdbEndpoints {
    QUrl apiBase{QString::fromLatin1(tmdb::defaultApiBase)};
    // The public video site of trailers (search page and watch links).
    QUrl videoSiteBase{QStringLiteral("https://www.youtube.com")};
    bool operator==(const TmdbEndpoints &) const = default;
};

inline const auto tmdbEndpointsProvider =
    fw::Provider<TmdbEndpoints>([](fw::Ref &) { return TmdbEndpoints{}; }, {.name = "tmdbEndpointsProvider"});

// The HTTP client for TMDB and the video site: the injected one, else a plain network client.
extern const fw::Provider<std::shared_ptr<fw::HttpClient>> tmdbHttpClientProvider;

// Asks the account backend for the key ("" when it has none); start-up serves it from the
// backend client, which lives above this library. Failures are thrown.
using TmdbKeySource = std::function<QCoro::Task<QString>()>;
inline const auto tmdbKeySourceProvider = fw::Provider<TmdbKeySource>(
    [](fw::Ref &) -> TmdbKeySource { return [] () -> QCoro::Task<QString> { co_return QString(); }; },
    {.name = "tmdbKeySourceProvider"});

class TmdbApiKeyNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override;
    // Never fails; an empty answer changes nothing.
    QCoro::Task<> refreshFromBackend();
    // A replacement key or none; one backend call at a time, at most one attempt per 5 minutes.
    QCoro::Task<std::optional<QString>> recoverRejectedKey();

    struct Flight;

private:
    QCoro::Task<std::optional<QString>> _recover(std::shared_ptr<Flight> flight);

    std::shared_ptr<Flight> m_inFlight;
    std::optional<std::chrono::milliseconds> m_lastAttempt; // monotonic
};

inline const auto tmdbApiKeyProvider = fw::NotifierProvider<TmdbApiKeyNotifier>({.name = "tmdbApiKeyProvider"});

extern const fw::Provider<std::shared_ptr<const TmdbService>> tmdbServiceProvider;

// Called by a cell that just met TmdbUnavailableException: rebuilds it after 60 s unless it
// is disposed or rebuilt first.
void retryAfterTmdbOutage(fw::Ref &ref);
// The same with any delay (for example to forget a "not found" after a while).
void rebuildAfter(fw::Ref &ref, std::chrono::milliseconds delay);

} // namespace tavoro
