/*
 * Opens the TLS connection to a receiver, cuts its byte stream into messages, writes JSON messages
 * back and launches the media receiver app. Incoming bytes go from onData through the frame reader
 * to handleMessage, which answers pings and emits the rest as messageReceived, the signal that
 * waiters subscribe to. A wait is therefore created before its request is sent. connect() has to
 * succeed first, because sendJson without a socket just logs. A lost connection, whether by error,
 * close, silence or a broken frame, ends in loseConnection, which clears the socket and device and
 * then ends the cast.
 */
#include "cast_session.h"
#include "cast_errors.h"

#include "core/relay/audio_transcode.h"
#include "framework/clock.h"
#include "framework/scrubber.h"
#include "framework/signal_wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace tavoro::cast {

Q_LOGGING_CATEGORY(lcCastSession, "tavoro.cast.session")

namespace {

// Anything but a real map becomes an empty one, so lookups on odd receiver data give invalid
// values.
QVariantMap mapOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

bool isMap(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap;
}

bool isList(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList;
}

// Tests the stored type instead of converting: toString() would also turn a number into text and
// let it pass as an id.
bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

QString payloadType(const QVariantMap &payload)
{
    return payload.value(QStringLiteral("type")).toString();
}

}  // namespace

CastSessionFactory defaultCastSessionFactory(fw::Ref &)
{
    // Each call makes a session with default timings and no QObject parent, which leaves the
    // unique_ptr as its one owner.
    return [] { return std::make_unique<CastSession>(); };
}

CastSession::CastSession(CastSessionTimings timings, QObject *parent)
    : QObject(parent), m_timings(timings)
{
    // This default can be replaced before loading; with an empty function buildAttempts skips the
    // transcode altogether.
    startTranscode = [](relay::CastAudioTranscodeOptions options) {
        return relay::CastAudioTranscodeStream::start(std::move(options));
    };
}

CastSession::~CastSession()
{
    // Destruction sends no STOP, so a receiver that should stop playing has to be told through
    // stop() or disconnect() beforehand.
    stopStatusWatch();
    stopTranscode();
    // the owner destroying the session hears nothing back from it: the socket's close would end
    // the cast through the owner's handlers, into members already gone
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CastSession::logLine(const QString &text)
{
    // diagnostics reach the screen: stream URLs lose their credentials here
    const QString scrubbed = fw::scrubUrlsInText(text);
    // The kept copy carries a local timestamp with milliseconds; the logging category gets the
    // same scrubbed text without it.
    m_log.append(QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + scrubbed);
    qCInfo(lcCastSession).noquote() << scrubbed;
}

QCoro::Task<> CastSession::connect(CastDevice device)
{
    m_log.clear();
    // Port 0 stands for "not given" and becomes 8009; any other value is used as it is.
    const quint16 port = device.port >= 1 ? device.port : castids::kDefaultPort;
    logLine(QStringLiteral("Connecting to %1:%2").arg(device.host).arg(port));
    // The socket stays in a local until the handshake is done, so a failed attempt leaves m_socket
    // null and holdsDevice() false.
    auto *socket = new QSslSocket(this);
    // Cast receivers present self-signed certificates; the protocol authenticates them
    // separately, and nothing secret travels on this connection.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Used here without a match, as a plain holder: a bool result means the handshake succeeded, a
    // string is the socket's error, and no result means the time ran out.
    CastMessageWaiter settled;
    QObject::connect(socket, &QSslSocket::encrypted, &settled, [&settled] {
        settled.result = true;
        Q_EMIT settled.done();
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, &settled, [&settled, socket] {
        settled.result = socket->errorString();
        Q_EMIT settled.done();
    });
    socket->connectToHostEncrypted(device.host, port);
    // With a result already present, done() has been emitted, and a wait begun now would miss it
    // and run to the timeout.
    if (!settled.result)
        co_await fw::nextSignal(&settled, &CastMessageWaiter::done, m_timings.connect);
    if (!settled.result || settled.result->typeId() != QMetaType::Bool) {
        const QString error = settled.result ? settled.result->toString() : QStringLiteral("timed out");
        socket->abort();
        socket->deleteLater();
        logLine(QStringLiteral("Connection failed: %1").arg(error));
        throw CastException(castErrorMessage(CastError::connectFailed, device.host, QString::number(port)).toStdString());
    }
    socket->disconnect(&settled);
    m_socket = socket;
    // The stored device carries the port really used, so a device given with port 0 is remembered
    // with 8009.
    device.port = port;
    m_device = device;
    QObject::connect(socket, &QSslSocket::readyRead, this, &CastSession::onData);
    QObject::connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // a close by the receiver is reported by disconnected as well
        if (error == QAbstractSocket::RemoteHostClosedError || !m_socket)
            return;
        // The error text is read first because loseConnection sets m_socket to null. It also cuts
        // this object's connections to the socket, so the disconnected handler below does not end
        // the same cast again.
        logLine(QStringLiteral("Socket error: %1").arg(m_socket->errorString()));
        loseConnection(castErrorMessage(CastError::connectionLost));
    });
    QObject::connect(socket, &QSslSocket::disconnected, this, [this] {
        logLine(QStringLiteral("Socket closed"));
        // A close without a socket error counts as a normal end: if media was loaded, the owner
        // gets onEnded and not onError.
        loseConnection(std::nullopt);
    });
    sendConnect(QString::fromLatin1(castids::kReceiver));
    startHeartbeat();
    logLine(QStringLiteral("Connected OK"));
}

