// The one failure type of the HTTP layer: a kind, a fixed message, the request and the answer if any.
// Texts (message, cause, what()) never carry a URL's query, user info or stream credentials.
#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace tavoro::fw {

enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,      // kept for callers that switch on it; silence while uploading counts as receiveTimeout
    receiveTimeout,
    badCertificate,
    badResponse,      // an answer with a status outside 200-299; response() holds it
    cancel,
    connectionError,
    unknown,
};

// "connectionTimeout", "receiveTimeout", ...
QString httpFailureKindName(HttpFailureKind kind);

namespace http_messages {
inline constexpr auto connectionTimeout = "Connection timeout";
inline constexpr auto receiveTimeout = "Server response timeout";
inline constexpr auto network = "Network error";
// an answer refused past maxBodyBytes (bodyLimit() is set)
inline constexpr auto tooLarge = "Answer too large";
} // namespace http_messages

class HttpError : public std::exception {
public:
    // `cause` is scrubbed here, so callers may pass Qt's errorString() as it is.
    HttpError(HttpFailureKind kind, HttpRequest request, std::optional<HttpResponse> response = std::nullopt,
              const QString &cause = {}, QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

    HttpFailureKind kind() const { return m_kind; }
    // "Connection timeout", "Server response timeout" or "Network error" unless an interceptor replaced it.
    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    // The underlying reason (for logs), already scrubbed; may be empty.
    const QString &cause() const { return m_cause; }

    const HttpRequest &request() const { return m_request; }
    const std::optional<HttpResponse> &response() const { return m_response; }
    std::optional<int> statusCode() const;
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    // A TLS handshake or certificate failure (badCertificate is the certificate case).
    bool isTlsFailure() const;
    // Set when the answer was refused for exceeding maxBodyBytes (kind unknown).
    std::optional<qint64> bodyLimit() const { return m_bodyLimit; }
    void setBodyLimit(qint64 limit) { m_bodyLimit = limit; }

    // Where the exchange was when it failed, when a redirect had taken it elsewhere.
    const std::optional<QUrl> &failedUrl() const { return m_failedUrl; }
    void setFailedUrl(QUrl url) { m_failedUrl = std::move(url); }
    // Its request's and answer's request's callbacks go (HttpRequest::dropHooks).
    void dropRequestHooks();

    // message, then ": " and the cause when there is one.
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    void refreshWhat();

    HttpFailureKind m_kind;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    QString m_message;
    QString m_cause;
    QNetworkReply::NetworkError m_networkError;
    std::optional<qint64> m_bodyLimit;
    std::optional<QUrl> m_failedUrl;
    std::string m_what;
};

} // namespace tavoro::fw
