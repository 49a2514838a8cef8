// The intro's timeline: 3050 ms of intro time, played to the hold point at 2200 ms, held there
// (a 2600 ms glint loop) until the app is ready, then flown through to the end. Every hold has
// an upper limit, so a start-up that never becomes ready cannot keep the user out. Driven by
// the injectable clock; the view only draws from t.
#pragma once

#include "framework/clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

namespace introtime {
inline constexpr double kTotalMs = 3050;
inline constexpr double kHoldMs = 2200;
inline constexpr double kSoundMs = 1250;
inline constexpr double kIdleLoopMs = 2600;
inline constexpr fw::Millis kSceneLimit{2000};
// The longest the intro waits at the hold point for the app.
inline constexpr fw::Millis kHoldLimit{8000};
inline constexpr fw::Millis kFrame{16};
} // namespace introtime

// (t - start) / (end - start) clamped to 0..1.
double introProgress(double t, double start, double end);
// Ease-out cubic.
double introEaseOut(double p);

class IntroTimeline : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY stateChanged)
    Q_PROPERTY(double t READ t NOTIFY tick)
    Q_PROPERTY(double idle READ idle NOTIFY tick)
    Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY stateChanged)

public:
    enum class Phase { Idle, Loading, Playing, Holding, Flying, Finished };
    Q_ENUM(Phase)

    explicit IntroTimeline(QObject *parent = nullptr);
    IntroTimeline(fw::Clock &clock, QObject *parent = nullptr);
    ~IntroTimeline() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool ready() const { return m_ready; }
    void setReady(bool ready);
    double t() const { return m_t; }
    double idle() const { return m_idle; }
    Phase phase() const { return m_phase; }
    bool finished() const { return m_phase == Phase::Finished; }

    // First start: skipped (finished at once) when disabled, else loading for at most 2 s.
    Q_INVOKABLE void start();
    // Its first frame is on screen: the clock runs from here.
    Q_INVOKABLE void sceneLoaded();
    Q_INVOKABLE void sceneFailed();
    // The glint's sweep curve (cubic ease-in-out), for the view.
    Q_INVOKABLE double easeInOut(double p) const;
    // The fly-through's opening curve (cubic ease-in).
    Q_INVOKABLE double easeIn(double p) const;

Q_SIGNALS:
    void tick();
    void stateChanged();
    // Intro time reached 1250 ms: the sound starts (once).
    void soundCue();
    void introFinished();

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void setPhase(Phase phase);
    void schedule();
    void advance();
    void flyIn();
    void finish();

    fw::Clock *m_clock{nullptr};
    fw::Timer m_frames;
    fw::Timer m_limit;
    bool m_enabled{true};
    bool m_ready{false};
    bool m_soundCued{false};
    Phase m_phase{Phase::Idle};
    double m_t{0};
    double m_idle{0};
    fw::Millis m_phaseStart{0};
    double m_phaseStartT{0};
};

} // namespace tavoro
