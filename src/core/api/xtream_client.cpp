/*
 * Sends panel requests and returns their answers as JSON, text, bytes or a stream. Most calls go
 * through getPlain, which consults the throttle, then sendWithCaps, which applies size caps and
 * translates failures, then getWithUserAgentFallback, which may try twice, and at last attempt,
 * which builds and sends one request. getByteStream enters at the fallback step and handles the
 * throttle itself. List answers are written to a file first unless a stream is asked for. The
 * State object is shared with the error interceptor, so log lines carry the number and time of the
 * attempt that failed.
 */
#include "xtream_client.h"

#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"
#include "framework/worker_pool.h"
#include "framework/utf8_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QRunnable>
#include <QStandardPaths>
#include <QThread>
#include <QUrlQuery>
#include <QtDebug>

#include <coroutine>
#include <limits>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavoro {

// Held by shared pointer, because both the client and its error interceptor use it. The agent
// choice and the fallback count last across requests.
struct XtreamClient::State {
    bool sendUserAgent{true};
    int consecutiveFallbacks{0};
    qint64 requestCounter{0};
    std::chrono::milliseconds stopwatchStart{0};

    qint64 nextRequestNumber()
    {
        // The stopwatch starts with the first request, not with the client, so elapsed() in a log
        // line is the time since request 1 was numbered.
        if (requestCounter == 0)
            stopwatchStart = fw::Clock::instance().monotonic();
        return ++requestCounter;
    }
    std::chrono::milliseconds elapsed() const
    {
        if (requestCounter == 0)
            return std::chrono::milliseconds(0);
        return fw::Clock::instance().monotonic() - stopwatchStart;
    }
};

namespace {

// Key under which attempt stores the request's number in its extra data; the interceptor reads it
// back there to name the attempt in the log.
const QString xtreamRequestNumberKey = QStringLiteral("xtreamRequestNumber");
// what a failure's log line reads of its body (it shows 200 characters of it)
constexpr qsizetype xtreamLogBodyBytes = 4096;

// Actions that getPlain sends through the throttle's ensureOpen. The category actions are here but
// not in xtreamListActions, so they keep the ordinary size cap and are not spooled to a file.
const QStringList &xtreamCatalogActions()
{
    static const QStringList actions{QStringLiteral("get_live_categories"), QStringLiteral("get_vod_categories"),
                                     QStringLiteral("get_series_categories"), QStringLiteral("get_live_streams"),
                                     QStringLiteral("get_vod_streams"), QStringLiteral("get_series")};
    return actions;
}

// Answers that may hold a whole catalogue.
const QStringList &xtreamListActions()
{
    static const QStringList actions{QStringLiteral("get_live_streams"), QStringLiteral("get_vod_streams"),
                                     QStringLiteral("get_series")};
    return actions;
}

// The first matching pair wins; a missing key gives a null string, which matches no action list.
QString xtreamQueryValue(const XtreamQuery &query, const QString &key)
{
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return {};
}

// The one path by which the client's diagnostics reach the log: secrets of the request are
// masked by value, then every URL, query and secret field by the shared scrubber.
void xtreamLog(const QString &line, const QStringList &secrets)
{
    qDebug().noquote() << fw::scrubUrlsInText(fw::scrubSecretValues(line, secrets));
}

QStringList xtreamRequestSecrets(const fw::HttpRequest &request)
{
    // Values are taken fully decoded, so they can be masked by value wherever they turn up in a
    // line, not just inside a query.
    const QUrlQuery query(request.url);
    QStringList secrets;
    for (const char *key : {"username", "password"}) {
        const QString value = query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
        if (!value.isEmpty())
            secrets.append(value);
    }
    return secrets;
}

// Writes the short failure message on every failed attempt and logs its diagnostic line.
class XtreamErrorInterceptor final : public fw::HttpInterceptor {
public:
    explicit XtreamErrorInterceptor(std::shared_ptr<XtreamClient::State> state) : m_state(std::move(state)) {}

