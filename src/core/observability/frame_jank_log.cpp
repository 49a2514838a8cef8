/*
 * Adds up frame timings over a window and prints one summary when the window has run out and a
 * frame was slow. Time is checked only when a batch arrives, so a window can last longer than
 * kWindow, and the printed seconds are the real elapsed time.
 */
#include "frame_jank_log.h"

#include <cmath>

namespace tavoro {

FrameJankLog::FrameJankLog(Printer print, fw::Clock *clock) : m_print(std::move(print)), m_clock(clock)
{
    resetWindow();
}

qint64 FrameJankLog::frameBudgetMicros(double refreshRate)
{
    const double rate = refreshRate > 0 ? refreshRate : 60.0;
    // 60 Hz gives 16667 and 120 Hz gives 8333.
    return qint64(std::llround(1'000'000.0 / rate));
}

void FrameJankLog::addBatch(const QList<FrameTiming> &timings, double refreshRate)
{
    const auto budget = std::chrono::microseconds(frameBudgetMicros(refreshRate));
    for (const FrameTiming &t : timings) {
        ++m_frames;
        if (t.build > budget)
            ++m_slowBuilds;
        if (t.raster > budget)
            ++m_slowRasters;
        m_worstBuild = std::max(m_worstBuild, t.build);
        m_worstRaster = std::max(m_worstRaster, t.raster);
    }
    const fw::Millis elapsed = clock().monotonic() - m_windowStart;
    if (elapsed < kWindow)
        return;
    if (m_slowBuilds > 0 || m_slowRasters > 0) {
        // Worst times are cut to whole milliseconds, so 16900 µs prints as 16, while the budget
        // keeps its fraction, as in 16.667.
        m_print(QStringLiteral("[FRAMES] %1s: %2 frames, slow build=%3 raster=%4, worst build=%5ms raster=%6ms (budget %7ms)")
                    .arg(elapsed.count() / 1000)
                    .arg(m_frames)
                    .arg(m_slowBuilds)
                    .arg(m_slowRasters)
                    .arg(m_worstBuild.count() / 1000)
                    .arg(m_worstRaster.count() / 1000)
                    .arg(QString::number(double(budget.count()) / 1000.0, 'g', 10)));
    }
    // Also runs after a window without slow frames, so its counts do not leak into the next one.
    resetWindow();
}

void FrameJankLog::resetWindow()
{
    m_windowStart = clock().monotonic();
    m_frames = m_slowBuilds = m_slowRasters = 0;
    m_worstBuild = m_worstRaster = std::chrono::microseconds(0);
}

} // namespace tavoro
