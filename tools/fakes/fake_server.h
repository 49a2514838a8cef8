// Scripted HTTP endpoints on 127.0.0.1 (random port), served in-process on their own threads.
// Routes answer with handlers or canned replies; every request is logged; replies can lag, fail, hang or break.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tavoro::fakes {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body as the server received it.
struct FakeFormPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray content;
};

// A request as the server saw it; handlers get it and the log keeps it.
struct FakeRequest {
    QByteArray method;
    QString path;           // decoded path, no query
    QByteArray rawQuery;    // as sent, without "?"
    QUrlQuery query;
    HeaderList headers;     // names as sent
    QByteArray body;
    std::vector<FakeFormPart> parts;
    QStringList captures;   // groups of a regex route, [0] is the whole path
    std::chrono::steady_clock::time_point arrived; // when the server began serving it

    // Case-insensitive; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QByteArray userAgent() const { return header("user-agent"); }
    QString param(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    const FakeFormPart *part(const QByteArray &name) const;
};

// What a route answers and how it misbehaves.
struct FakeReply {
    enum class Mode {
        normal,
        hang,      // never answers until the server stops
        drop,      // closes the connection before any response byte
        truncate,  // sends the head (full Content-Length) and the first `cutAfter` body bytes, then closes
        stall,     // sends the head and the first `cutAfter` body bytes, then goes silent until the server stops
        stream,    // chunked body from `producer` until it returns none (or the server stops)
    };

    int status{200};
    QByteArray body;
    QByteArray contentType{"text/plain; charset=utf-8"};
    HeaderList headers;
    Mode mode{Mode::normal};
    std::chrono::milliseconds delay{0};   // before anything is sent
    qint64 cutAfter{0};                   // truncate / stall
    qint64 chunkSize{0};                  // >0: body goes out in pieces of this size...
    std::chrono::milliseconds chunkDelay{0}; // ...with this pause before each piece (also for streams)
    // Pieces wait while this is set (a test holding a transfer midway); null: never held.
    std::shared_ptr<std::atomic<bool>> chunksHeld;
    // stream: called with 0, 1, 2... on a server thread; none ends the body.
    std::function<std::optional<QByteArray>(qint64 index)> producer;
    // stream: when the producer is done, close the connection instead of ending the body.
    bool streamDrops{false};

    static FakeReply text(QByteArray body, int status = 200);
    static FakeReply json(const QJsonDocument &doc, int status = 200);
    static FakeReply json(QByteArray body, int status = 200);
    static FakeReply bytes(QByteArray body, QByteArray contentType = "application/octet-stream");
    static FakeReply error(int status, QByteArray body = {});
    static FakeReply hang();
    static FakeReply drop();
    static FakeReply truncated(QByteArray body, qint64 sendBytes);
    static FakeReply stalled(QByteArray body, qint64 sendBytes);
    // An endless or long body (live streams, guides); each stream holds one server thread.
    static FakeReply stream(std::function<std::optional<QByteArray>(qint64 index)> producer,
                            QByteArray contentType = "application/octet-stream");
    // Serves `whole` honouring a single "Range: bytes=a-[b]" header: 206 with Content-Range,
    // 416 when the start lies past the end, 200 without a Range header.
    static FakeReply ranged(const FakeRequest &request, QByteArray whole,
                            QByteArray contentType = "application/octet-stream");

    FakeReply &withHeader(QByteArray name, QByteArray value);
    FakeReply &withDelay(std::chrono::milliseconds d);
    FakeReply &inChunks(qint64 size, std::chrono::milliseconds pause);
};

// Runs on one of the server's threads, never on the Qt thread: touch only thread-safe state.
using FakeHandler = std::function<FakeReply(const FakeRequest &)>;

class FakeServer {
public:
    struct Options {
        int threads{32}; // every hanging or streaming reply holds one
        // Keep-alive connections let go of their thread after this much silence.
        std::chrono::seconds keepAlive{1};
        // Requests one connection serves before the server closes it (real services allow ~100).
        int keepAliveRequests{5};
        // Serve https with the self-signed identity of fake_tls_identity.h.
        bool tls{false};
        // 0: a free port chosen by the system (tests); a fixed one for a local demo stack.
        int port{0};
    };

    FakeServer();
    explicit FakeServer(Options options);
    // Subclasses whose handlers touch their own members call stop() in their own destructor.
    virtual ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (https in TLS mode)
    QString baseUrl() const;
    // Base URL plus a path (and query) such as "/player_api.php?action=x".
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    // Method "*" matches any method ("GET" also serves HEAD). The latest matching route wins,
    // so a test can override what a richer fake registered.
    void route(const QByteArray &method, const QString &path, FakeHandler handler);
    void route(const QByteArray &method, const QString &path, FakeReply reply);
    // The whole path must match; groups land in FakeRequest::captures.
    void routeRegex(const QByteArray &method, const QRegularExpression &pattern, FakeHandler handler);
    void clearRoutes();

    // Applied to every request before its route: a fixed extra latency, and a forced answer
    // (failure status, hang, drop...) that replaces the route's reply while set.
    void setLatency(std::chrono::milliseconds latency);
    void setOverride(std::optional<FakeReply> reply);

    std::vector<FakeRequest> requests() const;
    std::optional<FakeRequest> lastRequest() const;
    int requestCount() const { return m_requestCount.load(); }
    int inFlight() const { return m_inFlight.load(); }
    // Client connections seen so far (told apart by the client's port).
    int connectionCount() const;
    void clearLog();
    // Blocks the calling thread (no Qt events) until n requests arrived.
    bool waitForRequests(int n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Blocks until no request is being served (a hanging one never ends before stop()).
    bool waitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Releases hanging replies and stops serving; the destructor calls it.
    void stop();

protected:
    // Unmatched requests get this; default 404.
    virtual FakeReply unmatched(const FakeRequest &request);

private:
    struct Route {
        QByteArray method;
        std::optional<QString> path;
        QRegularExpression pattern;
        FakeHandler handler;
    };

    void serve(const httplib::Request &req, httplib::Response &res);
    FakeReply dispatch(FakeRequest &request);
    void deliver(const httplib::Request &req, httplib::Response &res, const FakeReply &reply, std::shared_ptr<void> flight);
    // Sleeps up to d; returns false when the server is stopping.
    bool pause(std::chrono::milliseconds d);
    void waitForStop();

    Options m_options;
    std::unique_ptr<QTemporaryDir> m_tlsFiles;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    quint16 m_port{0};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping{false};
    std::vector<Route> m_routes;
    std::vector<FakeRequest> m_log;
    std::chrono::milliseconds m_latency{0};
    std::optional<FakeReply> m_override;
    std::atomic<int> m_requestCount{0};
    std::atomic<int> m_inFlight{0};
    std::set<int> m_clientPorts;
};

} // namespace tavoro::fakes
