// The player screen's volume: the engine's level as it reports it, the level asked for, and
// muting back to the level before.
#pragma once

#include "framework/cells.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

namespace tavoro {

class PlaybackEngine;

class PlayerSoundViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by PlayerViewModel")
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)

public:
    explicit PlayerSoundViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    double volume() const { return m_volume; }
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void changeVolume(double delta);
    // Mutes, or goes back to the level before muting (100 when none was seen).
    Q_INVOKABLE void toggleMute();
    // The engine whose level is shown from now on; none keeps the last level.
    void follow(PlaybackEngine *engine);

Q_SIGNALS:
    void volumeChanged();

private:
    void show(double level);

    fw::ProviderContainer *m_container;
    double m_volume{100};
    double m_unmuteVolume{100};
    QMetaObject::Connection m_engineVolume;
};

} // namespace tavoro
