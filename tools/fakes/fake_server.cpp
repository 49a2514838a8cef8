/*
 * Answers HTTP requests from a scripted route table and keeps a log that tests can query and wait
 * on. httplib hands requests to serve(), which copies them into a FakeRequest; dispatch() picks a
 * handler and logs the request, and after the latency deliver() turns the FakeReply into a body, a
 * hang, a drop or a cut. Routes, log, latency, override and the stopping flag are shared by test
 * and server threads under m_mutex, and m_changed wakes those who wait. stop() raises the flag
 * before it joins the listening thread, because sleeping handlers watch that flag.
 */
#include "fake_server.h"

#include "fake_tls_identity.h"

#include <httplib.h>

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <stdexcept>

namespace tavoro::fakes {

namespace {

// Finds the server's side of one loopback connection and shuts it down, so the client sees the
// connection close before any response byte. httplib gives handlers no socket of their own.
void fakeServerShutdownConnection(int localPort, int remotePort)
{
    // Socket entries are links to names like "socket:[123]" that lead to no file. QDir::System
    // makes Qt list such links; without it the loop would find no connection.
    const auto entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        if (!ok)
            continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localLen = sizeof(local);
        socklen_t peerLen = sizeof(peer);
        // Descriptors that are no sockets, or that another thread closed since the listing, fail
        // here and are skipped. The listening socket has no peer and falls out at getpeername().
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0 || local.sin_family != AF_INET)
            continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0)
            continue;
        // A client in this same process owns a socket with the two ports swapped, so both must
        // match to pick the server's end. shutdown() leaves the descriptor open for httplib to
        // close; closing it here could hit a reused number later.
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// The explicit length keeps zero bytes inside a binary body.
QByteArray fakeServerBytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

// The first of several equal names wins. A header sent with an empty value looks like a missing
// one here; hasHeader() tells them apart.
QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Names compare exactly, case included, and the first match wins. The pointer leads into this
// request's own vector, so it must not outlive the request; null means no such part.
const FakeFormPart *FakeRequest::part(const QByteArray &name) const
{
    for (const auto &p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

FakeReply FakeReply::text(QByteArray body, int status)
{
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

FakeReply FakeReply::json(const QJsonDocument &doc, int status)
{
    return json(doc.toJson(QJsonDocument::Compact), status);
}

FakeReply FakeReply::json(QByteArray body, int status)
{
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "application/json";
    return r;
}

FakeReply FakeReply::bytes(QByteArray body, QByteArray contentType)
{
    FakeReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

FakeReply FakeReply::error(int status, QByteArray body)
{
    return text(std::move(body), status);
}

FakeReply FakeReply::hang()
{
    FakeReply r;
    r.mode = Mode::hang;
    return r;
}

FakeReply FakeReply::drop()
{
    FakeReply r;
    r.mode = Mode::drop;
    return r;
}

// sendBytes is stored unchecked; deliver() clamps it to the body's size.
FakeReply FakeReply::truncated(QByteArray body, qint64 sendBytes)
{
    FakeReply r = bytes(std::move(body));
    r.mode = Mode::truncate;
    r.cutAfter = sendBytes;
    return r;
}

FakeReply FakeReply::stalled(QByteArray body, qint64 sendBytes)
{
    FakeReply r = bytes(std::move(body));
    r.mode = Mode::stall;
    r.cutAfter = sendBytes;
    return r;
}

FakeReply FakeReply::stream(std::function<std::optional<QByteArray>(qint64 index)> producer, QByteArray contentType)
{
    FakeReply r;
    r.mode = Mode::stream;
    r.producer = std::move(producer);
    r.contentType = std::move(contentType);
    return r;
}

// For 1000 bytes, "bytes=900-" gives from 900 and to 999: status 206, 100 bytes, "bytes
// 900-999/1000". An end past the body is cut to the last byte. Forms the pattern doesn't take,
// such as "bytes=-500" or a list of ranges, get the whole body with 200.
FakeReply FakeReply::ranged(const FakeRequest &request, QByteArray whole, QByteArray contentType)
{
    FakeReply r = bytes(whole, std::move(contentType));
    r.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
    static const QRegularExpression rangeRe(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const auto m = rangeRe.match(QString::fromLatin1(request.header("range").trimmed()));
    if (!request.hasHeader("range") || !m.hasMatch())
        return r;
    const qint64 size = whole.size();
    const qint64 from = m.captured(1).toLongLong();
    qint64 to = m.captured(2).isEmpty() ? size - 1 : m.captured(2).toLongLong();
    // An end before the start is refused too, and an empty body refuses any range, since even
    // start 0 is not below size 0.
    if (from >= size || to < from) {
        FakeReply refused = error(416);
        refused.headers.append({QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)});
        return refused;
    }
    to = std::min(to, size - 1);
    r.status = 206;
    r.body = whole.mid(from, to - from + 1);
    r.headers.append({QByteArray("Content-Range"), "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/'
                                           + QByteArray::number(size)});
    return r;
}

// Repeated names add up instead of replacing each other. As with the other chaining calls, the
// result refers to this object: on a temporary reply, copy it within the same expression.
FakeReply &FakeReply::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

FakeReply &FakeReply::withDelay(std::chrono::milliseconds d)
{
    delay = d;
    return *this;
}

// Streams use only the pause, since their producer decides the piece size. Truncated and stalled
// replies ignore both values, and a size of 0 or less sends a normal body in one go.
FakeReply &FakeReply::inChunks(qint64 size, std::chrono::milliseconds pause)
{
    chunkSize = size;
    chunkDelay = pause;
    return *this;
}

FakeServer::FakeServer() : FakeServer(Options{}) {}

FakeServer::FakeServer(Options options) : m_options(options)
{
    if (m_options.tls) {
        // Kept as a member so that the PEM files last as long as the server and are removed with
        // it.
        m_tlsFiles = std::make_unique<QTemporaryDir>();
        const QString cert = m_tlsFiles->filePath(QStringLiteral("cert.pem"));
        const QString key = m_tlsFiles->filePath(QStringLiteral("key.pem"));
        // Each QFile closes at the end of its pass, so both files are flushed before SSLServer
        // reads them.
        for (const auto &[path, pem] : {std::pair{cert, fakeTlsCertificatePem()}, std::pair{key, fakeTlsPrivateKeyPem()}}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size())
                throw std::runtime_error("fake server: cannot write its TLS identity");
        }
        auto tlsServer = std::make_unique<httplib::SSLServer>(QFile::encodeName(cert).constData(),
                                                              QFile::encodeName(key).constData());
        // SSLServer reports a bad certificate or key through is_valid(), not by throwing.
        if (!tlsServer->is_valid())
            throw std::runtime_error("fake server: TLS identity rejected");
        m_server = std::move(tlsServer);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }

    // a client that goes away mid-body must not kill the test process
    std::signal(SIGPIPE, SIG_IGN);

    // At least two threads, so that one hanging reply still leaves a thread for another request.
    const int threads = std::max(2, m_options.threads);
    // httplib calls this later on the listening thread and takes ownership of the pool, hence the
    // capture by value and the bare new.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    m_server->set_keep_alive_timeout(std::max<time_t>(1, m_options.keepAlive.count()));
    m_server->set_keep_alive_max_count(size_t(std::max(1, m_options.keepAliveRequests)));
    // a reply's head and body go out in separate writes: without this, Nagle holds the body
    // back until the client's delayed acknowledgement (about 40 ms per reply on loopback)
    m_server->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { serve(req, res); };
    // One catch-all pattern sends each path to serve(), so routes can change under m_mutex while
    // the server runs. httplib passes HEAD to the Get handlers, which is why it has no line of its
    // own.
    const std::string any = "(.*)";
    m_server->Get(any, handler);
    m_server->Post(any, handler);
    m_server->Put(any, handler);
    m_server->Patch(any, handler);
    m_server->Delete(any, handler);
    m_server->Options(any, handler);

    int port = 0;
    if (m_options.port > 0)
        port = m_server->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
    else
        port = m_server->bind_to_any_port("127.0.0.1");
    // Both ways of binding report failure as -1. Throwing is still simple at this point: no thread
    // runs yet that would need a join.
    if (port <= 0)
        throw std::runtime_error("fake server: cannot bind a loopback port");
    m_port = quint16(port);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so don't hand out a server before that
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer()
{
    stop();
}

// The flag comes first: httplib's accept loop ends only after its workers finish, so the join
// would wait forever on a handler asleep in waitForStop(). joinable() makes a second call
// harmless. The flag is never lowered, so a stopped server can't be started again.
void FakeServer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_options.tls ? "https" : "http").arg(m_port);
}

QUrl FakeServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

// The method is upper-cased because dispatch() compares it exactly. Adding at the end gives the
// newest route precedence, as dispatch() searches from the back.
void FakeServer::route(const QByteArray &method, const QString &path, FakeHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_routes.push_back(Route{method.toUpper(), path, {}, std::move(handler)});
}

void FakeServer::route(const QByteArray &method, const QString &path, FakeReply reply)
{
    // The handler keeps one reply and returns a copy per request, so requests don't alter each
    // other's answer.
    route(method, path, [reply = std::move(reply)](const FakeRequest &) { return reply; });
}

void FakeServer::routeRegex(const QByteArray &method, const QRegularExpression &pattern, FakeHandler handler)
{
    // Anchoring stops "/live" from matching "/live/1", and its wrapper group captures nothing, so
    // the caller's group numbers hold. It works on the bare pattern text, so options such as
    // case-insensitivity must be passed on separately.
    QRegularExpression anchored(QRegularExpression::anchoredPattern(pattern.pattern()), pattern.patternOptions());
    std::lock_guard lock(m_mutex);
    m_routes.push_back(Route{method.toUpper(), std::nullopt, std::move(anchored), std::move(handler)});
}

// Latency and override stay in force, and a request that already copied its handler finishes with
// it.
void FakeServer::clearRoutes()
{
    std::lock_guard lock(m_mutex);
    m_routes.clear();
}

void FakeServer::setLatency(std::chrono::milliseconds latency)
{
    std::lock_guard lock(m_mutex);
    m_latency = latency;
}

void FakeServer::setOverride(std::optional<FakeReply> reply)
{
    std::lock_guard lock(m_mutex);
    m_override = std::move(reply);
}

std::vector<FakeRequest> FakeServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::optional<FakeRequest> FakeServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    if (m_log.empty())
        return std::nullopt;
    return m_log.back();
}

// Counts distinct client ports, so a port the system hands out twice counts once.
int FakeServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_clientPorts.size());
}

