/*
 * Builds the texts of an HttpError and answers questions about its cause. The message follows from
 * the kind, the cause is scrubbed on entry, and both are joined into m_what whenever the message
 * changes, so what() only hands out a stored string.
 */
#include "http_error.h"

#include "scrubber.h"

namespace tavoro::fw {

QString httpFailureKindName(HttpFailureKind kind)
{
    switch (kind) {
    case HttpFailureKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpFailureKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpFailureKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpFailureKind::badCertificate: return QStringLiteral("badCertificate");
    case HttpFailureKind::badResponse: return QStringLiteral("badResponse");
    case HttpFailureKind::cancel: return QStringLiteral("cancel");
    case HttpFailureKind::connectionError: return QStringLiteral("connectionError");
    case HttpFailureKind::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn about a
    // kind that has no case.
    return QStringLiteral("unknown");
}

namespace {
QString httpErrorDefaultMessage(HttpFailureKind kind)
{
    switch (kind) {
    case HttpFailureKind::connectionTimeout: return QString::fromLatin1(http_messages::connectionTimeout);
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout: return QString::fromLatin1(http_messages::receiveTimeout);
    // Cancellations and bad answers also land here; the cause tells them apart.
    default: return QString::fromLatin1(http_messages::network);
    }
}
} // namespace

HttpError::HttpError(HttpFailureKind kind, HttpRequest request, std::optional<HttpResponse> response,
                     const QString &cause, QNetworkReply::NetworkError networkError)
    : m_kind(kind),
      m_request(std::move(request)),
      m_response(std::move(response)),
      m_message(httpErrorDefaultMessage(kind)),
      m_cause(scrubUrlsInText(cause)),
      m_networkError(networkError)
{
    refreshWhat();
}

// The answer carries its own copy of the request, so both are cleared.
void HttpError::dropRequestHooks()
{
    m_request.dropHooks();
    if (m_response)
        m_response->request.dropHooks();
}

void HttpError::setMessage(const QString &message)
{
    m_message = scrubUrlsInText(message);
    refreshWhat();
}

std::optional<int> HttpError::statusCode() const
{
    if (m_response && m_response->statusCode > 0)
        return m_response->statusCode;
    return std::nullopt;
}

// A handshake that fails without reported certificate errors is classified as connectionError, so
// the kind alone would miss it.
bool HttpError::isTlsFailure() const
{
    return m_kind == HttpFailureKind::badCertificate || m_networkError == QNetworkReply::SslHandshakeFailedError;
}

// A 404 answer gives "Network error: HTTP 404". The assignment may invalidate a pointer taken from
// what() earlier.
void HttpError::refreshWhat()
{
    QString text = m_message;
    if (!m_cause.isEmpty())
        text += QStringLiteral(": ") + m_cause;
    m_what = text.toStdString();
}

} // namespace tavoro::fw