    QCoro::Task<std::optional<fw::HttpResponse>> onError(fw::HttpError &error, fw::HttpClient &) override
    {
        const qint64 number = error.request().extra.value(xtreamRequestNumberKey, 0).toLongLong();
        // The log line is made before setMessage, because it falls back on the error's own message
        // when there is no cause, and that text is about to be replaced.
        if (const auto line = xtreamFailureLogLine(error, number, m_state->elapsed()))
            xtreamLog(*line, xtreamRequestSecrets(error.request()));
        error.setMessage(xtreamFailureMessage(error));
        co_return std::nullopt;
    }

private:
    static QString xtreamFailureMessage(const fw::HttpError &error)
    {
        switch (error.kind()) {
        case fw::HttpFailureKind::connectionTimeout: return QString::fromLatin1(fw::http_messages::connectionTimeout);
        case fw::HttpFailureKind::receiveTimeout: return QString::fromLatin1(fw::http_messages::receiveTimeout);
        case fw::HttpFailureKind::badResponse: {
            const auto status = error.statusCode();
            return QStringLiteral("Server error: ") + (status ? QString::number(*status) : QStringLiteral("null"));
        }
        case fw::HttpFailureKind::connectionError: return QStringLiteral("Cannot reach server");
        default:
            // A body over its limit has no failure kind of its own in this switch, so it is
            // recognised by bodyLimit() before the general network text is used.
            if (error.bodyLimit())
                return QString::fromLatin1(fw::http_messages::tooLarge);
            return QString::fromLatin1(fw::http_messages::network) + QStringLiteral(": ") +
                   (error.cause().isEmpty() ? error.message() : error.cause());
        }
    }

    std::shared_ptr<XtreamClient::State> m_state;
};

// Settles once: the head of a streamed answer, or the failure that came before it.
struct XtreamStreamHead {
    std::optional<fw::HttpResponse> head;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    bool settled() const { return head.has_value() || error; }
    // The handle is taken out before it is queued, so a second wake cannot resume the same
    // coroutine twice. With no waiter yet it does nothing, and the awaiter then finds the gate
    // settled.
    void wake()
    {
        if (auto w = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [w] { w.resume(); }, Qt::QueuedConnection);
    }
};

struct XtreamStreamHeadAwaiter {
    std::shared_ptr<XtreamStreamHead> gate;
    // The pump may settle the gate before anyone waits on it. Without this test the caller would
    // suspend after the wake had already gone by and stay suspended.
    bool await_ready() const noexcept { return gate->settled(); }
    void await_suspend(std::coroutine_handle<> h) { gate->waiter = h; }
    void await_resume() const noexcept {}
};

// Runs one streamed request to its end. A failure before the gate settles belongs to the caller
// waiting for the head; a later one can reach just the reader, so it goes into the stream. The
// stream is held weakly, so the pump does not keep it alive after its reader has let go.
QCoro::Task<> xtreamPumpStream(fw::HttpClient *http, fw::HttpRequest request, std::shared_ptr<XtreamStreamHead> gate,
                               std::weak_ptr<XtreamByteStream> stream)
{
    try {
        auto sending = http->send(std::move(request));
        fw::HttpResponse response = co_await sending;
        // Covers a request that completed without its head callback settling the gate; the
        // finished response then serves as the head, and the waiting caller is not left suspended.
        if (!gate->settled()) {
            gate->head = response;
            gate->wake();
        }
        if (auto s = stream.lock())
            s->finish();
    } catch (...) {
        if (gate->settled()) {
            if (auto s = stream.lock())
                s->fail(std::current_exception());
        } else {
            gate->error = std::current_exception();
            gate->wake();
        }
    }
}

// Waits until the reader of a stream takes chunks again.
struct XtreamFlowResumed {
    std::shared_ptr<fw::HttpStreamFlow> flow;
    bool await_ready() const noexcept { return !flow->isPaused(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        // The resume is queued because resume() is called from inside next(), takeQueued() or
        // cancel(); continuing the pump right there would let it push into the stream in the
        // middle of those calls.
        flow->setOnResume([h] { QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection); });
    }
    void await_resume() const noexcept {}
};

// Feeds a complete answer from its file as the reader takes it, then removes the file. A reader
// that gives up (cancel) resumes the flow and ends the feed. Freeing a large answer's blocks takes
// tens of milliseconds (a 150 MB film list: 18-35 ms): the file is unlinked once open and its last
// handle is closed on a worker, where that happens, never on the event-loop thread.
QCoro::Task<> xtreamPumpFile(QString path, std::weak_ptr<XtreamByteStream> weak)
{
    // Pieces of 64 KB fit the stream's chunk size, so with 16 waiting at most about 1 MB of the
    // file is in memory.
    constexpr qint64 piece = 64 * 1024;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
#ifdef Q_OS_UNIX
    // The duplicate descriptor keeps the file's blocks allocated after its name is removed and
    // after QFile closes its own handle. If duplication fails the name stays, and the file is
    // removed by the last line instead.
    const int lastHandle = opened ? ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0) : -1;
    if (lastHandle >= 0)
        QFile::remove(path);
#endif
    while (true) {
        // The stream is locked anew on each turn, so a reader that dropped or cancelled it is
        // noticed before the next piece is read.
        auto stream = weak.lock();
        if (!stream || stream->isFinished())
            break;
        // The caller gets the stream and not this task, so a file that cannot be opened is
        // reported through the stream and thrown by the reader's next().
        if (!opened) {
            stream->fail(std::make_exception_ptr(std::runtime_error("cannot read the downloaded answer")));
            break;
        }
        if (stream->flow()->isPaused()) {
            XtreamFlowResumed resumed{stream->flow()};
            // The strong pointer is let go before the wait, so a suspended pump does not itself
            // keep the stream alive; the awaiter holds just the flow.
            stream.reset();
            co_await resumed;
            continue;
        }
        const QByteArray chunk = file.read(piece);
        if (chunk.isEmpty()) {
            stream->finish();
            break;
        }
        stream->push(chunk);
    }
    file.close();
#ifdef Q_OS_UNIX
    // QFile has closed its handle by now, so closing the duplicate is what frees the blocks, and
    // that is left to a worker.
    if (lastHandle >= 0) {
        fw::WorkerPool::shared().start(QRunnable::create([lastHandle] { ::close(lastHandle); }));
        co_return;
    }
#endif
    QFile::remove(path);
}

} // namespace

