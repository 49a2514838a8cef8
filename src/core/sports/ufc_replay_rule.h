// Which catch-up programme holds a past UFC card: its three-digit event number, both fighters of
// the main bout, or a Fight Night title for a Fight Night card; rebroadcasts, summaries, weigh-ins
// and other promotions' events are refused. A channel it judges carries the event, and a later
// programme of the evening may be the one to play.
#pragma once

#include "sports_replays.h"

#include <optional>

namespace tavoro {

class UfcReplayRule final : public SportsReplayRule {
public:
    SportsReplayVerdict judge(const SportsFixture &fixture, const CatchupProgramme &programme) const override;
    bool searchesLater() const override { return true; }
};

// The number of "ufc 301" in a padded text; none for two or four digits.
std::optional<int> ufcEventNumber(const QString &paddedText);

} // namespace tavoro
