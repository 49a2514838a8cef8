/*
 * Keeps the time of the last stall to spot a quick repeat, and compares source ranks.
 */
#include "vod_stall_chain.h"

#include "core/catalog/catalog_variant_score.h"

#include <algorithm>

namespace tavoro {

bool VodStallChain::onStall()
{
    const fw::Millis now = m_clock->monotonic();
    const bool chained = m_lastStallAt && now - *m_lastStallAt <= fw::Millis(60000);
    // Stored whether chained or not, so stalls at 0, 50 and 100 s chain twice.
    m_lastStallAt = now;
    return chained;
}

bool offersLighterSource(qint64 currentRank, const QList<qint64> &candidateRanks)
{
    if (currentRank <= 0)
        return false;
    return std::any_of(candidateRanks.begin(), candidateRanks.end(), [currentRank](qint64 rank) {
        return rank >= 1 ? rank < currentRank : currentRank >= qualityrank::uhd4k;
    });
}

} // namespace tavoro
