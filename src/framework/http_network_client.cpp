/*
 * Turns exchanges that report through a callback into a perform() that can be awaited. Each
 * exchange is listed in m_running until it delivers or is destroyed, and close() cancels those
 * listed and makes later requests fail at once.
 */
#include "http_network_client.h"

#include "http_network_exchange.h"
#include "loopback_guard.h"

#include <QNetworkAccessManager>

#include <algorithm>
#include <coroutine>

namespace tavoro::fw {

namespace {

struct HttpExchangeAwaiter {
    HttpNetworkExchange *exchange;
    HttpExchangeResult result;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The callback writes through this, so the awaiter must stay in place until the
        // resumption; perform() keeps it in its coroutine frame.
        exchange->start([this, handle](HttpExchangeResult r) {
            result = std::move(r);
            handle.resume();
        });
    }
    HttpExchangeResult await_resume() { return std::move(result); }
};

} // namespace

HttpNetworkClient::HttpNetworkClient(HttpClientOptions options, QObject *parent)
    : QObject(parent), HttpClient(std::move(options)), m_manager(new LoopbackGuardedNetworkAccessManager("the HTTP client", this))
{
}

HttpNetworkClient::~HttpNetworkClient()
{
    close();
    // replies must go before the manager that made them
    const auto children = this->children();
    // Walks the children rather than m_running: an exchange that has delivered is off that list
    // but waits for its deferred deletion.
    for (QObject *child : children) {
        if (auto *exchange = dynamic_cast<HttpNetworkExchange *>(child)) {
            exchange->setParent(nullptr);
            delete exchange;
        }
    }
    delete m_manager;
}

void HttpNetworkClient::close()
{
    m_closed = true;
    // A copy, because a cancelled exchange calls forget() and changes m_running during the loop.
    const auto running = m_running;
    for (auto *exchange : running)
        exchange->cancel(QStringLiteral("client closed"));
}

void HttpNetworkClient::closeNow()
{
    close();
    // Cancelling only queues the resumptions. This runs those queued on the current thread, other
    // clients' included.
    resumeEndedExchanges();
}

void HttpNetworkClient::forget(HttpNetworkExchange *exchange)
{
    m_running.erase(std::remove(m_running.begin(), m_running.end(), exchange), m_running.end());
}

QCoro::Task<HttpResponse> HttpNetworkClient::perform(HttpRequest request)
{
    if (m_closed)
        throw HttpError(HttpFailureKind::cancel, request, std::nullopt, QStringLiteral("client closed"));
    auto *exchange = new HttpNetworkExchange(this, std::move(request), options().followRedirects);
    m_running.push_back(exchange);
    // Named first: g++ 12 destroys a braced temporary awaiter twice.
    HttpExchangeAwaiter awaiter{exchange, {}};
    HttpExchangeResult result = co_await awaiter;
    // The exchange sets either an error or a response, so without an error the response is there.
    if (result.error)
        throw std::move(*result.error);
    co_return std::move(*result.response);
}

} // namespace tavoro::fw
