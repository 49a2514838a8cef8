// EnrichmentService: TMDB metadata (title, artwork, synopsis, rating, id, year, release date)
// for catalogue movies and series, by the provider's TMDB id when it fits, else by title search,
// with every definite answer kept 45 days in "tmdb_enrichment_cache". Peeks and cached reads
// never touch the network. EnrichmentConcurrency is the process-wide gate of two full lookups.
#pragma once

#include "tmdb_service.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

namespace tavoro {

class LocalStorage;

// The fields of one match as shown and cached. The converters in the source file fill it by
// position, so new fields need a change there as well as in toJson and fromJson.
struct EnrichedContent {
    QString title;
    std::optional<QString> posterUrl;
    std::optional<QString> backdropUrl;
    std::optional<QString> synopsis;
    std::optional<double> rating;
    std::optional<qint64> tmdbId;
    // Four digits cut from the release date or, for a series, from the first air date; absent when
    // that date has no year.
    std::optional<QString> year;
    std::optional<QString> releaseDate;

    QVariantMap toJson() const;
    static EnrichedContent fromJson(const QVariantMap &json);
    bool operator==(const EnrichedContent &) const = default;
};

// Three states: unresolved (a full lookup is needed), resolved with content, and resolved without.
// The last covers a known miss, a refused title and, in a full lookup, a failed request.
struct EnrichmentPeek {
    bool resolved{false};
    std::optional<EnrichedContent> content;

    static EnrichmentPeek resolvedEmpty() { return {true, std::nullopt}; }
    static EnrichmentPeek unresolved() { return {false, std::nullopt}; }
    static EnrichmentPeek with(EnrichedContent c) { return {true, std::move(c)}; }
    bool operator==(const EnrichmentPeek &) const = default;
};

enum class ContentType { movie, series };

namespace enrichment {
// Part of each cache key, so raising it leaves all earlier entries, hits included, unread.
inline constexpr auto keyVersion = "v4";
// Compared only when a miss is read; raising it makes old misses count as unknown and keeps the
// hits.
inline constexpr auto missVersion = "v8";
inline constexpr qint64 freshSeconds = 3'888'000; // 45 days
// For this long an unchanged title entry is not written again after an answer by id.
inline constexpr qint64 heldSeconds = 24 * 3600;
inline constexpr int concurrency = 2;
} // namespace enrichment

class EnrichmentService {
public:
    struct State;

    EnrichmentService(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<LocalStorage> storage,
                      std::optional<QString> labelLanguage);

    // Full lookup that may reach TMDB. The strings are taken by value because the coroutine
    // outlives the call; none is returned both for "no match" and for a failure.
    QCoro::Task<std::optional<EnrichedContent>> enrichMovie(QString title, std::optional<QString> yearText,
                                                            std::optional<QDateTime> onlineSince = std::nullopt,
                                                            std::optional<qint64> tmdbId = std::nullopt) const;
    QCoro::Task<std::optional<EnrichedContent>> enrichSeries(QString title, std::optional<QString> preferredYear = std::nullopt,
                                                             std::optional<qint64> tmdbId = std::nullopt) const;
    EnrichmentPeek peekMovie(const QString &title, const std::optional<QDateTime> &onlineSince,
                             const std::optional<QString> &yearText, std::optional<qint64> tmdbId) const;
    EnrichmentPeek peekSeries(const QString &title, const std::optional<QString> &yearText, std::optional<qint64> tmdbId) const;
    std::optional<EnrichedContent> cachedMovie(const QString &title, const std::optional<QDateTime> &onlineSince,
                                               const std::optional<QString> &yearText) const;
    std::optional<EnrichedContent> cachedSeries(const QString &title, const std::optional<QString> &yearText) const;
    std::optional<EnrichedContent> cachedMovieByTmdbId(qint64 id, const QString &title) const;
    std::optional<EnrichedContent> cachedSeriesByTmdbId(qint64 id, const QString &title) const;
    static bool acceptsProviderMovie(const EnrichedContent &content, const std::optional<QDateTime> &onlineSince,
                                     const std::optional<QString> &yearText);

    // The title key of a lookup (public for tests and tools).
    QString _cacheKey(ContentType type, const QString &title, const std::optional<QString> &yearText) const;

    const std::shared_ptr<const State> &state() const { return m_state; }

private:
    // Shared with running lookups, which keep it alive after the service is gone.
    std::shared_ptr<const State> m_state;
};

bool _yearConflicts(const std::optional<QString> &a, const std::optional<QString> &b);
EnrichedContent _movieToEnriched(const TmdbMovie &movie);
EnrichedContent _showToEnriched(const TmdbShow &show);

// At most two tasks at once; a freed slot goes to the longest waiter.
class EnrichmentConcurrency {
public:
    static EnrichmentConcurrency &instance();

    // Holds one slot for as long as the task runs. The function object stays in this coroutine's
    // frame, so what a lambda captured remains valid until its task ends. A task must not call run
    // itself: two outer tasks could hold both slots while their inner ones wait.
    template<typename T>
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> task)
    {
        co_await acquire();
        try {
            T result = co_await task();
            release();
            co_return result;
        } catch (...) {
            // A failed task must give its slot back too, or the gate would lose it for the rest of
            // the process.
            release();
            throw;
        }
    }

    int running() const { return m_running; }
    int waiting() const { return int(m_waiters.size()); }
    // Consulted only when a newcomer asks for a slot: a change wakes no waiter and takes back no
    // slot already held.
    void setLimit(int limit) { m_limit = limit; }

    // Awaiting this suspends only when no slot is free or others already wait. When the wait ends
    // the slot is already owned, so await_resume has nothing to count.
    struct Acquire {
        EnrichmentConcurrency *gate;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    Acquire acquire() { return Acquire{this}; }
    void release();

private:
    int m_limit{enrichment::concurrency};
    int m_running{0};
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace tavoro
