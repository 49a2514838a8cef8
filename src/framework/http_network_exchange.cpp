#include "http_network_exchange.h"

#include "http_network_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QThread>
#include <QTimerEvent>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace tavoro::fw {

namespace {

bool exchangeIsSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// Quotes and line breaks in a part's name would break out of its header.
QByteArray exchangeHeaderSafe(QByteArray value)
{
    value.replace('"', "%22");
    value.replace('\r', "");
    value.replace('\n', "");
    return value;
}

HttpFailureKind exchangeClassify(QNetworkReply::NetworkError error, bool connected, bool sslErrors)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return connected ? HttpFailureKind::receiveTimeout : HttpFailureKind::connectionTimeout;
    case E::SslHandshakeFailedError:
        return sslErrors ? HttpFailureKind::badCertificate : HttpFailureKind::connectionError;
    case E::OperationCanceledError:
        return HttpFailureKind::cancel;
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownNetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
        return HttpFailureKind::connectionError;
    default:
        return sslErrors ? HttpFailureKind::badCertificate : HttpFailureKind::unknown;
    }
}

constexpr qint64 exchangeReadBufferBytes = 1 << 20;
constexpr qint64 exchangeStreamPieceBytes = 64 * 1024;
// A compressed piece unpacks to a thousand times its size at most: read little of it at a time.
constexpr qint64 exchangeEncodedPieceBytes = 4 * 1024;
// A Content-Length is only a claim: reserve no more than this up front.
constexpr qint64 exchangeMaxReserveBytes = qint64(256) << 20;

// The exchanges that have not delivered their outcome yet, with the thread each runs on. Never
// destroyed: exchanges of threads that end late forget themselves after the statics are gone.
struct RunningExchanges {
    std::mutex mutex;
    std::vector<std::pair<QThread *, HttpNetworkExchange *>> list;
};

RunningExchanges &runningExchanges()
{
    static auto *running = new RunningExchanges;
    return *running;
}

void rememberRunning(HttpNetworkExchange *exchange)
{
    auto &running = runningExchanges();
    std::lock_guard lock(running.mutex);
    running.list.emplace_back(QThread::currentThread(), exchange);
}

void forgetRunningHere(HttpNetworkExchange *exchange)
{
    auto &running = runningExchanges();
    std::lock_guard lock(running.mutex);
    std::erase_if(running.list, [exchange](const auto &entry) { return entry.second == exchange; });
}

std::vector<HttpNetworkExchange *> exchangesRunningHere()
{
    auto &running = runningExchanges();
    std::lock_guard lock(running.mutex);
    std::vector<HttpNetworkExchange *> here;
    for (const auto &[thread, exchange] : running.list)
        if (thread == QThread::currentThread())
            here.push_back(exchange);
    return here;
}

// Receives the queued resumptions of requests on the thread that ran them; it lives as long as
// that thread, and a resumption that is still queued then goes with it.
QObject *exchangeThreadAnchor()
{
    static thread_local const std::unique_ptr<QObject> anchor = std::make_unique<QObject>();
    return anchor.get();
}

void exchangeDropInflater(z_stream *zs)
{
    inflateEnd(zs);
    delete zs;
}

QString exchangeMillis(std::chrono::milliseconds ms)
{
    return QStringLiteral("%1 ms").arg(ms.count());
}

} // namespace

HttpNetworkExchange::HttpNetworkExchange(HttpNetworkClient *client, HttpRequest request, bool followRedirects)
    : QObject(client), m_client(client), m_request(std::move(request)), m_followRedirects(followRedirects)
{
    rememberRunning(this);
}

void HttpNetworkExchange::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == m_connectTimer.timerId()) {
        m_connectTimer.stop();
        abortWith(Abort::connectTimeout, QStringLiteral("not connected within ") + exchangeMillis(*m_request.connectTimeout));
    } else if (id == m_receiveTimer.timerId()) {
        m_receiveTimer.stop();
        // the reader may have held the stream back after the timer last started: its silence
        // is not the server's (resuming starts the timer again)
        if (heldBack())
            return;
        abortWith(Abort::receiveTimeout, QStringLiteral("no data for ") + exchangeMillis(*m_request.receiveTimeout));
    } else if (id == m_totalTimer.timerId()) {
        m_totalTimer.stop();
        abortWith(Abort::receiveTimeout, QStringLiteral("no complete answer within ") + exchangeMillis(*m_request.totalTimeout));
    } else if (id == m_rateTimer.timerId()) {
        onRateWindow();
    } else {
        QObject::timerEvent(event);
    }
}

