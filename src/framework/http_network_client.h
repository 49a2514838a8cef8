// The HttpClient that goes over the wire with QNetworkAccessManager (one manager per client).
// Time-outs, cancellation, downloads to files and failure classification happen here.
#pragma once

#include "http_client.h"

#include <QObject>

#include <vector>

class QNetworkAccessManager;

namespace tavoro::fw {

class HttpNetworkExchange;

// Lives on the thread that created it; requests complete on its event loop, always after the
// call that cancelled or finished them has returned.
class HttpNetworkClient final : public QObject, public HttpClient {
public:
    explicit HttpNetworkClient(HttpClientOptions options = {}, QObject *parent = nullptr);
    // Requests still running end with kind cancel.
    ~HttpNetworkClient() override;

    // Running requests end with kind cancel, and later ones at once: for the owner of a client
    // that others may still hold (their coroutines then unwind instead of waiting on).
    void close();
    // close() where no event loop turns again (at the application's exit): the callers of the
    // running requests resume before it returns.
    void closeNow();
    bool isClosed() const { return m_closed; }

    QNetworkAccessManager &manager() { return *m_manager; }
    int runningRequests() const { return int(m_running.size()); }

protected:
    QCoro::Task<HttpResponse> perform(HttpRequest request) override;

private:
    friend class HttpNetworkExchange;
    void forget(HttpNetworkExchange *exchange);

    QNetworkAccessManager *m_manager;
    std::vector<HttpNetworkExchange *> m_running;
    bool m_closed{false};
};

} // namespace tavoro::fw
