/*
 * Splits a marquee's cycle into rest, slide out, rest and slide back; forDistance works out the
 * durations that offsetAt and pauseRemaining map a phase onto.
 */
#include "marquee_timing.h"

#include <cmath>

namespace tavoro {

MarqueeTiming MarqueeTiming::forDistance(double distance)
{
    MarqueeTiming t;
    t.distance = distance;
    // For 84 px the travel is 2000 ms, so the total is 2 * 2000 + 2 * 700 = 5400 ms.
    t.travelMs = distance / marquee::kSpeedPxPerSecond * 1000.0;
    t.totalMs = 2 * t.travelMs + 2 * marquee::kRestMs;
    t.periodMs = int(std::lround(t.totalMs));
    return t;
}

double MarqueeTiming::offsetAt(double phase) const
{
    // With no travel time, phase 1 would reach the last line as 0 / 0.
    if (travelMs <= 0)
        return 0;
    const double x = phase * totalMs;
    const double rest = marquee::kRestMs;
    if (x < rest)
        return 0;
    if (x < rest + travelMs)
        return distance * (x - rest) / travelMs;
    if (x < 2 * rest + travelMs)
        return distance;
    return distance * (1 - (x - 2 * rest - travelMs) / travelMs);
}

std::optional<double> MarqueeTiming::pauseRemaining(double phase) const
{
    if (totalMs <= 0)
        return std::nullopt;
    const double x = phase * totalMs;
    const double rest = marquee::kRestMs;
    double end = -1;
    if (x < rest)
        end = rest;
    else if (x >= rest + travelMs && x < 2 * rest + travelMs)
        end = 2 * rest + travelMs;
    if (end < 0)
        return std::nullopt;
    return periodMs * (end - x) / totalMs;
}

double marqueeDistance(double textWidth, double availableWidth)
{
    if (!std::isfinite(availableWidth))
        return 0;
    const double overflow = textWidth - availableWidth;
    // A 110 px text in 100 px travels 14; one of 100.4 px stays put.
    return overflow > marquee::kFitTolerance ? overflow + marquee::kTravelExtra : 0;
}

} // namespace tavoro
