// The failures of backend calls besides the HTTP layer's HttpError: a backend-level failure
// with an optional status, the support-report and AI-search failures, and the shared tests
// callers apply to any failure (its status, whether it is network trouble, its shown text).
#pragma once

#include "framework/http_error.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace tavoro {

class BackendApiException : public std::exception {
public:
    explicit BackendApiException(QString message, std::optional<int> statusCode = std::nullopt);
    const QString &message() const { return m_message; }
    std::optional<int> statusCode() const { return m_statusCode; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    std::string m_what;
};

// The account took a profile's playlist but this device could not keep its copy; `cause` says
// why (written for people, already free of secrets).
class PlaylistKeptOnAccountOnly : public std::exception {
public:
    explicit PlaylistKeptOnAccountOnly(QString cause) : m_cause(std::move(cause)), m_what("playlist kept on the account only") {}
    const QString &cause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_cause;
    std::string m_what;
};

enum class SupportReportFailure { unavailable, tooLarge, rateLimited };
QString supportReportFailureName(SupportReportFailure failure);

class SupportReportException : public std::exception {
public:
    explicit SupportReportException(SupportReportFailure failure);
    SupportReportFailure failure() const { return m_failure; }
    // "SupportReportException(<failure>)"
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    SupportReportFailure m_failure;
    std::string m_what;
};

// The AI service answered 404 or 503.
class AiUnavailableException : public std::exception {
public:
    const char *what() const noexcept override { return "AiUnavailableException"; }
};

// Which of the AI service's limits a refused request hit: the daily one or the burst one.
enum class AiQuotaScope { day, minute };

// The AI service answered 429.
class AiQuotaExceededException : public std::exception {
public:
    AiQuotaExceededException(AiQuotaScope scope, std::optional<int> retryAfterSeconds)
        : m_scope(scope)
        , m_retryAfterSeconds(retryAfterSeconds)
    {
    }
    AiQuotaScope scope() const { return m_scope; }
    std::optional<int> retryAfterSeconds() const { return m_retryAfterSeconds; }
    const char *what() const noexcept override { return "AiQuotaExceededException"; }

private:
    AiQuotaScope m_scope;
    std::optional<int> m_retryAfterSeconds;
};

// The quota failure a 429 answer describes: the body's "scope" ("day", else minute) and its
// "retry_after_seconds", else the Retry-After header, as a whole number of seconds (none when
// unreadable, negative or out of range).
AiQuotaExceededException aiQuotaExceededFrom(const fw::HttpResponse &response);

// Socket-level trouble worth retrying: no connection, time-outs. Never a status answer.
bool isTransientNetworkError(const std::exception &error);
bool isTransientNetworkError(std::exception_ptr error);
// The response status of an HttpError, the status of a BackendApiException, else none.
std::optional<int> backendFailureStatus(const std::exception &error);
std::optional<int> backendFailureStatus(std::exception_ptr error);
// The text a screen shows for a failure: its message with every "Exception: " removed.
QString backendFailureText(const std::exception &error);
QString backendFailureText(std::exception_ptr error);

// The backend's own message in an error reply: "error", else "message", when it is non-blank text.
std::optional<QString> backendMessageOf(const std::optional<fw::HttpResponse> &response);
// The message a failed backend request reaches its caller with.
QString friendlyBackendMessage(const fw::HttpError &error);

} // namespace tavoro
