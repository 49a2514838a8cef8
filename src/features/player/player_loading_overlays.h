// When the picture of the player is covered while it starts or rebuffers. A live channel shows a
// spinner only after 600 ms without a picture (fast channels never flash it) until a picture size
// arrives or the position moves forward twice in a row. A film, episode or replay is black until
// its first picture (at most 12 s), dimmed with a spinner while it rebuffers for more than
// 160 ms or is interrupted. Each publishes whether it shows, so the centre transport stands back
// (live) or carries the spinner itself (on demand).
#pragma once

#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

namespace tavoro {

namespace loadingoverlay {
using namespace std::chrono_literals;
inline constexpr fw::Millis liveGrace = 600ms;
inline constexpr fw::Millis bufferingDelay = 160ms;
inline constexpr fw::Millis startWindow = 12s;
} // namespace loadingoverlay

class LiveLoadingSpinner : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY engineChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit LiveLoadingSpinner(QObject *parent = nullptr);
    LiveLoadingSpinner(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~LiveLoadingSpinner() override;

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool shown() const { return !m_outputSeen && m_graceElapsed; }

Q_SIGNALS:
    void engineChanged();
    void shownChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void attach();
    void detach();
    void onPosition(qint64 ms);
    void markOutputSeen();
    void update(bool outputSeen, bool graceElapsed);

    fw::ProviderContainer *m_container{nullptr};
    QPointer<PlaybackEngine> m_engine;
    QString m_url;
    QList<QMetaObject::Connection> m_connections;
    fw::Timer m_grace;
    bool m_outputSeen{false};
    bool m_graceElapsed{false};
    qint64 m_lastPositionMs{-1};
    int m_advanceCount{0};
};

class VodBufferingOverlay : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool interruptionActive READ interruptionActive WRITE setInterruptionActive NOTIFY shownChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // opaque black until the first picture
    Q_PROPERTY(bool blackout READ blackout NOTIFY shownChanged)

public:
    explicit VodBufferingOverlay(QObject *parent = nullptr);
    VodBufferingOverlay(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~VodBufferingOverlay() override;

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    bool interruptionActive() const { return m_interruption; }
    void setInterruptionActive(bool active);
    bool blackout() const { return m_engine && m_starting && !m_hasVideo; }
    bool shown() const { return m_engine && (blackout() || m_bufferingShown || m_interruption); }

Q_SIGNALS:
    void engineChanged();
    void shownChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void attach();
    void onBuffering(bool buffering);
    void onPosition(qint64 ms);
    void changed();

    fw::ProviderContainer *m_container{nullptr};
    QPointer<PlaybackEngine> m_engine;
    QList<QMetaObject::Connection> m_connections;
    fw::Timer m_bufferingDelay;
    fw::Timer m_startWindow;
    bool m_interruption{false};
    bool m_bufferingShown{false};
    bool m_starting{true};
    bool m_hasVideo{false};
    qint64 m_lastPositionMs{-1};
    int m_advancingTicks{0};
    bool m_published{false};
};

} // namespace tavoro
