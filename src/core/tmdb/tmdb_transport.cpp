// The one road to TMDB: request building, rate-limit pauses, key recovery, failure split and reports.
#include "tmdb_service_state.h"

#include "core/observability/report_error.h"
#include "framework/clock.h"
#include "framework/scrubber.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tavoro {

namespace {

// Decides which exception getBody throws. Other failures, such as a 404, become TmdbError.
bool tmdbStatusMeansUnavailable(int status)
{
    return status == 401 || status == 403 || status == 408 || status == 429 || status >= 500;
}

// Reports go out without waiting; the reporter passes one per context every 600 s.
void tmdbAlertOnFailure(const QString &path, int status)
{
    // A 408 counts as unavailable but is not reported, and neither is a 404.
    if (!(status == 401 || status == 403 || status == 429 || status >= 500))
        return;
    // A refused key is reported as more than a warning; rate limits and server errors are
    // warnings. The context holds the status but not the path, so 503 answers on different paths
    // share one context.
    const bool warning = status != 401 && status != 403;
    reportExternalApiFailure(ExternalApi::tmdb, QStringLiteral("TMDB ") + QString::number(status) + QStringLiteral(" on ") + path,
                             QString(), QStringLiteral("tmdb_http_") + QString::number(status), warning);
}

// Reads Retry-After as whole seconds only. Text that is not a number, such as the date form, and
// negative values give the default of 1 s. Zero is accepted and means no wait. The cap of 24 hours
// keeps huge values out of the later time arithmetic.
std::chrono::milliseconds tmdbRetryAfter(const fw::HttpResponse &response)
{
    bool ok = false;
    const qint64 seconds = response.header("retry-after").trimmed().toLongLong(&ok);
    if (!ok || seconds < 0)
        return tmdb::defaultRateLimitWait;
    if (seconds > 24 * 3600)
        return std::chrono::hours(24);
    return std::chrono::seconds(seconds);
}

// pausedUntil is compared with the monotonic clock, so changes to the wall clock do not stretch or
// cut a pause. Its initial zero means no pause.
QCoro::Task<> tmdbWaitForPause(const TmdbState &state)
{
    auto &clock = fw::Clock::instance();
    const auto until = state->options.rateLimit->pausedUntil;
    const auto now = clock.monotonic();
    if (until > now)
        co_await clock.delay(until - now);
}

// The key is a parameter and not read from the state, because getBody may send again with a
// replacement. The time limit applies to each send, so a resend gets the full limit again.
QCoro::Task<fw::HttpResponse> tmdbSend(TmdbState state, QString key, QString path, bool includeLanguage,
                                       std::optional<QString> languageOverride, TmdbQuery query)
{
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(state->options.apiBase.toString() + path));
    request.query.addQueryItem(QStringLiteral("api_key"), key);
    if (includeLanguage)
        request.query.addQueryItem(QStringLiteral("language"), languageOverride.value_or(state->language));
    for (const auto &[k, v] : query)
        request.query.addQueryItem(k, v);
    request.totalTimeout = state->options.timeout;
    try {
        auto sending = state->http->send(std::move(request));
        co_return co_await sending;
    } catch (const fw::HttpError &error) {
        // An error that carries an answer is turned back into that answer, so getBody can judge
        // its status. Everything else, such as a time-out, means unavailable, with the key masked
        // because the request URL contains it.
        if (error.kind() == fw::HttpFailureKind::badResponse && error.response())
            co_return *error.response();
        throw TmdbUnavailableException(scrubTmdbText(QString::fromUtf8(error.what()), key), std::current_exception());
    }
}

