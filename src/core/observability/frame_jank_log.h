// A summary of slow frames every 30 s (at most one "[FRAMES]" line per window, and only when a
// frame missed its budget), printed through the debug log so it reaches the in-app log.
#pragma once

#include "framework/clock.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace tavoro {

struct FrameTiming {
    std::chrono::microseconds build{0};
    std::chrono::microseconds raster{0};
};

class FrameJankLog {
public:
    static constexpr fw::Millis kWindow{30'000};
    using Printer = std::function<void(const QString &)>;

    explicit FrameJankLog(Printer print, fw::Clock *clock = nullptr);

    // Whole microseconds per frame; 60 Hz when the rate is not above zero.
    static qint64 frameBudgetMicros(double refreshRate);

    void addBatch(const QList<FrameTiming> &timings, double refreshRate);

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void resetWindow();

    Printer m_print;
    fw::Clock *m_clock;
    fw::Millis m_windowStart{0};
    int m_frames{0};
    int m_slowBuilds{0};
    int m_slowRasters{0};
    std::chrono::microseconds m_worstBuild{0};
    std::chrono::microseconds m_worstRaster{0};
};

} // namespace tavoro
