// The request discipline of one refresh run: how a request is retried, how a category that keeps
// failing is skipped without failing the run, when the run stops because the panel refuses this
// address, how requests are started ahead, and how the run waits out the panel's rate-limit
// pauses within a fixed budget while showing the time left.
#pragma once

#include "core/api/xtream_errors.h"
#include "core/models/category.h"
#include "framework/clock.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavoro {

// Ends a run quietly; never shown or reported.
class PlaylistRefreshCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "playlist refresh cancelled"; }
};

// The run lost its whole failure budget to requests that failed (a panel trickling its answers,
// one that times out on every list): it gives up and the catalogue it had stays.
class PlaylistRefreshTooSlow : public std::exception {
public:
    const char *what() const noexcept override { return "the provider answers too slowly: refresh given up"; }
};

// A third category of a kind failed in a row.
class CategoryDownloadError : public std::exception {
public:
    CategoryDownloadError(QString kind, Category category, std::exception_ptr cause);
    const QString &kind() const { return m_kind; }
    const Category &category() const { return m_category; }
    std::exception_ptr cause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_kind;
    Category m_category;
    std::exception_ptr m_cause;
    std::string m_what;
};

// The panel refuses this device's address for the data and for the login.
class PanelRefusedAddress : public std::exception {
public:
    PanelRefusedAddress(QString kind, std::exception_ptr cause);
    const QString &kind() const { return m_kind; }
    std::exception_ptr cause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_kind;
    std::exception_ptr m_cause;
    std::string m_what;
};

bool isPlaylistRefreshCancelled(std::exception_ptr failure);

// The pause of a rate-limited failure; none for any other failure.
std::optional<XtreamRateLimitedException> rateLimitOf(std::exception_ptr failure);

// The text of an error for logs and reports, scrubbed of accounts and addresses.
QString refreshErrorText(std::exception_ptr error);

struct CategoryFailures {
    int consecutive{0};
    // every category of the kind skipped in this run
    QSet<QString> skipped;
};

// "Rate limited, resuming in 4s" for 3.4 s.
QString rateLimitedPlaylistRefreshLabel(fw::Millis left);
// The seconds of such a label; none for any other text.
std::optional<int> rateLimitedPlaylistRefreshSeconds(const QString &text);

