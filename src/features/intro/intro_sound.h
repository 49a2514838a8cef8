// The intro's short sound, played through a libmpv player of its own (no video output) in a
// process of its own, "tavoro-intro-sound": opened in the app, libmpv and the libraries under it
// would stay mapped until the first playback, some 40 MB. It opens once when preloaded (the
// process is started from a thread of its own), plays once, and lets go of the player when
// playback has ended or 3 s after play() at the latest. Failures are silent: the intro looks the
// same without sound.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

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

    bool opened() const { return m_control >= 0; }
    bool playing() const { return m_playing; }

    // Starts opening the player and the sound without playing; only the first call does anything.
    Q_INVOKABLE void preload();
    // Plays once the player is open (playing() is true from now on).
    Q_INVOKABLE void play();
    // Forgets the player and releases it; safe to call again.
    Q_INVOKABLE void dispose();

    // What tells whether the machine has a sound output (soundOutputsOffered); tests replace it.
    static void setSoundOutputProbe(std::function<QString()> probe);
    // The player program; by default "tavoro-intro-sound" beside the program, or in the App
    // library's folder as installed. An empty path restores that.
    static void setPlayerProgram(const QString &path);
    static QString playerProgram();

Q_SIGNALS:
    void stateChanged();
    void finished();

private:
    struct Opening;
    static QString soundFile();
    void adoptOpened();
    void playerEnded();
    void sendPlay();

    // the player's input: a line "play" starts the sound, closing it ends the player
    int m_control{-1};
    std::shared_ptr<Opening> m_opening;
    bool m_preloaded{false};
    bool m_playing{false};
    bool m_released{false};
};

} // namespace tavoro
