// The stalling-source notice's rules: a second rebuffer within a minute of the last one, and
// whether another candidate is lighter than the source that keeps rebuffering.
#pragma once

#include "framework/clock.h"

#include <QList>

#include <optional>

namespace tavoro {

class VodStallChain {
public:
    explicit VodStallChain(fw::Clock &clock = fw::Clock::instance()) : m_clock(&clock) {}

    // True when the previous stall was at most 60 s ago.
    bool onStall();
    void reset() { m_lastStallAt.reset(); }

private:
    fw::Clock *m_clock;
    std::optional<fw::Millis> m_lastStallAt;
};

// A known lower rank, or an unknown one while the current source is 4K or more.
bool offersLighterSource(qint64 currentRank, const QList<qint64> &candidateRanks);

} // namespace tavoro