// One send; a 429 whose Retry-After is short pauses every request of the client and is sent once more.
QCoro::Task<fw::HttpResponse> tmdbSendPaced(TmdbState state, QString key, QString path, bool includeLanguage,
                                            std::optional<QString> languageOverride, TmdbQuery query)
{
    co_await tmdbWaitForPause(state);
    fw::HttpResponse response = co_await tmdbSend(state, key, path, includeLanguage, languageOverride, query);
    if (response.statusCode != 429)
        co_return response;
    const auto wait = tmdbRetryAfter(response);
    // The 429 goes back to getBody, which reports it and throws. A Retry-After of 10 is still
    // waited for, one of 11 is not.
    if (wait > tmdb::longestRateLimitWait)
        co_return response;
    auto &limit = *state->options.rateLimit;
    // Taking the later time keeps a short wait from cutting a longer pause set by another request:
    // with a pause until 5000 ms, a wait of 1000 ms asked for at 2000 ms changes nothing.
    limit.pausedUntil = std::max(limit.pausedUntil, fw::Clock::instance().monotonic() + wait);
    co_await tmdbWaitForPause(state);
    // This answer is final even if it is another 429, so one call sends at most twice.
    co_return co_await tmdbSend(state, key, path, includeLanguage, languageOverride, query);
}

} // namespace

// what() carries the type name as a prefix, while message() returns the bare text.
TmdbUnavailableException::TmdbUnavailableException(const QString &message, std::exception_ptr cause)
    : std::runtime_error(("TmdbUnavailableException: " + message).toStdString()), m_message(message), m_cause(std::move(cause))
{
}

TmdbError::TmdbError(int status, const QString &message) : std::runtime_error(message.toStdString()), m_status(status) {}

QString scrubTmdbText(const QString &text, const QString &apiKey)
{
    return fw::scrubUrlsInText(fw::scrubSecretValues(text, {apiKey}));
}

namespace tmdbtransport {

QCoro::Task<QByteArray> getBody(TmdbState state, QString path, TmdbQuery query, std::optional<QString> languageOverride,
                                bool includeLanguage)
{
    const QString key = state->apiKey;
    // An empty or placeholder key fails before any request is sent.
    if (key.isEmpty() || key == QLatin1String(tmdb::placeholderKey))
        throw TmdbUnavailableException(QString::fromLatin1(tmdb::keyUnavailableMessage));
    fw::HttpResponse response = co_await tmdbSendPaced(state, key, path, includeLanguage, languageOverride, query);
    QString usedKey = key;
    // Key recovery happens once per call. With both keys rate-limited, that makes four sends at
    // most.
    if ((response.statusCode == 401 || response.statusCode == 403) && state->onKeyRejected) {
        std::optional<QString> replacement;
        try {
            replacement = co_await state->onKeyRejected();
        } catch (const std::exception &) {
            // A failing handler counts as no replacement, so the caller sees the original 401 or
            // 403 and not the handler's error.
            replacement.reset();
        }
        // The same key would only be refused again, so it is not resent.
        if (replacement && !replacement->isEmpty() && *replacement != key) {
            usedKey = *replacement;
            response = co_await tmdbSendPaced(state, usedKey, path, includeLanguage, languageOverride, query);
        }
    }
    const int status = response.statusCode;
    if (status >= 200 && status <= 299)
        co_return response.body;
    // Only the final status is reported: a refused key that was replaced successfully leaves no
    // report. Failures thrown by tmdbSend do not pass here.
    tmdbAlertOnFailure(path, status);
    const QString message = scrubTmdbText(
        QStringLiteral("TMDB error ") + QString::number(status) + QStringLiteral(": ") + QString::fromUtf8(response.body),
        usedKey);
    // The message was masked with the key used last; this second pass masks the original key,
    // since the body could contain either.
    if (tmdbStatusMeansUnavailable(status))
        throw TmdbUnavailableException(scrubTmdbText(message, key));
    throw TmdbError(status, scrubTmdbText(message, key));
}

QCoro::Task<QJsonObject> get(TmdbState state, QString path, TmdbQuery query, std::optional<QString> languageOverride,
                             bool includeLanguage)
{
    const QByteArray body = co_await getBody(state, path, std::move(query), std::move(languageOverride), includeLanguage);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A valid JSON array is refused too. The error is neither of the TMDB types, so handlers for
    // those do not catch it.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("TMDB answer is not a JSON object");
    co_return doc.object();
}

} // namespace tmdbtransport

} // namespace tavoro