void HttpNetworkExchange::onRateWindow()
{
    const qint64 got = std::exchange(m_windowBytes, 0);
    // a window in which the reader held the body back says nothing of the sender's pace
    if (std::exchange(m_heldInWindow, false) || heldBack())
        return;
    if (got < m_request.minimumRate->bytes)
        abortWith(Abort::receiveTimeout, QStringLiteral("fewer than %1 bytes in ").arg(m_request.minimumRate->bytes) +
                                             exchangeMillis(m_request.minimumRate->window));
}

HttpNetworkExchange::~HttpNetworkExchange()
{
    forgetRunningHere(this);
    if (m_client)
        m_client->forget(this);
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpNetworkExchange::start(Done done)
{
    m_done = std::move(done);

    QHttpMultiPart *multipart = nullptr;
    if (!m_request.multipart.empty()) {
        multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);
        for (const auto &part : m_request.multipart) {
            QHttpPart out;
            QByteArray disposition = "form-data; name=\"" + exchangeHeaderSafe(part.name) + '"';
            if (!part.fileName.isEmpty())
                disposition += "; filename=\"" + exchangeHeaderSafe(part.fileName.toUtf8()) + '"';
            out.setRawHeader("Content-Disposition", disposition);
            if (!part.contentType.isEmpty())
                out.setRawHeader("Content-Type", exchangeHeaderSafe(part.contentType));
            if (!part.filePath.isEmpty()) {
                auto *file = new QFile(part.filePath, multipart);
                if (!file->open(QIODevice::ReadOnly)) {
                    deliver({std::nullopt, HttpError(HttpFailureKind::unknown, m_request, std::nullopt,
                                                     QStringLiteral("cannot read upload file ")
                                                         + QFileInfo(part.filePath).fileName())});
                    return;
                }
                out.setBodyDevice(file);
            } else {
                out.setBody(part.data);
            }
            multipart->append(out);
        }
    }

    QNetworkRequest request(m_request.url);
    for (const auto &[name, value] : m_request.headers)
        request.setRawHeader(name, value);
    // a resumed download keeps Qt's handling: its ranges count the bytes as stored
    if (!httpHasHeader(m_request.headers, "Accept-Encoding") && !(m_request.resume && !m_request.saveTo.isEmpty())) {
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
        m_ownEncoding = true;
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         m_followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    if (!m_request.saveTo.isEmpty() && m_request.resume) {
        const QFileInfo kept(m_request.saveTo + QStringLiteral(".tmp"));
        if (kept.exists() && kept.size() > 0) {
            m_resumeFrom = kept.size();
            request.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeFrom) + '-');
        }
    }

    QNetworkAccessManager &nam = m_client->manager();
    const QByteArray &method = m_request.method;
    QNetworkReply *reply = nullptr;
    if (multipart)
        reply = nam.sendCustomRequest(request, method, multipart);
    else if (method == "GET")
        reply = nam.get(request);
    else if (method == "HEAD")
        reply = nam.head(request);
    else if (method == "POST")
        reply = nam.post(request, m_request.body);
    else if (method == "PUT")
        reply = nam.put(request, m_request.body);
    else if (method == "DELETE" && m_request.body.isEmpty())
        reply = nam.deleteResource(request);
    else
        reply = nam.sendCustomRequest(request, method, m_request.body);
    m_reply = reply;
    reply->setParent(this);
    // lets Qt's reader thread pause until we take the data: bounds memory and keeps a fast
    // sender from starving the signals that reach us
    reply->setReadBufferSize(exchangeReadBufferBytes);
    if (multipart)
        multipart->setParent(reply);

    connect(reply, &QNetworkReply::requestSent, this, &HttpNetworkExchange::connected);
    connect(reply, &QNetworkReply::encrypted, this, &HttpNetworkExchange::connected);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        connected();
        takeHead();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        connected();
        readBody();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (sent > 0)
            connected();
        activity();
        if (m_request.onSendProgress && !m_finished)
            m_request.onSendProgress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpNetworkExchange::activity);
    connect(reply, &QNetworkReply::sslErrors, this, [this] { m_sslErrors = true; });
    connect(reply, &QNetworkReply::finished, this, &HttpNetworkExchange::onFinished);

    if (m_request.connectTimeout && m_request.connectTimeout->count() > 0)
        m_connectTimer.start(int(m_request.connectTimeout->count()), this);
    if (m_request.totalTimeout && m_request.totalTimeout->count() > 0)
        m_totalTimer.start(int(m_request.totalTimeout->count()), this);
    if (m_request.flow) {
        m_request.flow->setOnResume([self = QPointer<HttpNetworkExchange>(this)] {
            if (!self)
                return;
            // the body stays held until the queued read runs: a window that ends first (a busy
            // thread runs a due rate check before it) says nothing of the sender either
            self->m_heldInWindow = true;
            QMetaObject::invokeMethod(self, [self] { if (self) self->resumeBody(); }, Qt::QueuedConnection);
        });
    }
    if (m_request.cancel) {
        m_request.cancel->onCancel([self = QPointer<HttpNetworkExchange>(this)] {
            if (self)
                self->cancel(QStringLiteral("cancelled"));
        });
    }
    if (m_request.context) {
        if (const QObject *owner = m_request.context->data())
            connect(owner, &QObject::destroyed, this, [this] { cancel(QStringLiteral("owner gone")); });
        else
            cancel(QStringLiteral("owner gone"));
    }
}