// Tells a 403 that comes with a web page from a 403 with another content type, such as JSON, which
// gives false. The kind and status are tested first because the response is dereferenced
// afterwards.
bool isXtreamHtmlForbidden(const std::exception &error)
{
    const auto *http = dynamic_cast<const fw::HttpError *>(&error);
    if (!http || http->kind() != fw::HttpFailureKind::badResponse || http->statusCode() != 403)
        return false;
    // Lower case and a substring test let a value such as "Text/HTML; charset=utf-8" match.
    return QString::fromLatin1(http->response()->header("content-type")).toLower().contains(QLatin1String("html"));
}

std::optional<QString> xtreamFailureLogLine(const fw::HttpError &error, qint64 requestNumber,
                                            std::chrono::milliseconds elapsed)
{
    // A cancel is not logged: it comes from a reader giving up or a size cap being reached, not
    // from the server.
    if (error.kind() == fw::HttpFailureKind::cancel)
        return std::nullopt;
    QStringList items;
    // With request 7 and 12345 ms elapsed the line starts "[Xtream] #7 +12.3s".
    items << QStringLiteral("[Xtream] #%1 +%2s").arg(requestNumber).arg(double(elapsed.count()) / 1000.0, 0, 'f', 1);
    const auto &response = error.response();
    items << (response ? QString::number(response->statusCode) : fw::httpFailureKindName(error.kind()));

    const QUrl &url = error.request().url;
    // The address is put together from scheme, host, port and path, leaving out the user part and
    // the query, where the credentials travel. The port is added when it is not the scheme's
    // default: 8080 is shown, 443 under https is not.
    QString address = url.scheme() + QStringLiteral("://") + url.host();
    const int defaultPort = url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    if (url.port(-1) >= 0 && url.port() != defaultPort)
        address += QLatin1Char(':') + QString::number(url.port());
    address += url.path(QUrl::FullyEncoded);
    items << address;

    const QUrlQuery query(url);
    // Just these parameters are copied into the line, so a new query parameter stays out of the
    // log until it is added here.
    for (const char *key : {"action", "category_id", "series_id", "vod_id", "stream_id"}) {
        const QString k = QString::fromLatin1(key);
        if (query.hasQueryItem(k))
            items << k + QLatin1Char('=') + query.queryItemValue(k, QUrl::FullyDecoded);
    }
    const QByteArray agent = error.request().header("user-agent");
    // The agent is spelled out when it equals the client's own; a missing or different one is
    // written as "default".
    items << QStringLiteral("ua=") + (agent.isEmpty() || agent != xtream_client::userAgent ? QStringLiteral("default")
                                                                                          : QString::fromLatin1(agent));
    if (!response) {
        static const QRegularExpression queryText(QStringLiteral(R"(\?\S*)"));
        QString cause = error.cause().isEmpty() ? error.message() : error.cause();
        // Error texts may quote the whole request URL. Everything from a question mark to the next
        // blank becomes "?...", which drops the query but keeps the words around it.
        cause.replace(queryText, QStringLiteral("?..."));
        items << QStringLiteral("error=") + cause;
    } else {
        auto headerOrNull = [&](const char *name) {
            const QByteArray v = response->header(name);
            // A missing header reads "null", while one sent with an empty value shows as empty.
            return v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v);
        };
        items << QStringLiteral("server=") + headerOrNull("server");
        for (const char *name : {"cf-ray", "cf-mitigated"}) {
            if (fw::httpHasHeader(response->headers, name))
                items << QString::fromLatin1(name) + QLatin1Char('=') + QString::fromLatin1(response->header(name));
        }
        items << QStringLiteral("type=") + headerOrNull("content-type");
        // An empty body is shown as body="" unless the answer was saved to a file, where an empty
        // body field would say nothing about what was received.
        if (!response->body.isEmpty() || response->filePath.isEmpty()) {
            static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
            // only the start is shown: a body near its cap, turned whole into text and rewritten,
            // cost four times its size on every failure logged
            QString body = QString::fromUtf8(response->body.left(xtreamLogBodyBytes));
            body.replace(spaces, QStringLiteral(" "));
            body = body.trimmed();
            // A text of 250 characters is shown as its first 200 followed by three dots; blanks
            // have been joined by then and do not use up the room.
            if (body.size() > 200)
                body = body.left(200) + QStringLiteral("...");
            items << QStringLiteral("body=\"") + body + QLatin1Char('"');
        }
    }
    return items.join(QLatin1Char(' '));
}

