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

    QNetworkAccessManager &manager() { return *m_manager; }
    int runningRequests() const { return int(m_running.size()); }

protected:
    QCoro::Task<HttpResponse> perform(HttpRequest request) override;

private:
    friend class HttpNetworkExchange;
    void forget(HttpNetworkExchange *exchange);

    QNetworkAccessManager *m_manager;
    std::vector<HttpNetworkExchange *> m_running;
};

} // namespace tavoro::fw
