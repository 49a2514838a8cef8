/*
 * Sorts the failures of a refresh run and waits out its rate-limit pauses. fetchWithRetries asks
 * rateLimitOf first: a rate-limited failure goes to waitOut, any other one to refreshRetryLadder
 * for its next wait. The RateLimitPacing object is shared by the requests of a run, so its waited
 * time and its rate-limited mark add up across them. The countdown label is written and parsed
 * here with one prefix.
 */
#include "refresh_request_pacing.h"

#include "core/api/error_text.h"
#include "core/api/xtream_client.h"
#include "core/api/xtream_throttle.h"
#include "core/observability/app_log_buffer.h"
#include "framework/caught.h"
#include "framework/http_error.h"
#include "framework/scrubber.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

const QString kRateLimitedPrefix = QStringLiteral("Rate limited, resuming in ");

} // namespace

bool isPlaylistRefreshCancelled(std::exception_ptr failure)
{
    try {
        // What an exception_ptr holds can be examined by throwing it again; the pointer must not
        // be null.
        std::rethrow_exception(failure);
    } catch (const PlaylistRefreshCancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString refreshErrorText(std::exception_ptr error)
{
    return error ? fw::scrubUrlsInText(errorText(error)) : QString();
}

std::optional<XtreamRateLimitedException> rateLimitOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const XtreamRateLimitedException &e) {
        // Returned as a copy, so the pause outlives the exception it came from.
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

CategoryDownloadError::CategoryDownloadError(QString kind, Category category, std::exception_ptr cause)
    : m_kind(std::move(kind)), m_category(std::move(category)), m_cause(cause)
{
    // Built once and kept in m_what, because what() hands out a pointer that must stay valid as
    // long as the exception.
    const QString text = m_kind + QStringLiteral(" category \"") + m_category.categoryName +
                         QStringLiteral("\" (id=") + m_category.categoryId + QStringLiteral("): ") +
                         refreshErrorText(m_cause);
    m_what = text.toStdString();
}

PanelRefusedAddress::PanelRefusedAddress(QString kind, std::exception_ptr cause)
    : m_kind(std::move(kind)), m_cause(cause)
{
    m_what = (QStringLiteral("provider refuses this address (") + m_kind + QStringLiteral("): ") +
              refreshErrorText(m_cause))
                 .toStdString();
}

QString rateLimitedPlaylistRefreshLabel(fw::Millis left)
{
    // Rounds up, so the last second shows as 1 and not 0: 3400 ms gives 4399 / 1000 = 4, and 1 ms
    // gives 1.
    const qint64 seconds = (left.count() + 999) / 1000;
    return kRateLimitedPrefix + QString::number(seconds) + u's';
}

std::optional<int> rateLimitedPlaylistRefreshSeconds(const QString &text)
{
    if (!text.startsWith(kRateLimitedPrefix))
        return std::nullopt;
    const QStringView rest = QStringView(text).sliced(kRateLimitedPrefix.size());
    if (!rest.endsWith(u's'))
        return std::nullopt;
    const QStringView digits = rest.chopped(1);
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because toInt would also take a sign or leading blanks.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int seconds = digits.toInt(&ok);
    return ok ? std::optional<int>(seconds) : std::nullopt;
}

RateLimitPacing::RateLimitPacing(std::function<std::optional<QDateTime>()> pauseEnd,
                                 std::function<void(fw::Millis)> onWait, std::function<bool()> isCancelled)
    : m_pauseEnd(std::move(pauseEnd)), m_onWait(std::move(onWait)), m_isCancelled(std::move(isCancelled))
{
}

QCoro::Task<bool> RateLimitPacing::waitOut(XtreamRateLimitedException error)
{
    // Stays set for the rest of the run: CategoryPrefetcher then starts nothing ahead, and live TV
    // tries one request for its remaining categories.
    m_rateLimited = true;
    m_pauses += 1;
    fw::Clock &clock = fw::Clock::instance();
    // the error's own end, counted from now so that a wall-clock jump neither ends nor stretches it
    const fw::Millis errorEnd =
        clock.monotonic() + std::clamp(fw::Millis(clock.now().msecsTo(error.until())), fw::Millis(0),
                                       fw::Millis(xtream_throttle::maxPause));
    while (!isCancelled()) {
        // read again before every step: the throttle may extend or end the pause
        const std::optional<QDateTime> end = m_pauseEnd ? m_pauseEnd() : std::nullopt;
        const fw::Millis left = end ? fw::Millis(clock.now().msecsTo(*end)) : errorEnd - clock.monotonic();
        if (left.count() <= 0)
            co_return true;
        // The budget covers all pauses of the run together: after 300 s spent in one pause, the
        // next may take 180 s before the error is thrown.
        if (m_waited >= budget)
            throw error;
        if (m_onWait)
            m_onWait(left);
        // Short steps keep the countdown and the cancel check current: 2400 ms left is slept as
        // 1000, 1000 and 400.
        const fw::Millis sleep = std::min(left, step);
        co_await clock.delay(sleep);
        m_waited += sleep;
    }
    co_return false;
}

std::vector<fw::Millis> refreshRetryLadder(std::exception_ptr failure)
{
    using namespace std::chrono_literals;
    // The caller's attempt count runs on when the kind of failure changes: after two waits for
    // 404s, another failure gets the two-step ladder and ends the request, since 2 is no longer
    // below its size.
    if (const auto e = fw::failureAs<fw::HttpError>(failure)) {
        if (e->kind() == fw::HttpFailureKind::badResponse && e->statusCode() == 404)
            return {2s, 4s, 8s};
        // an answer past its cap would only come again as large
        if (e->bodyLimit())
            return {};
    }
    if (fw::failureAs<XtreamResponseTooLargeException>(failure))
        return {};
    return {1s, 4s};
}

bool isRefusedAddressAnswer(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return isXtreamHtmlForbidden(e);
    } catch (...) {
        return false;
    }
}

void logCatalogLine(const QString &line)
{
    logRefreshLine(QStringLiteral("[CATALOG] ") + line);
}

// Both log functions pass through here, so the scrubbing is done in one place.
void logRefreshLine(const QString &line)
{
    logToConsoleAndAppLog(fw::scrubUrlsInText(line));
}

} // namespace tavoro