// Invalid UTF-8 is replaced rather than refused, and outer blanks are cut, so callers can treat an
// empty result as an empty answer.
QString xtreamBodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).trimmed();
}

QJsonValue decodeXtreamJsonText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = fw::parseJsonData(utf8, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isArray())
            return doc.array();
        if (doc.isObject())
            return doc.object();
    }
    // a bare scalar ("null", a number, a text) is valid JSON of no useful shape
    const QJsonDocument wrapped = fw::parseJsonData("[" + utf8 + "]", &error);
    // The text null becomes [null], whose single element is returned. The size test refuses 1,2,
    // which parses as two elements once wrapped, and an empty text, which gives none.
    if (error.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().at(0);
    // an HTML page (a login or parking page, a proxy's error) is said as such, as for M3U links
    const QString start = text.left(600).trimmed();
    // Looking at the first 600 characters is enough for a page's opening tags and spares a search
    // through a large broken answer.
    if (start.startsWith(QLatin1Char('<')) && start.contains(QLatin1String("html"), Qt::CaseInsensitive))
        throw XtreamJsonFormatError("FormatException: the address answered with a web page, not the panel's JSON");
    throw XtreamJsonFormatError("FormatException: invalid JSON at offset " + std::to_string(error.offset));
}

// Gives the same value as decoding the text, but skips the conversion to UTF-16 and back for a
// well-formed body, which matters for large answers.
QJsonValue decodeXtreamJsonBytes(const QByteArray &body)
{
    // strict UTF-8 reads back unchanged from the text; anything the parser refuses takes the
    // text's way, which replaces, trims and says what is wrong
    if (body.isValidUtf8()) {
        QJsonParseError error{};
        const QJsonDocument doc = fw::parseJsonData(body, &error);
        if (error.error == QJsonParseError::NoError && doc.isArray())
            return doc.array();
        if (error.error == QJsonParseError::NoError && doc.isObject())
            return doc.object();
    }
    return decodeXtreamJsonText(xtreamBodyText(body));
}