// Only the log is emptied: requestCount() and connectionCount() go on from their old values, while
// waitForRequests() counts from zero again.
void FakeServer::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

bool FakeServer::waitForRequests(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return int(m_log.size()) >= n; });
}

// True at once when no request has begun yet; to wait for a request to come and finish, call
// waitForRequests() first.
bool FakeServer::waitForIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_inFlight.load() == 0; });
}

FakeReply FakeServer::unmatched(const FakeRequest &request)
{
    return FakeReply::error(404, "no route for " + request.method + ' ' + request.path.toUtf8());
}

// Waiting on m_changed instead of sleeping lets stop() end a long delay at once. Other
// notifications only make the predicate run again. With d at 0 it just reports whether the server
// still runs.
bool FakeServer::pause(std::chrono::milliseconds d)
{
    std::unique_lock lock(m_mutex);
    if (d.count() > 0)
        m_changed.wait_for(lock, d, [this] { return m_stopping; });
    return !m_stopping;
}

void FakeServer::waitForStop()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping; });
}

void FakeServer::serve(const httplib::Request &req, httplib::Response &res)
{
    const auto arrived = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(m_mutex);
        ++m_requestCount;
        ++m_inFlight;
        m_clientPorts.insert(req.remote_port);
    }
    // the deleter runs when the last holder (this handler or a body writer) lets go
    std::shared_ptr<void> flight(nullptr, [this](void *) {
        {
            std::lock_guard lock(m_mutex);
            // shared_ptr runs its deleter even for a null pointer. Changing the count under the
            // mutex keeps waitForIdle() from testing the old value and then sleeping through the
            // notify.
            --m_inFlight;
        }
        m_changed.notify_all();
    });

    // Ranges are the reply's business (see FakeReply::ranged), not httplib's.
    const_cast<httplib::Request &>(req).ranges.clear();

    FakeRequest request;
    request.arrived = arrived;
    request.method = QByteArray::fromStdString(req.method);
    request.path = QString::fromStdString(req.path);
    // req.path comes without the query, so that is cut from the raw target at the first "?":
    // "/a?x=1" gives "x=1". It stays percent-encoded until FakeRequest::param() decodes it.
    const auto q = req.target.find('?');
    if (q != std::string::npos)
        request.rawQuery = fakeServerBytes(req.target.substr(q + 1));
    request.query = QUrlQuery(QString::fromLatin1(request.rawQuery));
    for (const auto &[key, value] : req.headers)
        request.headers.append({QByteArray::fromStdString(key), fakeServerBytes(value)});
    request.body = fakeServerBytes(req.body);
    for (const auto &[key, file] : req.files) {
        request.parts.push_back(FakeFormPart{QByteArray::fromStdString(file.name), QByteArray::fromStdString(file.filename),
                                             QByteArray::fromStdString(file.content_type), fakeServerBytes(file.content)});
    }

    FakeReply reply = dispatch(request);
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(m_mutex);
        latency = m_latency;
    }
    // The pause follows dispatch(), so the request is logged and its handler has run before the
    // delay starts. Latency 200 ms and a reply delay of 300 ms add up to 500 ms.
    if (!pause(latency + reply.delay)) {
        res.status = 503;
        return;
    }
    deliver(req, res, reply, flight);
}

