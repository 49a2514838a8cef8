/*
 * Plays the part of a television for Cast senders, keeping one application, one loaded medium, one
 * position and one volume that all connections share. Bytes are gathered per socket, cut into
 * length-prefixed frames, decoded, recorded and then dispatched by namespace; replies go back
 * through the same framing. The position is not ticked by a timer but brought up to date whenever
 * a media request is handled or a media status is sent. Work is driven by Qt socket signals, so an
 * event loop has to run, and the methods that push messages reach only the senders connected at
 * that moment.
 */
#include "fake_cast_receiver.h"

#include "fake_tls_identity.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QtEndian>

#include <algorithm>

namespace tavoro::fakes {

namespace {

const QString kConnectionNs = QStringLiteral("urn:x-cast:com.google.cast.tp.connection");
const QString kHeartbeatNs = QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat");
const QString kReceiverNs = QStringLiteral("urn:x-cast:com.google.cast.receiver");
const QString kMediaNs = QStringLiteral("urn:x-cast:com.google.cast.media");
// The address media requests must carry: sendReceiverStatus() announces it and handle() drops
// media messages sent to another destination.
const QString kTransport = QStringLiteral("web-7");

// Protobuf by hand, independent of the application's codec.
void putVarint(QByteArray &out, quint64 v)
{
    // Seven bits per byte, lowest group first, with the high bit set while more follow: 300
    // becomes 0xAC 0x02.
    while (v > 127) {
        out.append(char((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

void putText(QByteArray &out, int field, const QByteArray &text)
{
    // The key is the field number shifted by three, plus wire type 2 for length-delimited data:
    // field 4 gives 0x22. The length counts bytes, so text must be encoded as UTF-8 before it gets
    // here.
    putVarint(out, quint64(field) << 3 | 2);
    putVarint(out, quint64(text.size()));
    out.append(text);
}

// Moves i past the bytes it reads. It stops at the end of the buffer or after ten bytes, and a
// number cut short yields the bits read so far.
quint64 takeVarint(const QByteArray &b, qsizetype &i)
{
    quint64 v = 0;
    for (int shift = 0; i < b.size() && shift < 64; shift += 7) {
        const auto byte = quint8(b[i++]);
        v |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return v;
}

std::optional<FakeCastRequest> parse(const QByteArray &b)
{
    FakeCastRequest r;
    QByteArray payload;
    qsizetype i = 0;
    while (i < b.size()) {
        const quint64 key = takeVarint(b, i);
        // Varint fields carry nothing this receiver uses, but their value must be read so that i
        // lands on the next key.
        if ((key & 7) == 0) {
            takeVarint(b, i);
            continue;
        }
        if ((key & 7) != 2)
            return std::nullopt;
        const quint64 len = takeVarint(b, i);
        // Compared while still unsigned, before the narrowing to qsizetype: a huge length is
        // refused instead of turning negative or reaching past the buffer.
        if (len > quint64(b.size() - i))
            return std::nullopt;
        const QByteArray value = b.mid(i, qsizetype(len));
        i += qsizetype(len);
        switch (key >> 3) {
        case 2: r.source = QString::fromUtf8(value); break;
        case 3: r.destination = QString::fromUtf8(value); break;
        case 4: r.nameSpace = QString::fromUtf8(value); break;
        case 6: payload = value; break;
        default: break;
        }
    }
    // A payload that is not a JSON object gives an empty map, so the request still counts as
    // parsed, with an empty type.
    r.payload = QJsonDocument::fromJson(payload).object().toVariantMap();
    return r;
}

}  // namespace

FakeCastReceiver::FakeCastReceiver(quint16 port) : m_server(std::make_unique<QSslServer>())
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(fakeTlsCertificatePem()));
    tls.setPrivateKey(QSslKey(fakeTlsPrivateKeyPem(), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(tls);
    QObject::connect(m_server.get(), &QSslServer::pendingConnectionAvailable, this, [this] {
        while (auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection())) {
            m_clients.append(socket);
            QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadable(socket); });
            QObject::connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                // Both containers must forget the pointer before the socket goes, as the push
                // methods walk m_clients. Deletion is deferred because the socket is still
                // emitting this signal.
                m_clients.removeAll(socket);
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    m_server->listen(QHostAddress::LocalHost, port);
    m_appRunning = false;
    // settleClock() calls restart(), which needs a timer that has been started.
    m_clock.start();
}

FakeCastReceiver::~FakeCastReceiver()
{
    // The sockets are children of the server, which is destroyed after m_clients and m_buffers.
    // Without this cut, a disconnected signal during that teardown would run the handler on
    // members already gone.
    for (QSslSocket *s : m_clients)
        s->disconnect(this);
}

quint16 FakeCastReceiver::port() const
{
    return m_server->serverPort();
}

QStringList FakeCastReceiver::requestTypes() const
{
    QStringList out;
    for (const auto &r : m_requests) {
        // Heartbeats depend on timing, so they are left out of this list; requests() still holds
        // them.
        if (r.nameSpace != kHeartbeatNs)
            out.append(r.type());
    }
    return out;
}

void FakeCastReceiver::onReadable(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    while (buffer.size() >= 4) {
        // The length prefix is four big-endian bytes that do not count themselves: a prefix of 78
        // means 82 bytes in the buffer. One read may bring half a frame or several, hence the loop
        // and the buffer kept between calls.
        const quint32 length = qFromBigEndian<quint32>(buffer.constData());
        if (buffer.size() < 4 + qsizetype(length))
            return;
        const auto request = parse(buffer.mid(4, qsizetype(length)));
        // Removed whether or not it could be parsed, so a malformed message does not block the
        // frames behind it.
        buffer.remove(0, 4 + qsizetype(length));
        if (request) {
            // Recorded before handling, so requests that silent or ignoreLaunch leave unanswered
            // still show up.
            m_requests.append(*request);
            handle(socket, *request);
        }
    }
}

void FakeCastReceiver::send(QSslSocket *socket, const QString &source, const QString &destination,
                            const QString &nameSpace, const QVariantMap &payload)
{
    QByteArray m;
    // Fields 1 and 5 as varints of value 0. The explicit size is needed because the zero byte
    // would otherwise end the string.
    m.append("\x08\x00", 2);
    putText(m, 2, source.toUtf8());
    putText(m, 3, destination.toUtf8());
    putText(m, 4, nameSpace.toUtf8());
    m.append("\x28\x00", 2);
    putText(m, 6, QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(m.size()), frame.data());
    socket->write(frame + m);
}

void FakeCastReceiver::sendReceiverStatus(QSslSocket *socket, qint64 requestId)
{
    QVariantList apps;
    // An empty list tells the sender that no application runs. The session number grows with each
    // accepted LAUNCH, so an application that was there beforehand reports session-0 and the first
    // launch session-1.
    if (m_appRunning || appAlreadyRunning)
        apps.append(QVariantMap{{QStringLiteral("appId"), QStringLiteral("CC1AD845")},
                                {QStringLiteral("transportId"), kTransport},
                                {QStringLiteral("sessionId"), QStringLiteral("session-%1").arg(m_appSession)}});
    send(socket, QStringLiteral("receiver-0"), QStringLiteral("sender-0"), kReceiverNs,
         {{QStringLiteral("type"), QStringLiteral("RECEIVER_STATUS")},
          {QStringLiteral("requestId"), requestId},
          {QStringLiteral("status"), QVariantMap{{QStringLiteral("applications"), apps},
                                                 {QStringLiteral("volume"), QVariantMap{{QStringLiteral("level"), m_volume}}}}}});
}

void FakeCastReceiver::settleClock()
{
    // Restarted even when nothing plays, so that time spent paused is discarded rather than added
    // on resuming. While playing, 2500 ms turn position 10 into 12.5, capped at the duration.
    const double elapsed = double(m_clock.restart()) / 1000.0;
    if (clockRuns && m_playerState == QLatin1String("PLAYING"))
        m_currentTime = std::min(m_currentTime + elapsed, duration);
}

void FakeCastReceiver::sendMediaStatus(QSslSocket *socket, qint64 requestId, const QString &idleReason)
{
    settleClock();
    QVariantMap entry{{QStringLiteral("mediaSessionId"), 1},
                      {QStringLiteral("playerState"), m_playerState},
                      {QStringLiteral("currentTime"), m_currentTime}};
    if (!idleReason.isEmpty())
        entry.insert(QStringLiteral("idleReason"), idleReason);
    if (!m_contentId.isEmpty())
        entry.insert(QStringLiteral("media"),
                     QVariantMap{{QStringLiteral("contentId"), m_contentId},
                                 {QStringLiteral("duration"), duration},
                                 {QStringLiteral("tracks"), QVariantList{QVariantMap{{QStringLiteral("trackId"), 2},
                                                                                     {QStringLiteral("type"), QStringLiteral("AUDIO")},
                                                                                     {QStringLiteral("language"), QStringLiteral("en")}}}}});
    // Nothing loaded and no reason to report gives an empty list. After a STOP the reason alone
    // keeps the entry, which then has no media.
    const QVariantList status = m_contentId.isEmpty() && idleReason.isEmpty() ? QVariantList{} : QVariantList{entry};
    send(socket, kTransport, QStringLiteral("sender-0"), kMediaNs,
         {{QStringLiteral("type"), QStringLiteral("MEDIA_STATUS")}, {QStringLiteral("requestId"), requestId},
          {QStringLiteral("status"), status}});
}

void FakeCastReceiver::handle(QSslSocket *socket, const FakeCastRequest &r)
{
    if (silent)
        return;
    const QString type = r.type();
    const qint64 requestId = r.payload.value(QStringLiteral("requestId")).toLongLong();
    if (r.nameSpace == kHeartbeatNs) {
        if (type == QLatin1String("PING"))
            send(socket, r.destination, r.source, kHeartbeatNs, {{QStringLiteral("type"), QStringLiteral("PONG")}});
        else if (type == QLatin1String("PONG"))
            ++m_pongs;
        return;
    }
    if (r.nameSpace == kReceiverNs) {
        if (type == QLatin1String("GET_STATUS")) {
            sendReceiverStatus(socket, requestId);
        } else if (type == QLatin1String("LAUNCH")) {
            if (ignoreLaunch)
                return;
            m_appRunning = true;
            // From here m_appRunning carries the state. STOP has to clear both flags, or the
            // application would still be reported as running.
            appAlreadyRunning = false;
            ++m_appSession;
            sendReceiverStatus(socket, requestId);
        } else if (type == QLatin1String("STOP")) {
            m_appRunning = appAlreadyRunning = false;
            m_contentId.clear();
            sendReceiverStatus(socket, requestId);
        } else if (type == QLatin1String("SET_VOLUME")) {
            m_volume = r.payload.value(QStringLiteral("volume")).toMap().value(QStringLiteral("level")).toDouble();
            sendReceiverStatus(socket, requestId);
        }
        return;
    }
    // Messages of the connection namespace end here too: recorded, but never answered.
    if (r.nameSpace != kMediaNs || r.destination != kTransport)
        return;
    // Must come before any change below, so that the time played so far is counted under the old
    // state and a new position starts from a fresh clock.
    settleClock();
    if (type == QLatin1String("LOAD")) {
        const QString contentId = r.payload.value(QStringLiteral("media")).toMap().value(QStringLiteral("contentId")).toString();
        // The empty check matters because every string contains the empty one. A rejected LOAD
        // leaves the earlier medium, position and state as they were.
        if (!rejectContaining.isEmpty() && contentId.contains(rejectContaining)) {
            send(socket, kTransport, QStringLiteral("sender-0"), kMediaNs,
                 {{QStringLiteral("type"), QStringLiteral("LOAD_FAILED")}, {QStringLiteral("requestId"), requestId}});
            return;
        }
        m_contentId = contentId;
        m_currentTime = r.payload.value(QStringLiteral("currentTime")).toDouble();
        m_playerState = QStringLiteral("PLAYING");
    } else if (type == QLatin1String("PAUSE")) {
        m_playerState = QStringLiteral("PAUSED");
    } else if (type == QLatin1String("PLAY")) {
        m_playerState = QStringLiteral("PLAYING");
    } else if (type == QLatin1String("SEEK")) {
        m_currentTime = r.payload.value(QStringLiteral("currentTime")).toDouble();
    } else if (type == QLatin1String("SET_VOLUME")) {
        m_volume = r.payload.value(QStringLiteral("volume")).toMap().value(QStringLiteral("level")).toDouble();
    } else if (type == QLatin1String("STOP")) {
        m_contentId.clear();
        m_playerState = QStringLiteral("IDLE");
        sendMediaStatus(socket, requestId, QStringLiteral("CANCELLED"));
        return;
    } else if (type != QLatin1String("GET_STATUS") && type != QLatin1String("EDIT_TRACKS_INFO")) {
        return;
    }
    sendMediaStatus(socket, requestId);
}

void FakeCastReceiver::endProgramme(const QString &idleReason)
{
    m_playerState = QStringLiteral("IDLE");
    // Request id 0 marks a status nobody asked for. The content id is cleared only after the loop,
    // so this last status still names the medium that ended.
    for (QSslSocket *s : m_clients)
        sendMediaStatus(s, 0, idleReason);
    m_contentId.clear();
}

void FakeCastReceiver::sendOversizedFrame()
{
    // The prefix announces 1,048,576 bytes but only 1024 follow, so a sender has to judge the
    // frame by its length alone.
    for (QSslSocket *s : m_clients)
        s->write(QByteArray::fromHex("00100000") + QByteArray(1024, 'x'));
}

void FakeCastReceiver::sendPing()
{
    // Goes out even when silent is set, but the PONG is then not counted, as handle() returns
    // first.
    for (QSslSocket *s : m_clients)
        send(s, QStringLiteral("receiver-0"), QStringLiteral("sender-0"), kHeartbeatNs, {{QStringLiteral("type"), QStringLiteral("PING")}});
}

void FakeCastReceiver::dropConnections()
{
    for (QSslSocket *s : m_clients)
        s->disconnectFromHost();
}

}  // namespace tavoro::fakes