XtreamClient::XtreamClient(const QString &baseUrl, XtreamClientOptions options)
    : m_options(std::move(options)), m_state(std::make_shared<State>())
{
    // An empty spoolDir means the default: a folder in the cache location, or in the temporary one
    // when the platform names no cache.
    if (m_options.spoolDir.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        m_options.spoolDir = (cache.isEmpty() ? QDir::tempPath() : cache) + QStringLiteral("/xtream-answers");
    }
    fw::HttpClientOptions http;
    http.baseUrl = QUrl(baseUrl);
    http.connectTimeout = m_options.connectTimeout;
    http.receiveTimeout = m_options.receiveTimeout;
    http.totalTimeout = m_options.answerDeadline;
    http.minimumRate = m_options.minimumRate;
    m_http = std::make_unique<fw::HttpNetworkClient>(std::move(http));
    m_http->addInterceptor(std::make_shared<XtreamErrorInterceptor>(m_state));
}

XtreamClient::~XtreamClient() = default;

bool XtreamClient::sendsUserAgent() const
{
    return m_state->sendUserAgent;
}

int XtreamClient::requestCount() const
{
    // Counts attempts, not calls: a request repeated without the user agent adds two.
    return int(m_state->requestCounter);
}

// Sends one request by one of three routes: spooled to a file for list answers, whole in memory
// for the others, or streamed when the spec has a stream. On the streamed route it returns as soon
// as the head is in, while the body is still arriving. The spec is taken by value because it must
// outlive the suspensions.
QCoro::Task<fw::HttpResponse> XtreamClient::attempt(Attempt spec, bool withAgent)
{
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(spec.path));
    for (const auto &[key, value] : spec.query)
        request.query.addQueryItem(key, value);
    request.extra.insert(xtreamRequestNumberKey, m_state->nextRequestNumber());
    if (withAgent)
        request.withHeader("user-agent", xtream_client::userAgent);
    const bool list = spec.path == QLatin1String("/xmltv.php") ||
                      xtreamListActions().contains(xtreamQueryValue(spec.query, QStringLiteral("action")));
    // The smaller cap wins: a caller's maxBytes can tighten the client's limit but not raise it.
    // Without one, the largest qint64 leaves the client's limit in force.
    request.maxBodyBytes = std::min(list ? m_options.maxListBytes : m_options.maxAnswerBytes,
                                    spec.maxBytes.value_or(std::numeric_limits<qint64>::max()));
    if (spec.cancel)
        request.cancel = spec.cancel;
    if (spec.onReceiveProgress)
        request.onReceiveProgress = spec.onReceiveProgress;
    if (!spec.stream && list) {
        auto sending = sendSpooled(std::move(request), spec.keepSpool);
        co_return co_await sending;
    }
    if (!spec.stream)
    {
        auto sending = m_http->send(std::move(request));
        co_return co_await sending;
    }

    auto gate = std::make_shared<XtreamStreamHead>();
    std::weak_ptr<XtreamByteStream> stream = spec.stream;
    // Both the data callback and the stream's cancel need a token to end the download, so one is
    // made when the caller gave none.
    if (!request.cancel)
        request.cancel = fw::CancelToken();
    request.onResponseHead = [gate](const fw::HttpResponse &head) {
        // A head with an error status does not settle the gate. The failure then arrives as the
        // pump's exception, and getWithUserAgentFallback can still see the status and retry.
        if (head.isSuccess() && !gate->settled()) {
            gate->head = head;
            gate->wake();
        }
    };
    // a reader that dropped the stream ends the download instead of letting the body pile up
    request.onData = [stream, token = *request.cancel](const QByteArray &chunk) {
        if (auto s = stream.lock())
            s->push(chunk);
        else
            token.cancel();
    };
    // Sharing the stream's flow lets its queue pause this very download. On a retry the same
    // stream is used again, and the cancel hook is replaced by one for the new request's token.
    request.flow = spec.stream->flow();
    spec.stream->setOnCancel([token = *request.cancel] { token.cancel(); });
    // runs on by itself after the head has been handed back; feeds the stream to its end
    xtreamPumpStream(m_http.get(), std::move(request), gate, stream);
    XtreamStreamHeadAwaiter headAwaiter{gate};
    co_await headAwaiter;
    // Rethrown in the caller's own coroutine, so a failure before the head looks the same as on
    // the other routes.
    if (gate->error)
        std::rethrow_exception(gate->error);
    co_return *gate->head;
}

