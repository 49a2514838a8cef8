// The sports guide as cells: one reads cache for the application, the guide of a request, the
// football guide input, the football matches confronted with the guide, and the warm-up that
// reads the guide ahead of time once the catalogue work is quiet. Only Xtream playlists have an
// XMLTV guide: for an M3U playlist every read answers nothing.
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
// No value of its own (true once done).
extern const fw::FutureProvider<bool> sportsGuideWarmupProvider;

QCoro::Task<SportsGuideRequest> sportsGuideRequest(fw::Ref &ref, SportsGuideInput input);
QCoro::Task<QList<SportsMatch>> sortMatchesOnGuide(fw::Ref &ref, SportsGuideInput input);

// The retry of the empty state: the guide's partial or failed reads are tried again too.
void retrySportsGuide(fw::ProviderContainer &container);

} // namespace tavoro
