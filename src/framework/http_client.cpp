/*
 * Carries a request from its defaults to its outcome, around the transport's perform(). send()
 * fills in the client's options, lets the interceptors edit the request, then checks the URL and
 * the cancel token before anything goes out. An answer outside 200-299 is turned into an
 * HttpError, and failures meet in one place after the try block, where the interceptors' onError
 * may still supply a response. The owner of a request is checked after the exchange, so no
 * recovery starts for a caller that is gone.
 */
#include "http_client.h"

namespace tavoro::fw {

namespace {

// A request that names no owner never counts as gone; only one whose owner was set and has since
// been destroyed does.
bool httpClientContextGone(const HttpRequest &request)
{
    return request.context && request.context->isNull();
}

// What the caller of a request whose owner is gone gets, whatever the answer: its frames unwind.
HttpError httpClientOwnerGone(const HttpRequest &request)
{
    HttpError gone(HttpFailureKind::cancel, request, std::nullopt, QStringLiteral("owner gone"));
    gone.dropRequestHooks();
    return gone;
}

// Appends instead of resolving by URL rules, which would let a leading slash replace the base's
// path: base path /api/ with /v1/list gives /api/v1/list. A relative part that is only a query,
// ?a=1, attaches without a slash. Working on encoded bytes leaves percent escapes as they are.
QUrl httpClientJoin(const QUrl &base, const QUrl &relative)
{
    QByteArray head = base.toEncoded();
    while (head.endsWith('/'))
        head.chop(1);
    QByteArray tail = relative.toEncoded();
    if (!tail.startsWith('/') && !tail.startsWith('?'))
        tail.prepend('/');
    return QUrl::fromEncoded(head + tail, QUrl::StrictMode);
}

} // namespace

QCoro::Task<> HttpInterceptor::onRequest(HttpRequest &)
{
    co_return;
}

QCoro::Task<> HttpInterceptor::onResponse(HttpResponse &)
{
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onError(HttpError &, HttpClient &)
{
    co_return std::nullopt;
}

bool httpSchemeAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString httpFailureCause(const HttpResponse &response)
{
    QString cause = QStringLiteral("HTTP %1").arg(response.statusCode);
    if (response.statusCode < 300 || response.statusCode >= 400)
        return cause;
    const QByteArray location = response.header("location").trimmed();
    if (location.isEmpty())
        return cause;
    // only the kind of address is said: the address itself may carry the account
    const QUrl target = QUrl(QString::fromUtf8(location));
    // A relative Location has no scheme and gets the general text below. The scheme comes from the
    // server, so its length in the message is capped.
    const QString scheme = target.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return cause + QStringLiteral(": a redirect to a %1: address, which is not followed").arg(scheme.left(16));
    return cause + QStringLiteral(": a redirect that was not followed");
}

HttpClient::HttpClient(HttpClientOptions options) : m_options(std::move(options)) {}

// A send() waiting in onError holds this flag by shared_ptr, so the flag can outlive the client;
// another send() that locks it then reads false.
HttpClient::~HttpClient()
{
    *m_alive = false;
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

HttpRequest HttpClient::prepare(HttpRequest request) const
{
    if (request.url.isRelative() && m_options.baseUrl.isValid() && !m_options.baseUrl.isEmpty())
        request.url = httpClientJoin(m_options.baseUrl, request.url);
    request.url = request.effectiveUrl();
    // The query is part of the URL now. Left here as well, it would be applied again when an
    // interceptor passes error.request() back to send().
    request.query.clear();
    // The transport compares methods with uppercase names such as GET and HEAD.
    request.method = request.method.toUpper();
    for (const auto &[name, value] : m_options.defaultHeaders) {
        if (!httpHasHeader(request.headers, name))
            request.headers.append({name, value});
    }
    // Runs after the default headers, so a User-Agent given there wins over the option.
    if (!m_options.userAgent.isEmpty() && !httpHasHeader(request.headers, "User-Agent"))
        request.headers.append({QByteArray("User-Agent"), m_options.userAgent});
    // Only unset limits are filled in. Zero is a set value: a request with a zero time-out keeps
    // it, and the exchange then starts no timer for it.
    if (!request.connectTimeout)
        request.connectTimeout = m_options.connectTimeout;
    if (!request.receiveTimeout)
        request.receiveTimeout = m_options.receiveTimeout;
    if (!request.maxBodyBytes)
        request.maxBodyBytes = m_options.maxBodyBytes;
    if (!request.totalTimeout)
        request.totalTimeout = m_options.totalTimeout;
    if (!request.minimumRate)
        request.minimumRate = m_options.minimumRate;
    return request;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // a copy, so interceptors added or dropped meanwhile don't disturb this request
    auto interceptors = m_interceptors;
    std::weak_ptr<bool> alive = m_alive;
    HttpRequest prepared = prepare(std::move(request));
    std::optional<HttpError> failure;
    try {
        for (const auto &interceptor : interceptors)
            co_await interceptor->onRequest(prepared);
        // Checked after the interceptors because they may have changed the URL.
        if (!httpSchemeAllowed(prepared.url))
            throw HttpError(HttpFailureKind::unknown, prepared, std::nullopt, QStringLiteral("only http and https URLs are allowed"));
        if (prepared.cancel && prepared.cancel->isCancelled())
            throw HttpError(HttpFailureKind::cancel, prepared, std::nullopt, QStringLiteral("cancelled"));
        HttpResponse response = co_await perform(prepared);
        // The catch below takes this error too, but the second owner check throws it anew before
        // an interceptor sees it.
        if (httpClientContextGone(prepared))
            throw httpClientOwnerGone(prepared);
        if (!response.isSuccess()) {
            // Worked out before the response is moved into the error, as the order in which
            // arguments are evaluated is not fixed.
            const QString cause = httpFailureCause(response);
            throw HttpError(HttpFailureKind::badResponse, prepared, std::move(response), cause);
        }
        for (const auto &interceptor : interceptors)
            co_await interceptor->onResponse(response);
        response.request.dropHooks();
        co_return response;
    } catch (const HttpError &error) {
        // A catch handler cannot co_await, so the error is copied out and the onError hooks run
        // after it.
        failure = error;
    }
    if (httpClientContextGone(prepared))
        throw httpClientOwnerGone(prepared);
    // the client may have gone while the request ran; its interceptors' retries need it
    auto stillAlive = alive.lock();
    if (stillAlive && *stillAlive) {
        // Edits to the failure add up from one interceptor to the next, and the first response
        // ends the loop. That response goes to the caller without passing onResponse here.
        for (const auto &interceptor : interceptors) {
            auto recovered = co_await interceptor->onError(*failure, *this);
            if (recovered) {
                recovered->request.dropHooks();
                co_return std::move(*recovered);
            }
        }
    }
    // the interceptors' replays above needed the hooks; the caller gets the request's description
    failure->dropRequestHooks();
    throw *failure;
}

} // namespace tavoro::fw
