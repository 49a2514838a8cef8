// A one-flow HTTP listener on 127.0.0.1 (port chosen by the system) for browser sign-in
// callbacks, and the wait for the one callback a flow accepts, with cancellation and time-out.
// Requests on another path, or without the flow's state, are answered 404 and the wait goes on.
#pragma once

#include "framework/cancel_token.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace tavoro {

// The flow did not finish in time ("Google sign-in timed out").
class SignInTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesktopSignInError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No browser could be opened on the sign-in page at url (the user may open it by hand).
class BrowserNotOpenedError : public DesktopSignInError {
public:
    BrowserNotOpenedError(const std::string &what, QString url) : DesktopSignInError(what), m_url(std::move(url)) {}
    const QString &url() const { return m_url; }

private:
    QString m_url;
};

struct LoopbackCallback {
    QString path;
    QUrlQuery query;
    QString param(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    bool has(const QString &key) const { return query.hasQueryItem(key); }
};

struct LoopbackReply {
    int status{200};
    QByteArray contentType{"text/html; charset=utf-8"};
    QByteArray body;
    static LoopbackReply page(const QString &message);
    static LoopbackReply notFound();
};

class LoopbackCallbackListener : public QObject {
public:
    // Accepts the callback (and answers it) or refuses it with the reply given.
    using Filter = std::function<bool(const LoopbackCallback &)>;
    using Answer = std::function<LoopbackReply(const LoopbackCallback &)>;

    LoopbackCallbackListener();
    ~LoopbackCallbackListener() override;

    bool listen();
    quint16 port() const;
    // Stops listening and drops open connections; a pending wait ends with none.
    void close();
    bool isListening() const;

    // The first callback on `path` that `accepts` lets through, answered with `answer`; none when
    // cancelled or closed; SignInTimeoutError(timeoutText) after `timeout`.
    QCoro::Task<std::optional<LoopbackCallback>> waitForCallback(QString path, Filter accepts, Answer answer,
                                                                  std::optional<fw::CancelToken> cancel,
                                                                  std::chrono::milliseconds timeout, QString timeoutText);

private:
    struct Wait;
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void finish(std::optional<LoopbackCallback> result, std::exception_ptr error = nullptr);

    QTcpServer *m_server;
    std::shared_ptr<Wait> m_wait;
};

// The callback in a browser's request head (request line and headers); none for anything but a
// well-formed GET.
std::optional<LoopbackCallback> parseLoopbackRequestHead(const QByteArray &head);

// 128 characters drawn securely from the 66 unreserved URI characters.
QString generateCodeVerifier();
// base64url(SHA-256(verifier)) without "=".
QString sha256CodeChallenge(const QString &verifier);
// 32 characters drawn the same way.
QString generateSignInState();

} // namespace tavoro
