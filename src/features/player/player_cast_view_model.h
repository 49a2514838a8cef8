// The player's side of casting: the cast button (cast or stop), the casting layer's device name,
// the start position handed to the picker, and the hold that keeps the local engine paused
// while a television plays the stream.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class PlaybackEngine;

class PlayerCastViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool casting READ casting NOTIFY stateChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool castPlaying READ castPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool stopMode READ stopMode NOTIFY stateChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY stateChanged)
    // the television's position and length while casting (the scrub bar shows them)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY stateChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY stateChanged)

public:
    explicit PlayerCastViewModel(QObject *parent = nullptr);
    explicit PlayerCastViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlayerCastViewModel() override;

    bool casting() const;
    bool connecting() const;
    bool castPlaying() const;
    bool stopMode() const;
    QString deviceName() const;
    qint64 positionMs() const;
    qint64 durationMs() const;

    // The picker's properties for the playing item; empty without one. Live streams start at
    // the live edge, films and episodes where the local engine is.
    Q_INVOKABLE QVariantMap pickerArguments() const;
    Q_INVOKABLE void stopCasting();
    // The playing stream handed to another installed player, through the picker.
    Q_INVOKABLE void openInExternalPlayer();
    // While casting, the screen's transport drives the television.
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekToMs(qint64 positionMs);
    Q_INVOKABLE void skipForward();
    Q_INVOKABLE void skipBackward();
    // Sends the playing item to another device of the account, from a few seconds before the
    // current position; origin is the button in window coordinates. Pauses local playback
    // when the backend took it.
    Q_INVOKABLE void sendToTv(const QRectF &origin, const QString &liveLocation = {});

Q_SIGNALS:
    void stateChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void holdDuringCast(bool castingNow);
    void reportCastChange(bool startedCasting, const std::optional<QString> &previousError);

    fw::ProviderContainer *m_container{nullptr};
    fw::Subscription m_castSubscription;
    fw::Subscription m_playerSubscription;
    QPointer<PlaybackEngine> m_heldEngine;
    QMetaObject::Connection m_playingWatch;
};

} // namespace tavoro