// Matching, logging and copying the override happen under one lock. The handler runs after its
// release, so it may itself call route(), requests() or setLatency() without a deadlock.
FakeReply FakeServer::dispatch(FakeRequest &request)
{
    FakeHandler handler;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_routes.rbegin(); it != m_routes.rend() && !handler; ++it) {
            const bool methodOk = it->method == "*" || it->method == request.method
                                  || (it->method == "GET" && request.method == "HEAD");
            if (!methodOk)
                continue;
            if (it->path) {
                if (*it->path == request.path)
                    handler = it->handler;
            } else if (const auto m = it->pattern.match(request.path); m.hasMatch()) {
                request.captures = m.capturedTexts();
                handler = it->handler;
            }
        }
        // Logged after matching so that the entry holds the captures. An override is applied later
        // still, so overridden requests are logged with their captures too.
        m_log.push_back(request);
        if (m_override)
            handler = [reply = *m_override](const FakeRequest &) { return reply; };
    }
    m_changed.notify_all();
    // An exception leaving the handler is turned into a 500 with its message, so a test sees the
    // cause in the reply.
    try {
        return handler ? handler(request) : unmatched(request);
    } catch (const std::exception &e) {
        return FakeReply::error(500, QByteArray("fake handler threw: ") + e.what());
    }
}

