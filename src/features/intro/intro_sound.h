// The intro's short sound, played through a libmpv player of its own (no video output). It
// opens once when preloaded, on a thread of its own (opening libmpv takes a while the first
// frames should not wait for), plays once, and lets go of the player when playback has ended
// or 3 s after play() at the latest. Failures are silent: the intro looks the same without sound.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

struct mpv_handle;

namespace tavoro {

class IntroSound : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool opened READ opened NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kPlayLimit{3000};
    static constexpr const char *kAsset = ":/TavoroTV/Intro/assets/sounds/intro_signature.wav";

    explicit IntroSound(QObject *parent = nullptr);
    ~IntroSound() override;

    bool opened() const { return m_mpv != nullptr; }
    bool playing() const { return m_playing; }

    // Starts opening the player and the sound without playing; only the first call does anything.
    Q_INVOKABLE void preload();
    // Plays once the player is open (playing() is true from now on).
    Q_INVOKABLE void play();
    // Forgets the player and releases it; safe to call again.
    Q_INVOKABLE void dispose();

    // Reads libmpv's pending events (its wake-ups call it on this object's thread).
    void drainEvents();
    // What tells whether the machine has a sound output (soundOutputsOffered); tests replace it.
    static void setSoundOutputProbe(std::function<QString()> probe);

Q_SIGNALS:
    void stateChanged();
    void finished();

private:
    struct Opening;
    static QString soundFile();
    static mpv_handle *openPlayer(const QByteArray &audioOutput);
    void adoptOpened();

    mpv_handle *m_mpv{nullptr};
    std::shared_ptr<Opening> m_opening;
    bool m_preloaded{false};
    bool m_playing{false};
    bool m_released{false};
};

} // namespace tavoro
