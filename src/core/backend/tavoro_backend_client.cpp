/*
 * Sends the backend's HTTP requests and keeps them signed in. Requests go out on m_dio, whose
 * interceptor adds the stored access token and handles failures under a lock; replays and token
 * refreshes go out on m_authDio, which has no interceptor, so they can't reach that lock again.
 * LocalStorage holds the session and is read again after waits, since a sign-in or another client
 * may have changed it meanwhile. Refreshes are shared through a static table keyed by refresh
 * token.
 */
#include "tavoro_backend_client.h"

#include "account_data_reset.h"
#include "auth_trace.h"
#include "backend_configuration.h"
#include "backend_errors.h"
#include "backend_session_revocation.h"
#include "core/observability/report_error.h"
#include "core/storage/async_mutex.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace tavoro {

namespace {

bool flagSet(const fw::HttpRequest &request, const QString &flag)
{
    // An absent flag reads as false, so a request without entries is treated as an ordinary
    // authorised one.
    return request.extra.value(flag).toBool();
}

QString storedAccessToken(const LocalStorage &storage)
{
    const auto session = storage.getBackendSession();
    return session ? session->accessToken : QString();
}

QString storedRefreshToken(const LocalStorage &storage)
{
    const auto session = storage.getBackendSession();
    return session ? session->refreshToken : QString();
}

bool isJsonMediaType(const QByteArray &contentType)
{
    // Parameters and letter case don't count: "Application/Problem+JSON; charset=utf-8" becomes
    // "application/problem+json" and passes by its suffix.
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    return type == "application/json" || type.endsWith("+json") || type == "text/json";
}

} // namespace

// The bearer header on every request, and the 401 handling, one failure at a time.
class TavoroBackendClient::AuthInterceptor final : public fw::HttpInterceptor {
public:
    // The weak pointer expires with the client, so after a wait it has to be checked before
    // m_client is used again.
    AuthInterceptor(TavoroBackendClient &client, std::weak_ptr<int> alive) : m_client(client), m_alive(std::move(alive)) {}

    QCoro::Task<> onRequest(fw::HttpRequest &request) override
    {
        if (flagSet(request, backendflag::skipAuth))
            co_return;
        const QString access = storedAccessToken(*m_client.m_storage);
        // Without a stored session the request still goes out, just without the header.
        if (!access.isEmpty())
            fw::httpSetHeader(request.headers, "Authorization", "Bearer " + access.toUtf8());
        co_return;
    }

    QCoro::Task<std::optional<fw::HttpResponse>> onError(fw::HttpError &error, fw::HttpClient &) override
    {
        // Failures queue here. If two requests sent with token T1 both get a 401, the first
        // refreshes to T2 and replays; the second then finds T2 stored, replays with it and needs
        // no refresh of its own.
        auto guard = co_await m_lock.lock();
        // The client may have been destroyed while this failure waited; m_lock itself lives in the
        // interceptor, not in the client.
        if (m_alive.expired())
            co_return std::nullopt;
        auto recovered = co_await handle(error);
        // Also applies when handle() put a replay's error in place of the first one, so the
        // message fits the failure the caller gets.
        if (!recovered)
            error.setMessage(friendlyBackendMessage(error));
        co_return recovered;
    }

private:
    // Returns a response when a replay succeeded; otherwise `error` is what the caller gets.
    QCoro::Task<std::optional<fw::HttpResponse>> handle(fw::HttpError &error)
    {
        const fw::HttpRequest &request = error.request();
        // A skipAuth request has no token to renew, and one already replayed after a refresh is
        // given up, so a token the backend keeps refusing can't cause a loop.
        if (error.statusCode() != 401 || flagSet(request, backendflag::skipAuth) ||
            flagSet(request, backendflag::retriedAfterRefresh))
            co_return std::nullopt;

        const QString stored = storedAccessToken(*m_client.m_storage);
        // The request carried another token than the one stored now, or none, so the session
        // changed while it ran; the stored token is tried before a refresh is spent.
        if (!stored.isEmpty() && !flagSet(request, backendflag::replayedWithStoredToken) &&
            request.header("Authorization") != "Bearer " + stored.toUtf8()) {
            try {
                co_return co_await m_client._replayWithBearer(request, stored, backendflag::replayedWithStoredToken);
            } catch (const fw::HttpError &replayError) {
                // A second 401 means the stored token is refused too, and control falls through to
                // the refresh. Any other HTTP failure is the request's real result and replaces
                // the first 401.
                if (replayError.statusCode() != 401) {
                    error = replayError;
                    co_return std::nullopt;
                }
            } catch (...) {
                co_return std::nullopt;
            }
            if (m_alive.expired())
                co_return std::nullopt;
        }

        if (storedRefreshToken(*m_client.m_storage).isEmpty())
            co_return std::nullopt;
        // The outcome has three forms: an error, a session, or neither, when the refresh was
        // skipped, gave unusable tokens or was overtaken by a session change. With neither, the
        // caller gets the 401 that led here.
        const RefreshOutcome outcome = co_await m_client._refreshSession();
        if (m_alive.expired())
            co_return std::nullopt;
        if (outcome.error) {
            const auto status = backendFailureStatus(outcome.error);
            // Only these two say that the refresh token itself is refused. A timeout or a 500
            // doesn't, so the account data stays and a later request can try again.
            if (status == 401 || status == 403)
                co_await m_client._clearSessionAfterAuthFailure(outcome.error, outcome.sentRefreshToken);
            co_return std::nullopt;
        }
        if (!outcome.session)
            co_return std::nullopt;
        try {
            co_return co_await m_client._replayWithBearer(request, outcome.session->accessToken, backendflag::retriedAfterRefresh);
        } catch (const fw::HttpError &replayError) {
            // The refresh worked, so the replay's own failure, say a 404, tells the caller more
            // than the old 401.
            error = replayError;
        } catch (...) {
            fw::logCaught("tavoro.backend", "replaying a request after the session refresh");
        }
        co_return std::nullopt;
    }

