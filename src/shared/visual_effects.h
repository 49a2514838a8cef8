// Which costly effects views may draw, from the stored performance mode: every effect while the
// mode is off; no glow, particles, morphs or pulses in the lighter modes; and in the lightest
// mode no backdrop blur, no marquee motion and no resting card shadows either.
#pragma once

#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace tavoro {

class VisualEffects : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mode performanceMode READ performanceMode WRITE setPerformanceMode NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(bool catalogColdWindow READ catalogColdWindow WRITE setCatalogColdWindow NOTIFY changed)
    Q_PROPERTY(bool effectsEnabled READ effectsEnabled NOTIFY changed)
    Q_PROPERTY(bool visualEffectsEnabled READ visualEffectsEnabled NOTIFY changed)
    Q_PROPERTY(bool blurEnabled READ blurEnabled NOTIFY changed)
    Q_PROPERTY(bool particlesEnabled READ particlesEnabled NOTIFY changed)
    Q_PROPERTY(bool marqueeAnimated READ marqueeAnimated NOTIFY changed)
    Q_PROPERTY(bool cardShadows READ cardShadows NOTIFY changed)

public:
    // The stored modes, lightest last.
    enum Mode { Off, Animations, AnimationsAndMemory };
    Q_ENUM(Mode)

    static VisualEffects *instance();
    static VisualEffects *create(QQmlEngine *, QJSEngine *);

    Mode performanceMode() const { return m_mode; }
    void setPerformanceMode(Mode mode);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    bool catalogColdWindow() const { return m_coldWindow; }
    void setCatalogColdWindow(bool open);

    // The global effects flag: ambient glow, morphs, particles.
    bool effectsEnabled() const { return m_mode == Off; }
    // The flag less the first-catalogue cold window: pulses of loading bars.
    bool visualEffectsEnabled() const { return effectsEnabled() && !m_coldWindow; }
    bool blurEnabled() const { return m_mode != AnimationsAndMemory; }
    bool particlesEnabled() const { return effectsEnabled() && !m_reducedMotion; }
    bool marqueeAnimated() const { return m_mode != AnimationsAndMemory && !m_reducedMotion; }
    // The resting soft shadows of cards: dozens of blended rings in a scrolling grid.
    bool cardShadows() const { return m_mode != AnimationsAndMemory; }

    // Milliseconds on the monotonic clock, for animations that keep their own time: a wall-clock
    // correction neither freezes nor races them.
    Q_INVOKABLE double motionClockMs() const;

    // Follows the performance-mode and cold-window cells of the app's container from now on.
    void followCells(fw::ProviderContainer &container);

Q_SIGNALS:
    void changed();

private:
    explicit VisualEffects(QObject *parent = nullptr);

    Mode m_mode{Off};
    bool m_reducedMotion{false};
    bool m_coldWindow{false};
    std::optional<fw::QmlCellBridge> m_cells;
};

} // namespace tavoro
