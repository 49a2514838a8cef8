// One sender session with one Google Cast receiver over TLS: the virtual connections, the
// heartbeat, the launch of the Default Media Receiver, loading media down a ladder of attempts,
// playback control and the status watch that notices when the cast ends. One session per cast.
#pragma once

#include "cast_load_attempts.h"
#include "cast_message_codec.h"
#include "cast_session_port.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QSslSocket;

namespace tavoro::relay {
class CastAudioTranscodeStream;
struct CastAudioTranscodeOptions;
}

namespace tavoro::cast {

namespace castids {
inline constexpr char kSender[] = "sender-0";
inline constexpr char kReceiver[] = "receiver-0";
inline constexpr char kMediaReceiverApp[] = "CC1AD845";
inline constexpr char kConnection[] = "urn:x-cast:com.google.cast.tp.connection";
inline constexpr char kHeartbeat[] = "urn:x-cast:com.google.cast.tp.heartbeat";
inline constexpr char kReceiverNs[] = "urn:x-cast:com.google.cast.receiver";
inline constexpr char kMedia[] = "urn:x-cast:com.google.cast.media";
inline constexpr quint16 kDefaultPort = 8009;
}  // namespace castids

struct CastSessionTimings {
    Millis connect{5000};
    Millis heartbeat{5000};
    Millis statusBeforeLaunch{900};
    Millis afterStoppingOldApp{450};
    Millis launch{10000};
    Millis mediaReady{5000};
    Millis loadResult{15000};
    Millis flush{2000};
};

// Heartbeats in a row with nothing at all from the receiver before the connection counts as lost.
inline constexpr int kSilentHeartbeats = 6;

// Completes once with the value of the first message its match accepts.
class CastMessageWaiter : public QObject {
    Q_OBJECT
public:
    std::function<std::optional<QVariant>(const CastMessage &)> match;
    std::optional<QVariant> result;
Q_SIGNALS:
    void done();
};

class CastSession : public QObject, public CastSessionPort {
    Q_OBJECT
public:
    using TranscodeStarter =
        std::function<std::unique_ptr<relay::CastAudioTranscodeStream>(relay::CastAudioTranscodeOptions)>;

    explicit CastSession(CastSessionTimings timings = {}, QObject *parent = nullptr);
    ~CastSession() override;

    // Starts the local audio transcode; tests without FFmpeg hand in one that throws.
    TranscodeStarter startTranscode;

    QCoro::Task<> connect(CastDevice device) override;
    QCoro::Task<> loadMedia(CastMediaRequest request) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> seek(Millis position) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<> requestStatus() override;
    std::optional<CastPlaybackStatus> playbackStatus() const override;
    bool hasLoadedMedia() const override { return m_mediaLoaded; }
    bool holdsDevice() const override { return m_device.has_value(); }
    QStringList log() const override { return m_log; }

    void setPaused(bool paused);
    std::optional<qint64> mediaSessionId() const { return m_mediaSessionId; }

Q_SIGNALS:
    void messageReceived(const tavoro::cast::CastMessage &message);

private:
    struct ReceiverApp {
        QString transportId;
        std::optional<QString> sessionId;
    };
    struct ReceiverPlayback {
        Millis position{0};
        std::optional<Millis> duration;
        QString playerState;
        qint64 capturedAtMs{0};
    };

    void onData();
    void handleMessage(const CastMessage &m);
    void sendJson(const QString &destination, const char *nameSpace, const QVariantMap &payload);
    void sendConnect(const QString &destination);
    qint64 nextRequestId() { return ++m_lastRequestId; }
    void logLine(const QString &text);
    void startHeartbeat();
    // The connection is gone or dead: the socket and the device are let go, the cast ends.
    void loseConnection(std::optional<QString> error);
    QCoro::Task<> flushSocket();
    std::unique_ptr<CastMessageWaiter> startWait(std::function<std::optional<QVariant>(const CastMessage &)> match);
    QCoro::Task<std::optional<QVariant>> waitResult(CastMessageWaiter &waiter, Millis timeout);
    std::unique_ptr<CastMessageWaiter> waitForReceiverApp();
    QCoro::Task<std::optional<ReceiverApp>> forceLaunchReceiver();
    QCoro::Task<QList<CastLoadAttempt>> buildAttempts(CastMediaRequest request);
    // FFmpeg may take many seconds to produce its first segment: the start runs on a worker
    // thread. Null with `failure` set when it threw; null without it when this session went away.
    struct TranscodeStart;
    QCoro::Task<TranscodeStart> startTranscodeAway(relay::CastAudioTranscodeOptions options);
    QCoro::Task<QString> loadAttempt(const CastLoadAttempt &attempt, Millis start);
    void startPlayback();
    void captureMediaStatus(const QVariantMap &entry);
    void capturePlayback(const QVariantMap &entry);
    void startStatusWatch();
    void stopStatusWatch();
    void endCast(std::optional<QString> error);
    void stopTranscode();
    QCoro::Task<> reloadTranscodeAt(Millis target);

    CastSessionTimings m_timings;
    QSslSocket *m_socket{nullptr};
    std::optional<CastDevice> m_device;
    CastFrameReader m_reader;
    bool m_mediaLoaded{false};
    bool m_reloading{false};
    QString m_sourceUrl;
    QString m_title;
    QString m_posterUrl;
    std::optional<QString> m_transportId;
    std::optional<QString> m_receiverSessionId;
    std::optional<qint64> m_mediaSessionId;
    std::optional<qint64> m_audioTrackId;
    std::optional<CastLoadAttempt> m_currentAttempt;
    Millis m_positionOffset{0};
    std::optional<ReceiverPlayback> m_receiverPlayback;
    qint64 m_lastRequestId{0};
    QMetaObject::Connection m_statusWatch;
    std::unique_ptr<QObject> m_heartbeat;
    int m_silentHeartbeats{0};
    std::unique_ptr<relay::CastAudioTranscodeStream> m_transcode;
    QStringList m_log;
};

}  // namespace tavoro::cast