class RateLimitPacing {
public:
    static constexpr fw::Millis budget{480'000};
    static constexpr fw::Millis step{1000};
    // the time a run may lose to failed requests, whatever the panel's size: three lists cut at
    // their slowest allowed rate
    static constexpr fw::Millis failureBudget{180'000};

    RateLimitPacing(std::function<std::optional<QDateTime>()> pauseEnd, std::function<void(fw::Millis)> onWait,
                    std::function<bool()> isCancelled);

    // True when the pause is over, false when the run was cancelled meanwhile. Throws `error`
    // again once the run has waited its budget.
    QCoro::Task<bool> waitOut(XtreamRateLimitedException error);

    bool rateLimited() const { return m_rateLimited; }
    int pauses() const { return m_pauses; }
    fw::Millis waited() const { return m_waited; }
    bool isCancelled() const { return m_isCancelled && m_isCancelled(); }
    void spendOnFailure(fw::Millis lost) { m_lostToFailures += std::max(lost, fw::Millis(0)); }
    bool failureBudgetSpent() const { return m_lostToFailures >= failureBudget; }
    fw::Millis lostToFailures() const { return m_lostToFailures; }

private:
    std::function<std::optional<QDateTime>()> m_pauseEnd;
    std::function<void(fw::Millis)> m_onWait;
    std::function<bool()> m_isCancelled;
    bool m_rateLimited{false};
    int m_pauses{0};
    fw::Millis m_waited{0};
    fw::Millis m_lostToFailures{0};
};

// The waits before the next attempt after a failure: 2, 4, 8 s after a 404, none after an answer
// past its cap, 1, 4 s otherwise.
std::vector<fw::Millis> refreshRetryLadder(std::exception_ptr failure);

template<typename T>
using RefreshRequest = std::function<QCoro::Task<T>()>;

// Runs the request with the retry ladders; rate-limit pauses are waited out without counting
// an attempt. Throws PlaylistRefreshCancelled when cancelled during a pause, and
// PlaylistRefreshTooSlow once the run's failure budget is spent.
template<typename T>
QCoro::Task<T> fetchWithRetries(RefreshRequest<T> request, RateLimitPacing &pacing)
{
    std::size_t attempt = 0;
    fw::Clock &clock = fw::Clock::instance();
    while (true) {
        if (pacing.failureBudgetSpent())
            throw PlaylistRefreshTooSlow();
        const fw::Millis startedAt = clock.monotonic();
        std::exception_ptr failure;
        try {
            co_return co_await request();
        } catch (const PlaylistRefreshCancelled &) {
            throw;
        } catch (const PlaylistRefreshTooSlow &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (const auto limited = rateLimitOf(failure)) {
            if (!co_await pacing.waitOut(*limited))
                throw PlaylistRefreshCancelled();
            continue;
        }
        pacing.spendOnFailure(clock.monotonic() - startedAt);
        if (pacing.failureBudgetSpent())
            throw PlaylistRefreshTooSlow();
        const std::vector<fw::Millis> ladder = refreshRetryLadder(failure);
        if (attempt >= ladder.size())
            std::rethrow_exception(failure);
        co_await fw::Clock::instance().delay(ladder[attempt]);
        ++attempt;
    }
}

// True when the login is refused as well (the address is banned).
using RefreshAddressBanned = std::function<QCoro::Task<bool>()>;

// One category with retries: its items, or none when it is skipped. The third failed category
// of a kind in a row throws CategoryDownloadError; a 403 HTML answer while the login is refused
// too throws PanelRefusedAddress.
template<typename T>
QCoro::Task<std::optional<T>> downloadRefreshCategory(QString kind, Category category, CategoryFailures &failures,
                                                      RateLimitPacing &pacing, RefreshAddressBanned addressBanned,
                                                      RefreshRequest<T> request);

// Whether the failure is a 403 with an HTML page (a panel refusing this address).
bool isRefusedAddressAnswer(std::exception_ptr failure);
// "[CATALOG] " and the line, scrubbed; logRefreshLine for lines that carry their own tag.
void logCatalogLine(const QString &line);
void logRefreshLine(const QString &line);

// Starts the requests of the next categories while the current one is awaited.
template<typename T>
class CategoryPrefetcher {
public:
    CategoryPrefetcher(std::function<QCoro::Task<T>(int)> fetch, int count, RateLimitPacing &pacing)
        : m_fetch(std::move(fetch)), m_count(count), m_pacing(pacing)
    {
    }

    void start(int index)
    {
        if (m_pacing.rateLimited() || index < 0 || index >= m_count || m_started.contains(index))
            return;
        // tasks run at once; held until taken, a failure nobody awaits yet stays unreported
        auto task = std::make_shared<QCoro::Task<T>>(m_fetch(index));
        m_started.insert(index, std::move(task));
    }

    // The request of category `index`: its first call takes the result started ahead, later
    // calls (retries) ask anew.
    RefreshRequest<T> take(int index)
    {
        std::shared_ptr<QCoro::Task<T>> held = m_started.take(index);
        auto fetch = m_fetch;
        return [held, fetch, index]() mutable -> QCoro::Task<T> {
            if (held) {
                auto task = std::move(held);
                co_return co_await std::move(*task);
            }
            co_return co_await fetch(index);
        };
    }

    int startedCount() const { return int(m_started.size()); }

private:
    std::function<QCoro::Task<T>(int)> m_fetch;
    int m_count;
    RateLimitPacing &m_pacing;
    QMap<int, std::shared_ptr<QCoro::Task<T>>> m_started;
};

template<typename T>
QCoro::Task<std::optional<T>> downloadRefreshCategory(QString kind, Category category, CategoryFailures &failures,
                                                      RateLimitPacing &pacing, RefreshAddressBanned addressBanned,
                                                      RefreshRequest<T> request)
{
    std::exception_ptr failure;
    try {
        T result = co_await fetchWithRetries<T>(std::move(request), pacing);
        failures.consecutive = 0;
        co_return result;
    } catch (const PlaylistRefreshCancelled &) {
        throw;
    } catch (const PlaylistRefreshTooSlow &) {
        throw;
    } catch (const XtreamRateLimitedException &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString named = kind + QStringLiteral(" category \"") + category.categoryName + QStringLiteral("\" (id=") +
                          category.categoryId + QStringLiteral(")");
    if (isRefusedAddressAnswer(failure) && addressBanned && co_await addressBanned()) {
        logCatalogLine(named + QStringLiteral(" refused, and so is the login: the provider is refusing this "
                                              "address, run stopped"));
        throw PanelRefusedAddress(kind, failure);
    }
    failures.consecutive += 1;
    failures.skipped.insert(category.categoryId);
    logCatalogLine(named + QStringLiteral(" skipped after retries: ") + refreshErrorText(failure));
    if (failures.consecutive < 3)
        co_return std::nullopt;
    throw CategoryDownloadError(kind, category, failure);
}

} // namespace tavoro
