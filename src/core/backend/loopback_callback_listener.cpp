/*
 * Runs a small HTTP server for a single browser redirect. Each connection gathers bytes until the
 * blank line that ends the request head; the parsed request is then tested against the current
 * Wait, and a match is answered and ends that wait. A callback, a cancel, the time-out and close()
 * all end a wait through finish(), where the first one wins and the suspended coroutine is resumed
 * through the event loop. The Wait is shared, so its outcome can be read after the listener is
 * destroyed. listen() must succeed before port() gives a usable number for the redirect address.
 */
#include "loopback_callback_listener.h"

#include "framework/clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <vector>

namespace tavoro {

namespace {

// Counts everything received on a connection so far: 16384 bytes are still accepted, one more
// aborts it, so a client that never sends the blank line can't grow the buffer without end.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

QString randomUnreserved(int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    QString out;
    out.reserve(length);
    // The system generator is cryptographically secure; a seeded one would make the verifier and
    // the state predictable. bounded() below gives 0 to 65, so the index always fits the
    // 66-character alphabet.
    auto *random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        out.append(alphabet.at(int(random->bounded(quint32(alphabet.size())))));
    return out;
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Error";
    }
}

void respond(QTcpSocket *socket, const LoopbackReply &reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + statusText(reply.status) + "\r\n";
    if (!reply.body.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    // The length is that of the UTF-8 bytes, not of the characters, and an empty body still states
    // 0 so the browser doesn't wait for more.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n";
    out += reply.body;
    // An answered connection lives on its own until the answer is out, even when the listener
    // is closed and gone right after.
    socket->setProperty("answered", true);
    // Without a parent the socket is missed by findChildren() in close() and isn't deleted along
    // with the listener.
    socket->setParent(nullptr);
    socket->write(out);
    // Closes only after the pending bytes are written; the disconnected signal then frees the
    // socket through the connection made in onConnection().
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

} // namespace

QString generateCodeVerifier()
{
    // 128 is the longest verifier PKCE permits.
    return randomUnreserved(128);
}

QString sha256CodeChallenge(const QString &verifier)
{
    // The hash must be taken over the same ASCII text that is later sent as the verifier. Its 32
    // bytes give 43 characters once the padding is dropped.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString generateSignInState()
{
    return randomUnreserved(32);
}

// Looks at the request line alone: "GET /?state=abc HTTP/1.1" splits into three parts and gives
// the path "/" and the query item state=abc. An extra space makes four parts and is refused.
std::optional<LoopbackCallback> parseLoopbackRequestHead(const QByteArray &head)
{
    const qsizetype end = head.indexOf("\r\n");
    const QList<QByteArray> requestLine = head.left(end < 0 ? head.size() : end).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET" || !requestLine[1].startsWith('/') || !requestLine[2].startsWith("HTTP/"))
        return std::nullopt;
    // The scheme and host are there just to make the target an absolute URL that QUrl can split;
    // strict mode refuses malformed percent escapes instead of repairing them.
    const QUrl target = QUrl::fromEncoded("http://127.0.0.1" + requestLine[1], QUrl::StrictMode);
    if (!target.isValid())
        return std::nullopt;
    LoopbackCallback callback{target.path(QUrl::FullyDecoded), QUrlQuery(target)};
    if (callback.path.isEmpty())
        callback.path = QStringLiteral("/");
    return callback;
}

LoopbackReply LoopbackReply::page(const QString &message)
{
    LoopbackReply r;
    // The message is escaped, so any "<" or "&" in it shows as text and can't become markup.
    r.body = (QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"></head>"
                             "<body style=\"font-family:sans-serif;display:flex;align-items:center;justify-content:center;height:90vh\">"
                             "<p style=\"text-align:center\">") +
              message.toHtmlEscaped() + QStringLiteral("</p></body></html>"))
                 .toUtf8();
    return r;
}

LoopbackReply LoopbackReply::notFound()
{
    LoopbackReply r;
    r.status = 404;
    return r;
}

// State of one wait, held jointly by the listener, the waiting coroutine and the queued resume.
// Once done is set, result and error no longer change; waiter is null until the coroutine suspends
// and again once its resume is queued.
struct LoopbackCallbackListener::Wait {
    QString path;
    Filter accepts;
    Answer answer;
    bool done{false};
    std::optional<LoopbackCallback> result;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    fw::TimerId timeout{0};
    fw::ClockHandle timeoutClock;
};

LoopbackCallbackListener::LoopbackCallbackListener() : m_server(new QTcpServer(this))
{
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

LoopbackCallbackListener::~LoopbackCallbackListener()
{
    close();
}

bool LoopbackCallbackListener::listen()
{
    // Port 0 lets the system pick a free port, and binding to the loopback address keeps other
    // machines from connecting.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackCallbackListener::port() const
{
    return m_server->serverPort();
}

bool LoopbackCallbackListener::isListening() const
{
    return m_server->isListening();
}

void LoopbackCallbackListener::close()
{
    m_server->close();
    // abort() may emit disconnected, but that leads to deleteLater, so the pointers in this list
    // stay valid throughout the loop.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        if (!socket->property("answered").toBool())
            socket->abort();
    }
    finish(std::nullopt);
}

void LoopbackCallbackListener::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // With the listener as context, this connection goes away with it, whereas the next one
        // belongs to the socket and still frees an answered socket afterwards.
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackCallbackListener::onReadable(QTcpSocket *socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (head.size() > kMaxRequestHead) {
        socket->abort();
        return;
    }
    // TCP may split the head anywhere, so "GET / HT" is stored on the socket and joined with the
    // rest at the next signal.
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty("head", head);
        return;
    }
    const auto parsed = parseLoopbackRequestHead(head);
    if (!parsed) {
        respond(socket, LoopbackReply::notFound());
        return;
    }
    const LoopbackCallback &callback = *parsed;
    auto wait = m_wait;
    // The path is compared before accepts runs, so the filter sees requests for the awaited path
    // only. Once the wait is done, a repeated callback gets 404 as well.
    if (!wait || wait->done || callback.path != wait->path || !wait->accepts(callback)) {
        respond(socket, LoopbackReply::notFound());
        return;
    }
    // Answered before the wait ends, so the page is already on its way when the resumed flow
    // closes the listener.
    respond(socket, wait->answer(callback));
    finish(callback);
}

void LoopbackCallbackListener::finish(std::optional<LoopbackCallback> result, std::exception_ptr error)
{
    auto wait = m_wait;
    // Later endings are ignored, such as the close() that follows a received callback.
    if (!wait || wait->done)
        return;
    wait->done = true;
    wait->result = std::move(result);
    wait->error = error;
    if (wait->timeout)
        wait->timeoutClock.cancel(wait->timeout);
    // Queued, so the coroutine doesn't run inside a socket signal or the destructor, where it
    // could destroy the listener still in use. The captured wait keeps the outcome alive until
    // then.
    if (auto h = std::exchange(wait->waiter, nullptr))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h, wait] { h.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<LoopbackCallback>> LoopbackCallbackListener::waitForCallback(QString path, Filter accepts, Answer answer,
                                                                                        std::optional<fw::CancelToken> cancel,
                                                                                        std::chrono::milliseconds timeout,
                                                                                        QString timeoutText)
{
    auto wait = std::make_shared<Wait>();
    wait->path = path;
    wait->accepts = std::move(accepts);
    wait->answer = std::move(answer);
    m_wait = wait;
    // Becomes null when the listener is destroyed, which turns a late time-out or cancel into a
    // no-op.
    QPointer<LoopbackCallbackListener> self(this);
    wait->timeoutClock = fw::ClockHandle(fw::Clock::instance());
    wait->timeout = fw::Clock::instance().schedule(
        timeout,
        [self, timeoutText] {
            if (self)
                self->finish(std::nullopt, std::make_exception_ptr(SignInTimeoutError(timeoutText.toStdString())));
        },
        this);
    if (cancel) {
        cancel->onCancel([self] {
            if (self)
                self->finish(std::nullopt);
        });
    }
    struct Awaiter {
        std::shared_ptr<Wait> wait;
        // If the wait ended before this point, no waiter was there to be resumed, so the coroutine
        // must go on without suspending.
        bool await_ready() const noexcept { return wait->done; }
        void await_suspend(std::coroutine_handle<> h) { wait->waiter = h; }
        void await_resume() const {}
    };
    // From here on only the local wait is used, not the members, as the listener may be gone by
    // the time of the resume.
    co_await Awaiter{wait};
    // The time-out alone sets an error; cancel and close() leave both error and result empty.
    if (wait->error)
        std::rethrow_exception(wait->error);
    co_return wait->result;
}

} // namespace tavoro