// The body goes to a private file as it arrives (its draft is removed when the answer fails) and
// is read once complete: only a whole answer, within its cap, reaches memory.
QCoro::Task<fw::HttpResponse> XtreamClient::sendSpooled(fw::HttpRequest request, bool keep)
{
    static std::atomic<qint64> spooled{0};
    const QString dir = QDir().mkpath(m_options.spoolDir) ? m_options.spoolDir : QDir::tempPath();
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The process id keeps two running instances apart, and the counter, shared by all clients in
    // the process, keeps simultaneous answers apart: the third answer of process 4711 goes to
    // answer-4711-3.
    const QString path = QDir(dir)
                             .filePath(QStringLiteral("answer-%1-%2").arg(QCoreApplication::applicationPid()).arg(++spooled));
    request.saveTo = path;
    std::exception_ptr failure;
    fw::HttpResponse response;
    try {
        auto sending = m_http->send(std::move(request));
        response = co_await sending;
        // Leaves before the removal below, so the file passes to the caller, who must delete it;
        // xtreamPumpFile does so.
        if (keep)
            co_return response;
        // read and removed on a worker: a provider's 50 MB list read on the event loop's thread
        // held it for 35 ms
        auto reading = fw::runInBackground(fw::WorkerPool::shared(), path, [](const QString &file) {
            QByteArray bytes;
            {
                QFile body(file);
                if (body.open(QIODevice::ReadOnly))
                    bytes = body.readAll();
            }
            QFile::remove(file);
            return bytes;
        });
        response.body = co_await reading;
        // The file is gone by now, so the response must not go on naming it.
        response.filePath.clear();
    } catch (...) {
        failure = std::current_exception();
    }
    // After a successful read the worker has already removed the file; this is for the failures.
    QFile::remove(path);
    if (failure)
        std::rethrow_exception(failure);
    co_return response;
}

QCoro::Task<fw::HttpResponse> XtreamClient::getWithUserAgentFallback(Attempt spec)
{
    // Read once, because another request may switch the agent off while this one is suspended, and
    // the retry decision must match what this attempt really sent.
    const bool withAgent = m_state->sendUserAgent;
    std::exception_ptr first;
    try {
        auto first = attempt(spec, withAgent);
        fw::HttpResponse response = co_await first;
        // A success at the first try breaks the run, so the agent is dropped just after fallbacks
        // in a row.
        m_state->consecutiveFallbacks = 0;
        co_return response;
    } catch (...) {
        // The failure is kept and handled after the block, since a coroutine may not await inside
        // a catch handler and the retry has to.
        first = std::current_exception();
    }
    bool retry = false;
    if (const auto error = fw::failureAs<fw::HttpError>(first)) {
        const auto status = error->statusCode();
        // A 403 or 404 is tried again without the agent. A 429 is not, as a second request would
        // add to the load, and neither is a 500 or a timeout, which say nothing about the agent.
        retry = withAgent && error->kind() == fw::HttpFailureKind::badResponse && status && *status >= 400 &&
                *status <= 499 && *status != 429;
    }
    if (!retry)
        std::rethrow_exception(first);

    std::exception_ptr second;
    try {
        auto retry = attempt(spec, false);
        fw::HttpResponse response = co_await retry;
        // Once the limit is reached, later requests start without the agent, and no code here
        // turns it on again.
        if (++m_state->consecutiveFallbacks >= xtream_client::fallbacksBeforeAgentOff)
            m_state->sendUserAgent = false;
        co_return response;
    } catch (...) {
        second = std::current_exception();
    }
    // A 429 on the retry is passed on so that the caller learns of the rate limit, and so is a
    // failure that is not an HttpError. Otherwise the first failure is reported: 403 followed by
    // 404 gives the 403.
    try {
        std::rethrow_exception(second);
    } catch (const fw::HttpError &error) {
        if (error.statusCode() == 429)
            throw;
    } catch (...) {
        throw;
    }
    std::rethrow_exception(first);
}

// A catalogue action passes ensureOpen and is then sent directly. While the throttle is paused,
// other actions go through runAlone; with no throttle or no pause they are sent directly too.
QCoro::Task<fw::HttpResponse> XtreamClient::getPlain(Attempt spec, std::optional<qint64> maxChars)
{
    const auto &throttle = m_options.throttle;
    if (throttle && xtreamCatalogActions().contains(xtreamQueryValue(spec.query, QStringLiteral("action"))))
        throttle->ensureOpen();
    else if (throttle && throttle->pausedUntil()) {
        // The lambda owns copies of its arguments, and sendWithCaps takes them by value, so the
        // task does not refer to locals of this function.
        auto queued = throttle->runAlone([this, spec, maxChars]() { return sendWithCaps(spec, maxChars); });
        co_return co_await queued;
    }
    auto sending = sendWithCaps(std::move(spec), maxChars);
    co_return co_await sending;
}

