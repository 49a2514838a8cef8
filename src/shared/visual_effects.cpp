#include "visual_effects.h"

#include "core/prefs/appearance_preferences.h"
#include "framework/clock.h"

#include <QJSEngine>

namespace tavoro {

VisualEffects::VisualEffects(QObject *parent) : QObject(parent) {}

VisualEffects *VisualEffects::instance()
{
    static VisualEffects *effects = new VisualEffects;
    return effects;
}

VisualEffects *VisualEffects::create(QQmlEngine *, QJSEngine *)
{
    VisualEffects *effects = instance();
    QJSEngine::setObjectOwnership(effects, QJSEngine::CppOwnership);
    return effects;
}

void VisualEffects::setPerformanceMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void VisualEffects::setReducedMotion(bool on)
{
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    Q_EMIT changed();
}

void VisualEffects::setCatalogColdWindow(bool open)
{
    if (open == m_coldWindow)
        return;
    m_coldWindow = open;
    Q_EMIT changed();
}

double VisualEffects::motionClockMs() const
{
    return double(fw::Clock::instance().monotonic().count());
}

void VisualEffects::followCells(fw::ProviderContainer &container)
{
    m_cells.emplace(container);
    auto applyMode = [this](PerformanceMode mode) {
        setPerformanceMode(mode == PerformanceMode::off          ? Off
                           : mode == PerformanceMode::animations ? Animations
                                                                 : AnimationsAndMemory);
    };
    applyMode(m_cells->readOr(performanceModeProvider, PerformanceMode::off));
    m_cells->bind(performanceModeProvider, applyMode);
    setCatalogColdWindow(!m_cells->readOr(visualEffectsEnabledProvider, true) && effectsEnabled());
    m_cells->bind(visualEffectsEnabledProvider, [this](bool on) { setCatalogColdWindow(!on && effectsEnabled()); });
}

} // namespace tavoro
