/*
 * Reduces failed backend calls to what callers act on: a status, a yes or no on retrying, and a
 * text to show. The functions that take an exception_ptr rethrow it inside withException and pass
 * it to their counterpart taking a reference, which tells failures apart by dynamic_cast. Error
 * replies are read separately: aiQuotaExceededFrom takes the limits out of a 429, and
 * backendMessageOf supplies the text that friendlyBackendMessage prefers over its own.
 */
#include "backend_errors.h"

#include "core/models/json_read.h"
#include "core/models/whole_number.h"
#include "framework/scrubber.h"
#include "framework/utf8_data.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

namespace {

// Lists the Qt errors where the connection itself failed. Others, such as a failed TLS handshake,
// give false, so they are not treated as passing trouble.
bool isSocketLevel(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// Runs fn on the stored exception and returns what it returns. A null pointer or something not
// derived from std::exception gives a default value instead: false, no status or an empty text,
// depending on fn.
template<typename F>
auto withException(std::exception_ptr error, F fn) -> decltype(fn(std::declval<const std::exception &>()))
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return fn(e);
    } catch (...) {
        return {};
    }
}

// A value of 120 passes; -5, or 3000000000 which is too large for an int, gives none.
std::optional<int> seconds(std::optional<qint64> n)
{
    const auto fits = wholenumber::fitted<int>(n);
    if (fits && *fits >= 0)
        return fits;
    return std::nullopt;
}

} // namespace

AiQuotaExceededException aiQuotaExceededFrom(const fw::HttpResponse &response)
{
    const QJsonDocument doc = response.json();
    // A body that is not a JSON object is read as an empty one, so the scope falls back to minute
    // and the wait is taken from the header.
    const QJsonObject body = doc.isObject() ? doc.object() : QJsonObject();
    const auto scopeText = jsonText(body.value(QStringLiteral("scope")));
    // Blanks around the word are tolerated but its case is not: " day " means the daily limit,
    // "Day" is taken as minute.
    const AiQuotaScope scope = scopeText && scopeText->trimmed() == QLatin1String("day") ? AiQuotaScope::day : AiQuotaScope::minute;
    // The body wins over the header. The header is also asked when the body holds an unusable
    // number such as -1, because seconds() turns that into none.
    std::optional<int> retryAfter = seconds(jsonWholeNumber(body.value(QStringLiteral("retry_after_seconds"))));
    if (!retryAfter) {
        // an HTTP date in the header is not a number of seconds: none
        const QByteArray header = response.header("Retry-After").trimmed();
        bool ok = false;
        const qint64 n = header.toLongLong(&ok);
        if (ok)
            retryAfter = seconds(n);
    }
    return AiQuotaExceededException(scope, retryAfter);
}

// The text is scrubbed once, before it is stored, and m_what is built from the stored m_message,
// so message() and what() both give the scrubbed text. This relies on m_message being declared
// before m_what.
BackendApiException::BackendApiException(QString message, std::optional<int> statusCode)
    : m_message(fw::scrubSensitiveText(message)), m_statusCode(statusCode), m_what(m_message.toStdString())
{
}

QString supportReportFailureName(SupportReportFailure failure)
{
    switch (failure) {
    case SupportReportFailure::unavailable: return QStringLiteral("unavailable");
    case SupportReportFailure::tooLarge: return QStringLiteral("tooLarge");
    case SupportReportFailure::rateLimited: return QStringLiteral("rateLimited");
    }
    return {};
}

// The text is built here and kept, so that what() can return a pointer that stays valid as long as
// the exception, for example to "SupportReportException(tooLarge)".
SupportReportException::SupportReportException(SupportReportFailure failure)
    : m_failure(failure), m_what(("SupportReportException(" + supportReportFailureName(failure) + ")").toStdString())
{
}

bool isTransientNetworkError(const std::exception &error)
{
    // Anything that is not an HttpError, a BackendApiException included, is not considered
    // transient.
    const auto *http = dynamic_cast<const fw::HttpError *>(&error);
    if (!http)
        return false;
    switch (http->kind()) {
    case fw::HttpFailureKind::connectionError:
    case fw::HttpFailureKind::connectionTimeout:
    case fw::HttpFailureKind::sendTimeout:
    case fw::HttpFailureKind::receiveTimeout:
        return true;
    case fw::HttpFailureKind::badResponse:
        return false;
    // For the remaining kinds the raw Qt error decides, and only while no response exists: once
    // the server has answered, the connection evidently worked.
    default:
        return !http->response() && isSocketLevel(http->networkError());
    }
}

bool isTransientNetworkError(std::exception_ptr error)
{
    return withException(error, [](const std::exception &e) { return isTransientNetworkError(e); });
}

std::optional<int> backendFailureStatus(const std::exception &error)
{
    if (const auto *http = dynamic_cast<const fw::HttpError *>(&error))
        return http->statusCode();
    if (const auto *api = dynamic_cast<const BackendApiException *>(&error))
        return api->statusCode();
    return std::nullopt;
}

std::optional<int> backendFailureStatus(std::exception_ptr error)
{
    return withException(error, [](const std::exception &e) { return backendFailureStatus(e); });
}

// For the two known types message() is used and not what(); any other exception gives its what()
// text, read as UTF-8. The prefix is removed before the scrubbing, so the scrubber works on the
// final text.
QString backendFailureText(const std::exception &error)
{
    QString text;
    if (const auto *http = dynamic_cast<const fw::HttpError *>(&error))
        text = http->message();
    else if (const auto *api = dynamic_cast<const BackendApiException *>(&error))
        text = api->message();
    else
        text = QString::fromUtf8(error.what());
    return fw::scrubSensitiveText(text.remove(QStringLiteral("Exception: ")));
}

QString backendFailureText(std::exception_ptr error)
{
    return withException(error, [](const std::exception &e) { return backendFailureText(e); });
}

std::optional<QString> backendMessageOf(const std::optional<fw::HttpResponse> &response)
{
    if (!response)
        return std::nullopt;
    const QJsonDocument doc = fw::parseJsonData(response->body);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject body = doc.object();
    QJsonValue v = body.value(QStringLiteral("error"));
    // "message" is consulted only when "error" is missing or null. If "error" is present but is an
    // object or a number, the result is none, whatever "message" holds.
    if (v.isUndefined() || v.isNull())
        v = body.value(QStringLiteral("message"));
    if (!v.isString())
        return std::nullopt;
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Text sent by the backend itself comes first, whatever the kind of failure. Without it, a 403
// reads "Backend error: 403", and a bad response with no known status shows 0.
QString friendlyBackendMessage(const fw::HttpError &error)
{
    if (auto own = backendMessageOf(error.response()))
        return *own;
    switch (error.kind()) {
    case fw::HttpFailureKind::connectionTimeout: return QStringLiteral("Connection timeout");
    case fw::HttpFailureKind::receiveTimeout: return QStringLiteral("Server response timeout");
    case fw::HttpFailureKind::badResponse:
        return QStringLiteral("Backend error: ") + QString::number(error.statusCode().value_or(0));
    case fw::HttpFailureKind::connectionError: return QStringLiteral("Cannot reach TavoroTV backend");
    default: break;
    }
    // Reached by the kinds without a text of their own, such as a send time-out.
    return error.message().isEmpty() ? QStringLiteral("Network error") : error.message();
}

} // namespace tavoro