    TavoroBackendClient &m_client;
    std::weak_ptr<int> m_alive;
    AsyncMutex m_lock;
};

TavoroBackendClient::TavoroBackendClient(const QString &baseUrl, std::shared_ptr<LocalStorage> storage, BackendClientOptions options)
    : m_baseUrl(normalizeBackendBaseUrl(baseUrl)), m_storage(std::move(storage)), m_options(options)
{
    fw::HttpClientOptions http;
    http.baseUrl = QUrl(m_baseUrl);
    http.connectTimeout = options.connectTimeout;
    http.receiveTimeout = options.receiveTimeout;
    // Both clients get the same base address and timeouts, but only m_dio gets the interceptor. A
    // replay that failed on m_dio would wait in onError for the lock its own caller holds.
    m_dio = std::make_unique<fw::HttpNetworkClient>(http);
    m_authDio = std::make_unique<fw::HttpNetworkClient>(http);
    // Must exist before the interceptor, which takes a weak pointer to it.
    m_alive = std::make_shared<int>(0);
    m_interceptor = std::make_shared<AuthInterceptor>(*this, m_alive);
    m_dio->addInterceptor(m_interceptor);
}

// Defined here, where AuthInterceptor and HttpNetworkClient are complete types, as deleting
// through unique_ptr needs. Releasing m_alive is what tells a surviving interceptor to stop.
TavoroBackendClient::~TavoroBackendClient() = default;

void TavoroBackendClient::close()
{
    m_dio->close();
    // A request waiting in the interceptor depends on the replay or refresh running here, so
    // closing m_dio alone would not end it.
    m_authDio->close();
}

// ------------------------------------------------------------------ replies