QCoro::Task<fw::HttpResponse> XtreamClient::sendWithCaps(Attempt spec, std::optional<qint64> maxChars)
{
    if (maxChars) {
        fw::CancelToken token;
        // One token serves both fallback attempts. A cancel is not a badResponse, so reaching the
        // cap does not lead to a retry.
        spec.cancel = token;
        const qint64 cap = *maxChars;
        spec.onReceiveProgress = [token, cap](qint64 received, qint64) {
            if (received > cap && !token.isCancelled())
                token.cancel();
        };
    }
    std::exception_ptr failure;
    try {
        auto sending = getWithUserAgentFallback(std::move(spec));
        fw::HttpResponse response = co_await sending;
        // Recorded before the size check: the provider did answer, even if the answer is then
        // refused as too long.
        if (m_options.throttle)
            m_options.throttle->recordSuccess();
        if (maxChars && QString::fromUtf8(response.body).size() > *maxChars)
            throw XtreamResponseTooLargeException(*maxChars);
        co_return response;
    } catch (const XtreamResponseTooLargeException &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const fw::HttpError &error) {
        // With maxChars set, the token belongs to the progress callback above, so a cancel means
        // the cap was passed and is reported as such. A limit hit in the HTTP layer is reported in
        // bytes instead.
        if (error.kind() == fw::HttpFailureKind::cancel && maxChars)
            throw XtreamResponseTooLargeException(*maxChars);
        if (error.bodyLimit())
            throw XtreamResponseTooLargeException(*error.bodyLimit(), XtreamResponseTooLargeException::Unit::bytes);
    } catch (...) {
        throw;
    }
    throwFailure(failure);
}

// Leaves by an exception on every path, which its callers rely on as they return nothing after it.
// Failures other than a 429 are rethrown unchanged.
void XtreamClient::throwFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const fw::HttpError &error) {
        if (error.statusCode() != 429)
            throw;
        // A missing header stays an empty optional, so parseRetryAfter can tell it from a header
        // with an empty value.
        std::optional<QString> header;
        if (fw::httpHasHeader(error.response()->headers, "retry-after"))
            header = QString::fromLatin1(error.response()->header("retry-after"));
        const auto delay = parseRetryAfter(header);
        // The throttle decides the end of the pause when there is one. Without it the time is now
        // plus the delay, or plus 15 seconds when the delay is unknown.
        QDateTime until;
        if (m_options.throttle)
            until = m_options.throttle->recordRateLimited(delay);
        else
            until = fw::Clock::instance().now().addMSecs(delay ? delay->count() : 15000);
        throw XtreamRateLimitedException(until);
    }
}

QCoro::Task<QJsonValue> XtreamClient::decodeJsonPayload(QByteArray body)
{
    // a UTF-8 body of 3 bytes per character or fewer: this many bytes always hold enough characters
    const bool surelyLarge = body.size() >= xtream_client::backgroundJsonChars * 3;
    QString text;
    if (!surelyLarge) {
        text = xtreamBodyText(body);
        // Undefined is neither an array nor an object, so get() leaves its data unset for an empty
        // answer instead of failing.
        if (text.isEmpty())
            co_return QJsonValue(QJsonValue::Undefined);
        if (text.size() < xtream_client::backgroundJsonChars)
            co_return decodeXtreamJsonText(text);
    }
    // the worker gets the bytes when they were never converted, else the text it would make of them
    auto counter = m_backgroundDecodes;
    auto job = fw::runInBackground(fw::WorkerPool::shared(), std::pair{std::move(body), std::move(text)},
                                   [counter, surelyLarge](const std::pair<QByteArray, QString> &input) {
                                       // Counts a decode just when it really runs off the
                                       // application's thread. The lambda holds its own copy of
                                       // the counter pointer and does not reach into the client
                                       // from the worker.
                                       if (QThread::currentThread() != QCoreApplication::instance()->thread())
                                           ++*counter;
                                       return surelyLarge ? decodeXtreamJsonBytes(input.first)
                                                          : decodeXtreamJsonText(input.second);
                                   });
    co_return co_await job;
}