void CastSession::onData()
{
    if (!m_socket)
        return;
    // Any bytes prove the receiver alive, not just a PONG, so a busy receiver is never counted as
    // silent.
    m_silentHeartbeats = 0;
    m_reader.append(m_socket->readAll());
    // One read may hold several frames or a piece of one. The loop handles each complete body, and
    // the rest waits in the reader for the next read.
    while (auto body = m_reader.next()) {
        try {
            handleMessage(CastMessageCodec::decode(*body));
        } catch (const CastFormatError &e) {
            // A body that cannot be decoded is skipped on its own: its frame has already been
            // taken out, so the next one still starts in the right place.
            logLine(QStringLiteral("Dropped a malformed message: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    // Checked after the loop, so complete frames that came before the oversized one are still
    // handled.
    if (m_reader.failed()) {
        logLine(QStringLiteral("Receiver sent a frame above %1 bytes; dropping the connection")
                    .arg(CastFrameReader::kMaxFrameBytes));
        loseConnection(castErrorMessage(CastError::connectionLost));
    }
}

void CastSession::loseConnection(std::optional<QString> error)
{
    // m_socket is null before anything else happens, so code reached from here sees no connection.
    // The handlers go before abort(), which would otherwise call the disconnected handler, and
    // deleteLater() is needed because this can run inside one of the socket's own signals.
    if (QSslSocket *socket = std::exchange(m_socket, nullptr)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_heartbeat.reset();
    m_device.reset();
    // A partial frame from the old connection must not be joined to the first bytes of the next
    // one.
    m_reader = CastFrameReader{};
    endCast(std::move(error));
}

void CastSession::handleMessage(const CastMessage &m)
{
    if (m.nameSpace == QLatin1String(castids::kHeartbeat)) {
        const auto payload = m.payloadJson();
        if (payload && payloadType(*payload) == QLatin1String("PING")) {
            // The ids are swapped: a PING from receiver-0 to sender-0 is answered from sender-0 to
            // receiver-0.
            const QByteArray pong = CastMessageCodec::encode(m.destinationId, m.sourceId, m.nameSpace,
                                                             QStringLiteral(R"({"type":"PONG"})"));
            if (m_socket)
                m_socket->write(CastMessageCodec::frame(pong));
        }
        // Heartbeats stop here, so waiters and the status watch never have to filter them out.
        return;
    }
    Q_EMIT messageReceived(m);
}

// Does not report failure to the caller: a missing socket or a failed write ends up in the log,
// and callers that need certainty wait for the reply.
void CastSession::sendJson(const QString &destination, const char *nameSpace, const QVariantMap &payload)
{
    if (!m_socket) {
        logLine(QStringLiteral("Send error: not connected"));
        return;
    }
    const QString json = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
    const QByteArray message =
        CastMessageCodec::encode(QString::fromLatin1(castids::kSender), destination, QString::fromLatin1(nameSpace), json);
    if (m_socket->write(CastMessageCodec::frame(message)) < 0)
        logLine(QStringLiteral("Send error: %1").arg(m_socket->errorString()));
}

// A virtual connection is opened per destination: once for the receiver itself, and again for an
// app's transport before media messages go there.
void CastSession::sendConnect(const QString &destination)
{
    sendJson(destination, castids::kConnection,
             {{QStringLiteral("type"), QStringLiteral("CONNECT")}, {QStringLiteral("connType"), 0},
              {QStringLiteral("origin"), QVariantMap{}}});
}

void CastSession::startHeartbeat()
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(m_timings.heartbeat);
    m_silentHeartbeats = 0;
    QObject::connect(timer.get(), &QTimer::timeout, this, [this] {
        if (!m_socket)
            return;
        // a receiver that hung keeps its connection open: only its silence tells
        if (++m_silentHeartbeats > kSilentHeartbeats) {
            logLine(QStringLiteral("Nothing from the receiver for %1 heartbeats; the connection is lost").arg(kSilentHeartbeats));
            loseConnection(castErrorMessage(CastError::connectionLost));
            return;
        }
        const QVariantMap ping{{QStringLiteral("type"), QStringLiteral("PING")}};
        sendJson(QString::fromLatin1(castids::kReceiver), castids::kHeartbeat, ping);
        // The launched app is a separate virtual connection and gets its own ping while its
        // transport is known.
        if (m_transportId)
            sendJson(*m_transportId, castids::kHeartbeat, ping);
    });
    timer->start();
    m_heartbeat = std::move(timer);
}

QCoro::Task<> CastSession::flushSocket()
{
    if (!m_socket || m_socket->bytesToWrite() == 0)
        co_return;
    m_socket->flush();
    // flush() can run handlers that clear m_socket, hence the second check. The wait is bounded,
    // so a receiver that stops reading delays stop() by about 2 s at the default.
    if (m_socket && m_socket->bytesToWrite() > 0)
        co_await fw::nextSignal(m_socket, &QSslSocket::encryptedBytesWritten, m_timings.flush);
}

std::unique_ptr<CastMessageWaiter> CastSession::startWait(std::function<std::optional<QVariant>(const CastMessage &)> match)
{
    auto waiter = std::make_unique<CastMessageWaiter>();
    waiter->match = std::move(match);
    CastMessageWaiter *w = waiter.get();
    // The waiter is the context object, so destroying it ends the subscription; callers keep it
    // alive for as long as they wait.
    QObject::connect(this, &CastSession::messageReceived, w, [w](const CastMessage &m) {
        // After the first hit no message reaches match again. This matters where match has side
        // effects, as in loadAttempt, which captures media status from inside it.
        if (w->result)
            return;
        if (auto r = w->match(m)) {
            w->result = std::move(r);
            Q_EMIT w->done();
        }
    });
    return waiter;
}

QCoro::Task<std::optional<QVariant>> CastSession::waitResult(CastMessageWaiter &waiter, Millis timeout)
{
    // The answer may have arrived between startWait and this call; then it is returned at once. An
    // empty return means the timeout passed.
    if (!waiter.result)
        co_await fw::nextSignal(&waiter, &CastMessageWaiter::done, timeout);
    co_return waiter.result;
}

std::unique_ptr<CastMessageWaiter> CastSession::waitForReceiverApp()
{
    // Matches on the app id and not on a request id, so status broadcasts count too. A status that
    // lists other apps, or none, does not end the wait; it runs on to its timeout.
    return startWait([](const CastMessage &m) -> std::optional<QVariant> {
        if (m.nameSpace != QLatin1String(castids::kReceiverNs))
            return std::nullopt;
        const auto payload = m.payloadJson();
        if (!payload)
            return std::nullopt;
        const QVariant status = payload->value(QStringLiteral("status"));
        if (!isMap(status))
            return std::nullopt;
        const QVariant apps = status.toMap().value(QStringLiteral("applications"));
        if (!isList(apps))
            return std::nullopt;
        for (const QVariant &app : apps.toList()) {
            const QVariantMap a = mapOf(app);
            // Without a transportId the app cannot be addressed, so such an entry is passed over.
            if (a.value(QStringLiteral("appId")) != QLatin1String(castids::kMediaReceiverApp)
                || !isText(a.value(QStringLiteral("transportId"))))
                continue;
            QVariantMap found{{QStringLiteral("transportId"), a.value(QStringLiteral("transportId"))}};
            if (isText(a.value(QStringLiteral("sessionId"))))
                found.insert(QStringLiteral("sessionId"), a.value(QStringLiteral("sessionId")));
            return found;
        }
        return std::nullopt;
    });
}

QCoro::Task<std::optional<CastSession::ReceiverApp>> CastSession::forceLaunchReceiver()
{
    const QString receiver = QString::fromLatin1(castids::kReceiver);
    auto existingWait = waitForReceiverApp();
    logLine(QStringLiteral("GET_STATUS receiver app"));
    sendJson(receiver, castids::kReceiverNs,
             {{QStringLiteral("type"), QStringLiteral("GET_STATUS")}, {QStringLiteral("requestId"), nextRequestId()}});
    // No match within the timeout, 900 ms by default, is taken to mean that the app is not
    // running, and the launch follows directly.
    if (const auto existing = co_await waitResult(*existingWait, m_timings.statusBeforeLaunch)) {
        const QVariantMap app = existing->toMap();
        const QString transport = app.value(QStringLiteral("transportId")).toString();
        const QString session = app.value(QStringLiteral("sessionId")).toString();
        logLine(QStringLiteral("STOP existing receiver app session=%1").arg(session));
        sendConnect(transport);
        sendJson(transport, castids::kMedia,
                 {{QStringLiteral("type"), QStringLiteral("STOP")}, {QStringLiteral("requestId"), nextRequestId()}});
        if (app.contains(QStringLiteral("sessionId")))
            sendJson(receiver, castids::kReceiverNs,
                     {{QStringLiteral("type"), QStringLiteral("STOP")}, {QStringLiteral("requestId"), nextRequestId()},
                      {QStringLiteral("sessionId"), session}});
        co_await fw::Clock::instance().delay(m_timings.afterStoppingOldApp);
    }
    // Created after the pause on purpose: an earlier wait could match a status that still lists
    // the old app and return its dying transport.
    auto launchWait = waitForReceiverApp();
    logLine(QStringLiteral("LAUNCH receiver app %1").arg(QLatin1String(castids::kMediaReceiverApp)));
    sendJson(receiver, castids::kReceiverNs,
             {{QStringLiteral("type"), QStringLiteral("LAUNCH")}, {QStringLiteral("appId"), QString::fromLatin1(castids::kMediaReceiverApp)},
              {QStringLiteral("requestId"), nextRequestId()}});
    const auto launched = co_await waitResult(*launchWait, m_timings.launch);
    if (!launched) {
        logLine(QStringLiteral("LAUNCH timeout - no receiver app received"));
        co_return std::nullopt;
    }
    const QVariantMap app = launched->toMap();
    // A missing sessionId stays empty instead of becoming blank text; stop() then leaves out the
    // STOP for the receiver app.
    ReceiverApp out{app.value(QStringLiteral("transportId")).toString(), std::nullopt};
    if (app.contains(QStringLiteral("sessionId")))
        out.sessionId = app.value(QStringLiteral("sessionId")).toString();
    co_return out;
}

}  // namespace tavoro::cast