std::optional<QJsonValue> TavoroBackendClient::decodeReply(const fw::HttpResponse &response)
{
    if (isJsonMediaType(response.header("Content-Type"))) {
        if (response.body.trimmed().isEmpty())
            return std::nullopt;
        QJsonParseError parseError;
        // QJsonDocument takes only an array or object at the top level, so the body is wrapped to
        // let plain values through: true becomes [true] and is unwrapped below. The size check
        // refuses a body such as 1,2, which would parse as two elements.
        const QJsonDocument doc = fw::parseJsonData("[" + response.body + "]", &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
            throw BackendApiException(QStringLiteral("Invalid backend response"), response.statusCode);
        return doc.array().at(0);
    }
    return QJsonValue(QString::fromUtf8(response.body));
}

QJsonValue TavoroBackendClient::_readResponse(const fw::HttpResponse &response)
{
    auto decoded = decodeReply(response);
    // Only an empty JSON body ends here; a literal null is a value and is returned as such.
    if (!decoded)
        throw BackendApiException(QStringLiteral("Empty backend response"), response.statusCode);
    return *decoded;
}

void throwUnexpectedBackendReply()
{
    throw BackendApiException(QStringLiteral("Unexpected backend response"));
}

QJsonObject backendObject(const QJsonValue &value, const fw::HttpResponse *response)
{
    // toObject() would silently turn another type into an empty object, and the missing fields
    // would show up only later.
    if (!value.isObject())
        throw BackendApiException(QStringLiteral("Unexpected backend response"),
                                  response ? std::optional<int>(response->statusCode) : std::nullopt);
    return value.toObject();
}

// ------------------------------------------------------------------ request operations

QString TavoroBackendClient::profilePath(const QString &id, const QString &tail)
{
    // Encoding turns an id such as a/b into a%2Fb, so it can't add a path segment. The tail is
    // appended as given and must already be encoded; jsonRequest() parses the whole path as
    // encoded text and doesn't encode it twice.
    return QStringLiteral("/profiles/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) + tail;
}

fw::HttpRequest TavoroBackendClient::jsonRequest(const QByteArray &method, const QString &path, std::optional<QJsonValue> body,
                                                 bool skipAuth)
{
    fw::HttpRequest request;
    request.method = method;
    request.url = QUrl::fromEncoded(path.toUtf8(), QUrl::StrictMode);
    if (body) {
        // The body must be an array or an object: any other value would be sent as {}.
        const QJsonDocument doc = body->isArray() ? QJsonDocument(body->toArray()) : QJsonDocument(body->toObject());
        request.withBody(doc.toJson(QJsonDocument::Compact), "application/json");
    }
    request.withHeader("Accept", "application/json");
    request.extra.insert(backendflag::skipAuth, skipAuth);
    return request;
}

QCoro::Task<fw::HttpResponse> TavoroBackendClient::_send(fw::HttpRequest request)
{
    // Covers requests not built by jsonRequest(); a flag the caller has set is kept.
    if (!request.extra.contains(backendflag::skipAuth))
        request.extra.insert(backendflag::skipAuth, false);
    co_return co_await m_dio->send(std::move(request));
}

QCoro::Task<QJsonValue> TavoroBackendClient::_get(QString path, QUrlQuery query, bool skipAuth)
{
    fw::HttpRequest request = jsonRequest("GET", path, std::nullopt, skipAuth);
    request.query = query;
    const fw::HttpResponse response = co_await _send(std::move(request));
    co_return _readResponse(response);
}

QCoro::Task<QJsonValue> TavoroBackendClient::_post(QString path, std::optional<QJsonValue> body,
                                                   std::optional<std::chrono::milliseconds> receiveTimeout, bool skipAuth)
{
    fw::HttpRequest request = jsonRequest("POST", path, body, skipAuth);
    // Overrides the client's own timeout for this one request.
    if (receiveTimeout)
        request.receiveTimeout = *receiveTimeout;
    const fw::HttpResponse response = co_await _send(std::move(request));
    co_return _readResponse(response);
}

QCoro::Task<> TavoroBackendClient::_put(QString path, QJsonValue body)
{
    // The reply body is not read, so an empty answer is fine here, while _patch() fails on an
    // empty JSON one.
    co_await _send(jsonRequest("PUT", path, body, false));
}

QCoro::Task<QJsonValue> TavoroBackendClient::_patch(QString path, QJsonValue body)
{
    const fw::HttpResponse response = co_await _send(jsonRequest("PATCH", path, body, false));
    co_return _readResponse(response);
}

// ------------------------------------------------------------------ 401 handling

QCoro::Task<fw::HttpResponse> TavoroBackendClient::_replayWithBearer(fw::HttpRequest request, QString token, QString marker)
{
    // The request is a by-value copy, so the new token and the marker don't touch the failed
    // original.
    fw::httpSetHeader(request.headers, "Authorization", "Bearer " + token.toUtf8());
    request.extra.insert(marker, true);
    co_return co_await m_authDio->send(std::move(request));
}

QHash<QString, SharedTask<TavoroBackendClient::RefreshOutcome>> &TavoroBackendClient::refreshFlights()
{
    static QHash<QString, SharedTask<RefreshOutcome>> flights;
    return flights;
}

QCoro::Task<TavoroBackendClient::RefreshOutcome> TavoroBackendClient::_refreshSession()
{
    // Shared by every client of the process (a rebuilt client cell may still have requests
    // running): two refreshes of one token would have the second refused after rotation.
    const auto stored = m_storage->getBackendSession();
    const QString token = stored ? stored->refreshToken : QString();
    auto &flights = refreshFlights();
    auto it = flights.find(token);
    // A finished flight that its waiters have not removed yet is replaced, since its outcome
    // belongs to an earlier refresh.
    if (it == flights.end() || it->isDone())
        it = flights.insert(token, SharedTask<RefreshOutcome>::start(_refreshSessionInner()));
    // Copied out of the table because inserts and erasures during the wait can invalidate the
    // iterator.
    SharedTask<RefreshOutcome> flight = *it;
    RefreshOutcome outcome = co_await flight;
    auto done = flights.find(token);
    // Each waiter of a flight gets here. The first removes it; the others find nothing, or a newer
    // flight under the same token, which must stay.
    if (done != flights.end() && *done == flight)
        flights.erase(done);
    co_return outcome;
}

QCoro::Task<fw::HttpResponse> TavoroBackendClient::_postRefreshWithRetry(QString refreshToken)
{
    auto send = [this, refreshToken]() {
        fw::HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/refresh"),
                                              QJsonObject{{QStringLiteral("refresh_token"), refreshToken}}, true);
        return m_authDio->send(std::move(request));
    };
    try {
        co_return co_await send();
    } catch (const fw::HttpError &error) {
        // A failure not counted as transient goes up at once. Otherwise control leaves the handler
        // first, because C++ forbids co_await inside one, then waits and sends a second and last
        // time.
        if (!isTransientNetworkError(error))
            throw;
    }
    // ends with ClockStopped at the program's end, which the refresh keeps as its failure
    co_await fw::Clock::instance().delay(m_options.refreshRetryDelay, fw::backgroundWaits());
    co_return co_await send();
}

QCoro::Task<TavoroBackendClient::RefreshOutcome> TavoroBackendClient::_refreshSessionInner()
{
    RefreshOutcome outcome;
    const auto before = m_storage->getBackendSession();
    const QString sent = before ? before->refreshToken : QString();
    outcome.sentRefreshToken = sent;
    if (sent.isEmpty()) {
        authTrace(QStringLiteral("refresh skipped: no stored refresh token"));
        co_return outcome;
    }
    const QString fingerprint = authTokenFingerprint(sent);
    authTrace(QStringLiteral("refresh start token=") + fingerprint);
    // Counts refreshes, not posts: one that needed its retry still adds one.
    ++m_refreshCount;
    try {
        fw::HttpResponse response;
        try {
            response = co_await _postRefreshWithRetry(sent);
        } catch (const fw::HttpError &error) {
            const auto status = error.statusCode();
            authTrace(QStringLiteral("refresh FAILED token=%1 status=%2 definitive=%3")
                          .arg(fingerprint, status ? QString::number(*status) : fw::httpFailureKindName(error.kind()),
                               (status == 401 || status == 403) ? QStringLiteral("true") : QStringLiteral("false")));
            // Caught again by the outer handler, which stores it in outcome.error, so waiters
            // receive failures as a value.
            throw;
        }
        const QJsonObject reply = backendObject(_readResponse(response), &response);
        const QString access = backendjson::readText(reply.value(QStringLiteral("access_token")));
        const QString refresh = backendjson::readText(reply.value(QStringLiteral("refresh_token")));
        if (access.isEmpty() || refresh.isEmpty()) {
            authTrace(QStringLiteral("refresh returned invalid tokens for token=") + fingerprint);
            co_return outcome;
        }
        // before is set here, since an empty token has already returned. Its email is carried over
        // into the new session.
        BackendSession next = BackendSession::fromTokens(access, refresh, BackendAccountFlags::fromResponse(reply),
                                                         fw::Clock::instance().now(), before->accountEmail);
        const auto current = m_storage->getBackendSession();
        // The session may have been removed or replaced during the request; saving now would bring
        // the old account back over it.
        if (!current || current->refreshToken != sent) {
            authTrace(QStringLiteral("refresh discarded: session changed during refresh"));
            co_return outcome;
        }
        // Saved before the outcome is handed on, so failures queued behind this one find the new
        // token in storage.
        co_await m_storage->saveBackendSession(next);
        authTrace(QStringLiteral("refresh OK token=%1 -> %2 (persisted)").arg(fingerprint, authTokenFingerprint(refresh)));
        outcome.session = next;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

QCoro::Task<> TavoroBackendClient::_clearSessionAfterAuthFailure(std::exception_ptr failure, QString failedRefreshToken)
{
    const auto session = m_storage->getBackendSession();
    const QString current = session ? session->refreshToken : QString();
    // Another refresh or a new sign-in replaced the token that was refused: that session stays.
    if (current != failedRefreshToken) {
        authTrace(QStringLiteral("refresh rejected for a replaced token=%1; current session kept")
                      .arg(authTokenFingerprint(failedRefreshToken)));
        co_return;
    }
    authTrace(QStringLiteral("SESSION CLEARED (refresh token definitively rejected) token=") + authTokenFingerprint(current));
    SessionLossReport report;
    // wall clock on purpose: the save time is a stored date, and the age only goes into the report
    if (session && session->savedAtKnown())
        report.tokenAge = std::chrono::milliseconds(fw::Clock::instance().nowMs() - session->savedAt.toMSecsSinceEpoch());
    // A failure of another type leaves the status out of the report.
    if (const auto error = fw::failureAs<fw::HttpError>(failure))
        report.refreshStatus = error->statusCode();
    reportError(report.text(), QString(), QStringLiteral("sessionLoss"), true, report.reportTags());
    // Listeners are notified only after this wait, so they react once the clearing has finished.
    co_await clearAccountDataLocally(*m_storage);
    backendSessionRevoked().notifyListeners();
}

} // namespace tavoro
