// The sports guide as cells: one reads cache for the application, the guide of a request, the
// football guide input and the football matches confronted with the guide. Only Xtream playlists
// have an XMLTV guide: for an M3U playlist every read answers nothing.
#pragma once

#include "core/sports/sports_guide_filter.h"
#include "framework/cells.h"
#include "sports_guide_reads.h"

#include <QList>

#include <memory>

#include <optional>

namespace tavoro {

extern const fw::Provider<std::shared_ptr<SportsGuideReads>> sportsGuideReadsProvider;
extern const fw::FutureProviderFamily<std::optional<SportsGuide>, SportsGuideRequest> sportsGuideProvider;
// Football's fixtures, matches and rule.
extern const fw::FutureProvider<SportsGuideInput> sportsGuideInputProvider;
// The football matches after the guide: at once when the guide is known or within a second,
// otherwise as resolved, then again when the guide arrives.
extern const fw::FutureProvider<QList<SportsMatch>> sportsScreenMatchesProvider;

QCoro::Task<SportsGuideRequest> sportsGuideRequest(fw::Ref &ref, SportsGuideInput input);
QCoro::Task<QList<SportsMatch>> sortMatchesOnGuide(fw::Ref &ref, SportsGuideInput input);

// First step of every sports screen's retry: a partial or failed guide read is not handed back
// again, and every guide cell asks afresh.
void forgetSportsGuides(fw::ProviderContainer &container);
// The retry of the empty state: the guide's partial or failed reads are tried again too.
void retrySportsGuide(fw::ProviderContainer &container);

} // namespace tavoro

#include "core/sports/sports_replays.h"

namespace tavoro {

// Reads the catch-up archives of the channels that carried past and running matches and judges
// them (no rule: football and Formula 1). Channels whose archive cannot be read count as without
// programmes.
QCoro::Task<QHash<QString, SportsReplay>> settleSportsReplays(fw::Ref &ref, QList<SportsMatch> matches,
                                                              std::shared_ptr<const SportsReplayRule> rule = nullptr);
// Football: the matches, and the past matches too when the key is true.
extern const fw::FutureProviderFamily<QHash<QString, SportsReplay>, bool> sportsReplaysProvider;

} // namespace tavoro
