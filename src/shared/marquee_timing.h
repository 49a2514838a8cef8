// The marquee's cycle: rest 700 ms at the start, slide the overflow at 42 px/s, rest 700 ms at
// the end, slide back. Pure arithmetic on a phase of the cycle (0 to 1).
#pragma once

#include <optional>

namespace tavoro {

namespace marquee {
inline constexpr double kSpeedPxPerSecond = 42.0;
inline constexpr double kRestMs = 700.0;
inline constexpr double kTravelExtra = 4.0;     // the text travels its overflow plus this
inline constexpr double kFitTolerance = 0.5;    // an overflow up to this still fits
inline constexpr double kMinRestWorthMutingMs = 100.0;
inline constexpr double kWakeEarlyMs = 50.0;
} // namespace marquee

struct MarqueeTiming {
    double distance{0};
    double travelMs{0};
    double totalMs{0};
    int periodMs{0};

    static MarqueeTiming forDistance(double distance);
    // How far the text is shifted left at this phase.
    double offsetAt(double phase) const;
    // Wall time left in the rest containing the phase; none inside a slide.
    std::optional<double> pauseRemaining(double phase) const;
};

// The distance a text of natural width travels in a window of the given width, or 0 when it fits.
double marqueeDistance(double textWidth, double availableWidth);

} // namespace tavoro