namespace {

// Bodies the server library would never compress, and large enough that copying them counts.
bool fakeServerServesInPlace(const FakeReply &reply)
{
    // 1048576 bytes: a body one byte shorter takes the ordinary path.
    constexpr qsizetype kInPlaceFrom = 1 << 20;
    if (reply.body.size() < kInPlaceFrom)
        return false;
    const QByteArray type = reply.contentType.toLower();
    return !type.startsWith("text/") && !type.contains("json") && !type.contains("xml") && !type.contains("javascript");
}

} // namespace

// Content providers run after serve() has returned and its reply is gone, so each lambda owns or
// shares what it needs. httplib calls them with the current offset until the body is complete;
// returning false breaks the connection off.
void FakeServer::deliver(const httplib::Request &req, httplib::Response &res, const FakeReply &reply,
                         std::shared_ptr<void> flight)
{
    // body writers hold `flight`, so a request stays in flight until its last byte (or the cut)
    using Mode = FakeReply::Mode;
    switch (reply.mode) {
    case Mode::hang:
        waitForStop();
        res.status = 503;
        return;
    case Mode::drop:
        fakeServerShutdownConnection(req.local_port, req.remote_port);
        res.status = 503;
        return;
    default:
        break;
    }

    res.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        res.set_header(name.toStdString(), value.toStdString());
    const std::string contentType = reply.contentType.toStdString();
    if (reply.mode == Mode::normal && reply.chunkSize <= 0 && fakeServerServesInPlace(reply)) {
        // a big body goes out from the reply's own bytes: two copies of a 30 MB playlist would
        // weigh on what a benchmark measures of the client
        res.set_content_provider(size_t(reply.body.size()), contentType,
                                 [bytes = reply.body, flight](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // Up to 1 MiB per call; httplib comes back with a higher
                                     // offset, so 2.5 MiB takes three calls. The captured
                                     // QByteArray shares the reply's buffer.
                                     const size_t n = std::min<size_t>(length, 1 << 20);
                                     return sink.write(bytes.constData() + offset, n);
                                 });
        return;
    }
    const auto body = std::make_shared<std::string>(reply.body.toStdString());

    if (reply.mode == Mode::stream) {
        // The lambda can't change its own captures, so the counter lives behind a pointer, which
        // copies of the lambda share.
        auto index = std::make_shared<qint64>(0);
        res.set_chunked_content_provider(
            contentType, [this, producer = reply.producer, pauseEach = reply.chunkDelay, index, drops = reply.streamDrops,
                          flight](size_t, httplib::DataSink &sink) {
                if (!pause(pauseEach))
                    return false;
                const std::optional<QByteArray> chunk = producer ? producer((*index)++) : std::nullopt;
                if (!chunk) {
                    if (drops)
                        return false;
                    sink.done();
                    return true;
                }
                // An empty chunk is skipped, not written: in chunked encoding a zero-length chunk
                // would end the body. Returning true asks for the next one.
                return chunk->isEmpty() || sink.write(chunk->constData(), size_t(chunk->size()));
            });
        return;
    }
    if (reply.mode == Mode::truncate || reply.mode == Mode::stall) {
        // With 100 bytes and cutAfter 40, the first call writes 40 and the next, at offset 40,
        // returns false or stalls first. A negative cut becomes 0; one past the end sends the
        // whole body.
        const size_t cut = size_t(std::clamp<qint64>(reply.cutAfter, 0, qint64(body->size())));
        const bool stall = reply.mode == Mode::stall;
        res.set_content_provider(body->size(), contentType,
                                 [this, body, cut, stall, flight](size_t offset, size_t length, httplib::DataSink &sink) {
                                     if (offset < cut) {
                                         const size_t n = std::min(cut - offset, length);
                                         return sink.write(body->data() + offset, n);
                                     }
                                     if (stall)
                                         waitForStop();
                                     return false;
                                 });
        return;
    }
    // A size of 4 sends 10 bytes as 4, 4 and 2, with a pause before each, the first included. An
    // empty body has no pieces and goes out below.
    if (reply.chunkSize > 0 && !body->empty()) {
        const size_t chunk = size_t(reply.chunkSize);
        const auto pauseEach = reply.chunkDelay;
        res.set_content_provider(body->size(), contentType,
                                 [this, body, chunk, pauseEach, flight, held = reply.chunksHeld](size_t offset, size_t length, httplib::DataSink &sink) {
                                     if (!pause(pauseEach))
                                         return false;
                                     // Whoever clears the flag doesn't notify m_changed, so it is
                                     // polled every 20 ms; pause() still lets stop() break the
                                     // hold.
                                     while (held && held->load())
                                         if (!pause(std::chrono::milliseconds(20)))
                                             return false;
                                     return sink.write(body->data() + offset, std::min(chunk, length));
                                 });
        return;
    }
    res.set_content(*body, contentType);
}

} // namespace tavoro::fakes
