// HTTP client interface: co_await send(request) gives an HttpResponse (status 200-299) or throws HttpError.
// Base URL, defaults, URL checks, interceptors and status checks live here; a transport supplies perform().
#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro::fw {

class HttpClient;

// Hooks around every request of a client, run in the order they were added.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    // May edit the request (headers, query, extra) or throw an HttpError to fail it unsent.
    virtual QCoro::Task<> onRequest(HttpRequest &request);
    virtual QCoro::Task<> onResponse(HttpResponse &response);
    // May edit the error (e.g. its message) and return none to pass it on, or recover with a
    // response, e.g. after refreshing a token: co_return co_await client.send(error.request() with new header).
    virtual QCoro::Task<std::optional<HttpResponse>> onError(HttpError &error, HttpClient &client);
};

struct HttpClientOptions {
    QUrl baseUrl;                // relative request URLs are appended to it
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds receiveTimeout{30000};
    HttpHeaders defaultHeaders;  // added unless the request has the same header
    QByteArray userAgent{"TavoroTV"};
    std::optional<qint64> maxBodyBytes;
    // For requests that set none themselves.
    std::optional<std::chrono::milliseconds> totalTimeout;
    std::optional<HttpMinimumRate> minimumRate;
    bool followRedirects{true};
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    virtual ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    const HttpClientOptions &options() const { return m_options; }
    void setOptions(HttpClientOptions options) { m_options = std::move(options); }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // Only http and https URLs with a host go out; anything else fails (kind unknown) before any I/O.
    // A request cancelled through its token ends with kind cancel, never with a response.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(QUrl url) { return send(HttpRequest::get(std::move(url))); }
    QCoro::Task<HttpResponse> postJson(QUrl url, const QJsonDocument &doc)
    {
        return send(HttpRequest::post(std::move(url)).withJson(doc));
    }

    // The request with base URL, query, defaults and limits applied, as perform() receives it.
    HttpRequest prepare(HttpRequest request) const;

protected:
    // One exchange on the wire. Returns any answer that arrived (whatever its status; bodies of
    // answers outside 200-299 are always buffered, never streamed or saved) or throws HttpError.
    virtual QCoro::Task<HttpResponse> perform(HttpRequest request) = 0;

private:
    HttpClientOptions m_options;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

// The text of a failed answer: its status, and for a redirect what kind of address it named.
QString httpFailureCause(const HttpResponse &response);
bool httpSchemeAllowed(const QUrl &url);

} // namespace tavoro::fw
