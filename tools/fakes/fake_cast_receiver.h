// A Google Cast receiver on 127.0.0.1 over TLS with a self-signed certificate, speaking the Cast
// v2 framing and the connection, heartbeat, receiver and media namespaces as a Default Media
// Receiver does. It records every request and can reject media, go silent, end the programme or
// send an oversized frame.
#pragma once

#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class QSslServer;
class QSslSocket;

namespace tavoro::fakes {

struct FakeCastRequest {
    QString source;
    QString destination;
    QString nameSpace;
    QVariantMap payload;
    QString type() const { return payload.value(QStringLiteral("type")).toString(); }
};

class FakeCastReceiver : public QObject {
public:
    // port 0: any free port
    explicit FakeCastReceiver(quint16 port = 0);
    ~FakeCastReceiver() override;

    quint16 port() const;
    QList<FakeCastRequest> requests() const { return m_requests; }
    QStringList requestTypes() const;

    // LOADs whose contentId contains this text are answered with LOAD_FAILED.
    QString rejectContaining;
    // LAUNCH gets no answer.
    bool ignoreLaunch{false};
    // The Default Media Receiver runs already when a sender connects.
    bool appAlreadyRunning{false};
    double duration{5400};
    // The programme's clock runs while PLAYING, as on a real television (the demo's TV); tests
    // keep it still so positions are exact.
    bool clockRuns{false};
    // Keeps the connection open but answers nothing, heartbeats included: a television that hung.
    bool silent{false};

    // The programme ends: MEDIA_STATUS IDLE with this reason.
    void endProgramme(const QString &idleReason = QStringLiteral("FINISHED"));
    void sendOversizedFrame();
    void sendPing();
    void dropConnections();
    int pongs() const { return m_pongs; }
    double volume() const { return m_volume; }
    QString playerState() const { return m_playerState; }
    double currentTime() const { return m_currentTime; }

private:
    void onReadable(QSslSocket *socket);
    void handle(QSslSocket *socket, const FakeCastRequest &request);
    void send(QSslSocket *socket, const QString &source, const QString &destination, const QString &nameSpace,
              const QVariantMap &payload);
    void sendReceiverStatus(QSslSocket *socket, qint64 requestId);
    void sendMediaStatus(QSslSocket *socket, qint64 requestId, const QString &idleReason = {});
    // Folds the time played since the last change into the position.
    void settleClock();

    std::unique_ptr<QSslServer> m_server;
    QList<QSslSocket *> m_clients;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<FakeCastRequest> m_requests;
    bool m_appRunning{false};
    int m_appSession{0};
    QString m_contentId;
    QString m_playerState{QStringLiteral("IDLE")};
    double m_currentTime{0};
    double m_volume{1.0};
    int m_pongs{0};
    QElapsedTimer m_clock;
};

}  // namespace tavoro::fakes