void HttpNetworkExchange::cancel(const QString &why)
{
    abortWith(Abort::cancel, why);
}

void HttpNetworkExchange::abortWith(Abort reason, const QString &why)
{
    if (m_finished || m_abort != Abort::none)
        return;
    m_abort = reason;
    m_abortWhy = why;
    if (m_reply)
        m_reply->abort();
    if (!m_finished)
        onFinished();
}

void HttpNetworkExchange::connected()
{
    if (!m_connected) {
        m_connected = true;
        m_connectTimer.stop();
    }
    activity();
}

void HttpNetworkExchange::activity()
{
    if (heldBack()) {
        m_receiveTimer.stop();
        m_heldInWindow = true;
        return;
    }
    if (m_connected && !m_finished && m_request.receiveTimeout && m_request.receiveTimeout->count() > 0)
        m_receiveTimer.start(int(m_request.receiveTimeout->count()), this);
}

bool HttpNetworkExchange::takeHead()
{
    if (m_headTaken)
        return true;
    if (!m_reply || m_abort != Abort::none)
        return false;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = status.toInt();
    // the answer of a redirect that is being followed is not ours
    if (m_followRedirects && code >= 300 && code < 400 && m_reply->hasRawHeader("Location") && !m_reply->isFinished())
        return false;
    m_headTaken = true;
    m_status = code;
    bool lengthOk = false;
    const qint64 length = m_reply->rawHeader("Content-Length").toLongLong(&lengthOk);
    if (lengthOk && length >= 0 && !m_reply->hasRawHeader("Content-Encoding"))
        m_expected = length;
    if (m_request.maxBodyBytes && m_expected > *m_request.maxBodyBytes && m_request.method != "HEAD") {
        abortWith(Abort::tooLarge);
        return false;
    }
    if (m_request.onResponseHead)
        m_request.onResponseHead(responseSoFar());
    if (m_request.headersOnly) {
        abortWith(Abort::headDone);
        return false;
    }
    if (m_abort != Abort::none)
        return false;
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (m_ownEncoding && (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")) {
        m_inflater = std::unique_ptr<z_stream, void (*)(z_stream *)>(new z_stream{}, &exchangeDropInflater);
        // gzip or zlib framing, told apart by the header
        if (inflateInit2(m_inflater.get(), 15 + 32) != Z_OK) {
            m_inflater.reset();
            abortWith(Abort::encoding, QStringLiteral("cannot unpack the answer"));
            return false;
        }
    }
    if (m_request.minimumRate && m_request.minimumRate->window.count() > 0 && m_request.method != "HEAD")
        m_rateTimer.start(int(m_request.minimumRate->window.count()), this);
    m_streaming = exchangeIsSuccess(code) && (!m_request.saveTo.isEmpty() || m_request.onData);
    if (m_streaming && !m_request.saveTo.isEmpty())
        return openTarget();
    return true;
}

bool HttpNetworkExchange::openTarget()
{
    const QString tmpPath = m_request.saveTo + QStringLiteral(".tmp");
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (m_resumeFrom > 0 && m_status == 206) {
        static const QRegularExpression rangeRe(QStringLiteral("^bytes\\s+(\\d+)-"));
        const auto m = rangeRe.match(QString::fromLatin1(m_reply->rawHeader("Content-Range")));
        if (!m.hasMatch() || m.captured(1).toLongLong() != m_resumeFrom) {
            QFile::remove(tmpPath);
            abortWith(Abort::file, QStringLiteral("server resumed at another offset"));
            return false;
        }
        mode |= QIODevice::Append;
    } else {
        // the server sent the whole body (or we did not ask to resume): start over
        m_resumeFrom = 0;
        mode |= QIODevice::Truncate;
    }
    QDir().mkpath(QFileInfo(tmpPath).absolutePath());
    if (!m_file)
        m_file.emplace();
    m_file->setFileName(tmpPath);
    if (!m_file->open(mode)) {
        abortWith(Abort::file, QStringLiteral("cannot write ") + QFileInfo(tmpPath).fileName());
        return false;
    }
    return true;
}

bool HttpNetworkExchange::heldBack() const
{
    return m_streaming && !fileOpen() && m_request.flow && m_request.flow->isPaused();
}

void HttpNetworkExchange::resumeBody()
{
    if (m_finished || m_abort != Abort::none)
        return;
    activity();
    readBody();
    if (m_finishWhenResumed && !heldBack()) {
        m_finishWhenResumed = false;
        onFinished();
    }
}

void HttpNetworkExchange::readBody()
{
    if (!m_reply || m_abort != Abort::none)
        return;
    if (!takeHead()) {
        if (m_abort == Abort::none)
            m_reply->readAll(); // a followed redirect's body
        return;
    }
    if (heldBack()) {
        // the reader is behind: the silence is ours, not the server's
        m_receiveTimer.stop();
        m_heldInWindow = true;
        return;
    }
    if (m_streaming && !fileOpen()) {
        // a reader of the stream gets small pieces: big fresh buffers cost a page fault per page
        // on the thread that runs the event loop
        const qint64 piece = m_inflater ? exchangeEncodedPieceBytes : exchangeStreamPieceBytes;
        while (m_reply && m_reply->bytesAvailable() > 0 && !heldBack() && m_abort == Abort::none) {
            const QByteArray chunk = m_reply->read(piece);
            if (chunk.isEmpty() || !consumeEncoded(chunk))
                break;
        }
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (!chunk.isEmpty())
        consumeEncoded(chunk);
}

bool HttpNetworkExchange::consumeEncoded(const QByteArray &chunk)
{
    if (!m_inflater)
        return consume(chunk);
    m_encodedSeen = true;
    z_stream &zs = *m_inflater;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
    zs.avail_in = uInt(chunk.size());
    // bytes after the end of the compressed stream are not part of the answer
    while (zs.avail_in > 0 && !m_inflateDone && m_abort == Abort::none) {
        QByteArray out(exchangeStreamPieceBytes, Qt::Uninitialized);
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = uInt(out.size());
        int status = inflate(&zs, Z_NO_FLUSH);
        // some servers send "deflate" without its zlib wrapping: start again on the raw data
        if (status == Z_DATA_ERROR && zs.total_out == 0 && zs.total_in <= uLong(chunk.size()) && !m_rawDeflate &&
            m_reply->rawHeader("Content-Encoding").trimmed().toLower() == "deflate" &&
            inflateReset2(&zs, -15) == Z_OK) {
            m_rawDeflate = true;
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
            zs.avail_in = uInt(chunk.size());
            continue;
        }
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            abortWith(Abort::encoding, QStringLiteral("cannot unpack the answer"));
            return false;
        }
        m_inflateDone = status == Z_STREAM_END;
        out.truncate(out.size() - qsizetype(zs.avail_out));
        if (!out.isEmpty() && !consume(out))
            return false;
        if (status == Z_BUF_ERROR)
            break;
    }
    return m_abort == Abort::none;
}

bool HttpNetworkExchange::consume(const QByteArray &chunk)
{
    m_received += chunk.size();
    m_windowBytes += chunk.size();
    if (m_request.maxBodyBytes && m_received > *m_request.maxBodyBytes && m_request.method != "HEAD") {
        abortWith(Abort::tooLarge);
        return false;
    }
    if (m_streaming && fileOpen()) {
        if (m_file->write(chunk) != chunk.size()) {
            abortWith(Abort::file, QStringLiteral("cannot write ") + QFileInfo(m_file->fileName()).fileName());
            return false;
        }
    } else if (m_streaming) {
        m_request.onData(chunk);
    } else if (m_expected >= 0) {
        // one allocation for an announced length: growing a big body step by step copies it
        // again and again on the thread that runs the event loop
        if (m_buffer.isEmpty() && m_expected > chunk.size())
            m_buffer.reserve(qsizetype(std::min<qint64>(m_expected, exchangeMaxReserveBytes)));
        m_buffer += chunk;
    } else {
        // with no length to go by, a growing buffer held up to two and a half times the body
        // while it moved to a larger one: the pieces are kept and joined once, at the end
        m_pieces.push_back(chunk);
    }
    if (m_request.onReceiveProgress && m_abort == Abort::none)
        m_request.onReceiveProgress(m_resumeFrom + m_received, m_expected >= 0 ? m_resumeFrom + m_expected : -1);
    return m_abort == Abort::none;
}

void HttpNetworkExchange::onFinished()
{
    if (m_finished)
        return;
    // the last bytes wait until the reader takes them
    if (m_abort == Abort::none && m_reply && heldBack() && m_reply->bytesAvailable() > 0) {
        m_finishWhenResumed = true;
        m_receiveTimer.stop();
        return;
    }
    if (m_abort == Abort::none && m_reply)
        readBody(); // the last bytes, and the head of an answer that had no body
    // draining may have aborted (size cap, file error), which already delivered
    if (m_finished)
        return;
    takeHead();
    if (m_finished)
        return;
    m_finished = true;
    forgetRunningHere(this);
    m_connectTimer.stop();
    m_receiveTimer.stop();
    m_totalTimer.stop();
    m_rateTimer.stop();
    deliver(outcome());
}

HttpResponse HttpNetworkExchange::responseSoFar() const
{
    HttpResponse response;
    response.statusCode = m_status;
    response.request = m_request;
    response.request.dropHooks();
    response.body = m_buffer;
    response.bytesReceived = m_received;
    if (m_reply) {
        response.reasonPhrase = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        for (const auto &pair : m_reply->rawHeaderPairs())
            response.headers.append({pair.first, pair.second});
        response.url = m_reply->url();
    }
    return response;
}

void HttpNetworkExchange::joinPieces()
{
    if (m_pieces.empty())
        return;
    if (m_buffer.isEmpty() && m_pieces.size() == 1) {
        m_buffer = std::move(m_pieces.front());
    } else {
        qint64 total = m_buffer.size();
        for (const QByteArray &piece : m_pieces)
            total += piece.size();
        m_buffer.reserve(qsizetype(total));
        // each piece goes as soon as it is copied
        for (QByteArray &piece : m_pieces)
            m_buffer += std::exchange(piece, QByteArray());
    }
    m_pieces.clear();
}

HttpExchangeResult HttpNetworkExchange::outcome()
{
    // what came before the cap is no answer, and a failure may travel a long way kept whole
    if (m_abort == Abort::tooLarge) {
        m_buffer = QByteArray();
        m_pieces.clear();
    }
    joinPieces();
    const std::optional<HttpResponse> head = m_headTaken ? std::optional(responseSoFar()) : std::nullopt;
    const auto fail = [&](HttpFailureKind kind, const QString &cause, QNetworkReply::NetworkError code) {
        HttpError error(kind, m_request, head, cause, code);
        if (m_reply && m_reply->url().isValid() && m_reply->url().adjusted(QUrl::RemoveQuery) !=
                                                       QUrl(m_request.url).adjusted(QUrl::RemoveQuery))
            error.setFailedUrl(m_reply->url());
        return HttpExchangeResult{std::nullopt, std::move(error)};
    };
    HttpExchangeResult result;
    switch (m_abort) {
    case Abort::cancel:
        result = fail(HttpFailureKind::cancel, m_abortWhy, QNetworkReply::OperationCanceledError);
        break;
    case Abort::connectTimeout:
        result = fail(HttpFailureKind::connectionTimeout, m_abortWhy, QNetworkReply::TimeoutError);
        break;
    case Abort::receiveTimeout:
        result = fail(HttpFailureKind::receiveTimeout, m_abortWhy, QNetworkReply::TimeoutError);
        break;
    case Abort::tooLarge:
        result = fail(HttpFailureKind::unknown,
                      QStringLiteral("response body over %1 bytes").arg(m_request.maxBodyBytes.value_or(0)),
                      QNetworkReply::OperationCanceledError);
        result.error->setBodyLimit(m_request.maxBodyBytes.value_or(0));
        result.error->setMessage(QString::fromLatin1(http_messages::tooLarge));
        break;
    case Abort::file:
        result = fail(HttpFailureKind::unknown, m_abortWhy, QNetworkReply::NoError);
        break;
    case Abort::encoding:
        result = fail(HttpFailureKind::unknown, m_abortWhy, QNetworkReply::UnknownContentError);
        break;
    case Abort::headDone:
        result.response = head;
        break;
    case Abort::none: {
        const auto code = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
        // Qt reports HTTP error statuses as errors too (codes 200 and up); those are answers
        const bool transportFailed = code != QNetworkReply::NoError && (int(code) < 200 || !m_headTaken);
        // Qt sometimes reports a body cut short by a closing server as complete
        const bool cutShort = (m_expected >= 0 && m_received < m_expected && m_request.method != "HEAD"
                               && m_status != 204 && m_status != 304)
                              || (m_encodedSeen && !m_inflateDone);
        if (transportFailed) {
            result = fail(exchangeClassify(code, m_connected, m_sslErrors), m_reply ? m_reply->errorString() : QString(),
                          code);
        } else if (cutShort) {
            result = fail(HttpFailureKind::connectionError,
                          m_expected >= 0
                              ? QStringLiteral("connection closed after %1 of %2 bytes").arg(m_received).arg(m_expected)
                              : QStringLiteral("compressed answer cut short after %1 bytes").arg(m_received),
                          QNetworkReply::RemoteHostClosedError);
        } else if (m_streaming && fileOpen()) {
            if (auto error = completeDownload())
                result.error = std::move(error);
            else
                result.response = responseSoFar();
        } else {
            result.response = responseSoFar();
        }
        break;
    }
    }

    if (!m_request.saveTo.isEmpty()) {
        const QString tmpPath = m_request.saveTo + QStringLiteral(".tmp");
        if (fileOpen())
            m_file->close();
        // a range the server cannot serve means the kept part is useless
        const bool rangeRefused = m_resumeFrom > 0 && m_status == 416;
        if ((result.error || (result.response && !result.response->isSuccess())) && (!m_request.resume || rangeRefused))
            QFile::remove(tmpPath);
    }
    if (result.response && !m_request.saveTo.isEmpty() && result.response->isSuccess())
        result.response->filePath = m_request.saveTo;
    return result;
}

std::optional<HttpError> HttpNetworkExchange::completeDownload()
{
    const QString tmpPath = m_file->fileName();
    const bool flushed = m_file->flush();
    m_file->close();
    std::error_code ec;
    if (flushed)
        std::filesystem::rename(QFile::encodeName(tmpPath).toStdString(), QFile::encodeName(m_request.saveTo).toStdString(), ec);
    if (!flushed || ec) {
        return HttpError(HttpFailureKind::unknown, m_request, responseSoFar(),
                         QStringLiteral("cannot move download into place: ") + QFileInfo(m_request.saveTo).fileName());
    }
    return std::nullopt;
}

void HttpNetworkExchange::deliver(HttpExchangeResult result)
{
    m_finished = true;
    forgetRunningHere(this);
    m_connectTimer.stop();
    m_receiveTimer.stop();
    m_totalTimer.stop();
    m_rateTimer.stop();
    if (m_client)
        m_client->forget(this);
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done) {
        // Never resume the caller inside the call that cancelled or aborted us. A caller whose
        // owner died first gets a cancellation, so its frames unwind instead of staying parked.
        auto resume = [done = std::move(done), result = std::move(result), request = m_request]() mutable {
            if (request.context && request.context->isNull() && !(result.error && result.error->kind() == HttpFailureKind::cancel))
                result = {std::nullopt, HttpError(HttpFailureKind::cancel, request, std::nullopt, QStringLiteral("owner gone"))};
            done(std::move(result));
        };
        QMetaObject::invokeMethod(exchangeThreadAnchor(), std::move(resume), Qt::QueuedConnection);
    }
    deleteLater();
}

int httpExchangesRunningHere()
{
    return int(exchangesRunningHere().size());
}

void cancelHttpExchangesRunningHere(const QString &why)
{
    // each only while it still runs: the end of one may end others
    for (HttpNetworkExchange *exchange : exchangesRunningHere()) {
        const std::vector<HttpNetworkExchange *> still = exchangesRunningHere();
        if (std::find(still.begin(), still.end(), exchange) != still.end())
            exchange->cancel(why);
    }
}

void resumeEndedExchanges()
{
    QCoreApplication::sendPostedEvents(exchangeThreadAnchor(), QEvent::MetaCall);
}

} // namespace tavoro::fw