QCoro::Task<XtreamJsonResponse> XtreamClient::get(XtreamQuery query, XtreamJsonShape shape)
{
    Attempt spec{QStringLiteral("/player_api.php"), std::move(query)};
    auto sending = getPlain(std::move(spec), std::nullopt);
    fw::HttpResponse response = co_await sending;
    // The body is moved out, so the returned response does not hold the raw bytes beside the
    // decoded value.
    QByteArray body = std::move(response.body);
    response.body.clear();
    XtreamJsonResponse out{std::move(response), std::nullopt};
    auto decoding = decodeJsonPayload(std::move(body));
    const QJsonValue value = co_await decoding;
    // A valid answer of the wrong shape is not an error: when an object is asked for and []
    // arrives, data stays unset. Malformed JSON has already thrown.
    if ((shape == XtreamJsonShape::list && value.isArray()) || (shape == XtreamJsonShape::object && value.isObject()))
        out.data = value;
    co_return out;
}

QCoro::Task<std::optional<QString>> XtreamClient::getRawText(XtreamQuery query, std::optional<qint64> maxChars)
{
    Attempt spec{QStringLiteral("/player_api.php"), std::move(query)};
    auto sending = getPlain(std::move(spec), maxChars);
    fw::HttpResponse response = co_await sending;
    QString text = xtreamBodyText(response.body);
    // An answer of nothing but blanks counts as none.
    if (text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

// Hands the body over as received, neither trimmed nor checked as UTF-8; an empty answer gives an
// empty array.
QCoro::Task<QByteArray> XtreamClient::getRawBytes(XtreamQuery query, std::optional<qint64> maxChars)
{
    Attempt spec{QStringLiteral("/player_api.php"), std::move(query)};
    auto sending = getPlain(std::move(spec), maxChars);
    fw::HttpResponse response = co_await sending;
    co_return std::move(response.body);
}

QCoro::Task<std::shared_ptr<XtreamByteStream>> XtreamClient::getCatalogByteStream(XtreamQuery query)
{
    auto stream = std::make_shared<XtreamByteStream>();
    Attempt spec{QStringLiteral("/player_api.php"), std::move(query), std::nullopt, {}, stream};
    auto sending = getPlain(std::move(spec), std::nullopt);
    // Resumes at the head, so failures up to then are thrown here; later ones are thrown by the
    // stream's next().
    co_await sending;
    co_return stream;
}

// The answer is complete on disk before the stream is returned, so a download failure is thrown
// here and not halfway through reading. keepSpool matters just on the spooled route, so the query
// must name one of the xtreamListActions.
QCoro::Task<std::shared_ptr<XtreamByteStream>> XtreamClient::getCatalogSpooledStream(XtreamQuery query, qint64 capBytes)
{
    Attempt spec{QStringLiteral("/player_api.php"), std::move(query)};
    spec.keepSpool = true;
    spec.maxBytes = capBytes;
    auto sending = getPlain(std::move(spec), std::nullopt);
    const fw::HttpResponse response = co_await sending;
    auto stream = std::make_shared<XtreamByteStream>();
    // runs on by itself; the stream holds back while its reader is behind
    xtreamPumpFile(response.filePath, stream);
    co_return stream;
}

QCoro::Task<std::shared_ptr<XtreamByteStream>> XtreamClient::getByteStream(XtreamQuery query)
{
    auto stream = std::make_shared<XtreamByteStream>();
    Attempt spec{QStringLiteral("/xmltv.php"), std::move(query), std::nullopt, {}, stream};
    std::exception_ptr failure;
    try {
        const auto &throttle = m_options.throttle;
        // During a pause the guide request is queued through runAlone, as getPlain does for
        // actions outside the catalogue.
        if (throttle && throttle->pausedUntil()) {
            auto queued = throttle->runAlone([this, spec]() { return getWithUserAgentFallback(spec); });
            co_await queued;
        } else {
            auto sending = getWithUserAgentFallback(spec);
            co_await sending;
        }
        // Success is recorded once the head has arrived, while the body may still be on its way; a
        // later break in the body reaches the reader and not the throttle.
        if (throttle)
            throttle->recordSuccess();
        co_return stream;
    } catch (...) {
        failure = std::current_exception();
    }
    // Turns a 429 into XtreamRateLimitedException and records it with the throttle, as
    // sendWithCaps does for the other requests.
    throwFailure(failure);
}

} // namespace tavoro
