/*
 * Keeps the narrowest bars published since the last reset and emits barsChanged only when that
 * value changes; after dispose(), activation, resets and measurements are ignored.
 */
#include "mpv_black_bar_probe.h"

namespace tavoro {

void MpvBlackBarProbe::setActive(bool active)
{
    if (m_disposed || active == m_active)
        return;
    m_active = active;
}

void MpvBlackBarProbe::reset()
{
    if (m_disposed)
        return;
    // Counts every reset, even one that had no bars to drop.
    ++m_generation;
    if (m_bars) {
        m_bars.reset();
        Q_EMIT barsChanged();
    }
}

void MpvBlackBarProbe::dispose()
{
    m_disposed = true;
    m_active = false;
}

void MpvBlackBarProbe::publishMeasurement(const VideoBlackBars &bars)
{
    if (m_disposed)
        return;
    const VideoBlackBars next = m_bars ? m_bars->narrowest(bars) : bars;
    if (m_bars == next)
        return;
    m_bars = next;
    Q_EMIT barsChanged();
}

} // namespace tavoro
