// The live screen's sports recommendations as cells: the viewer's discovery profile from the
// market and language, the sports entries shown, and the recommended matches (football here; the
// league modules add theirs).
#pragma once

#include "core/arrangement/section_layout.h"
#include "core/sports/sports_recommendations.h"
#include "framework/cells.h"

namespace tavoro {

extern const fw::Provider<SportsDiscoveryProfile> sportsDiscoveryProfileProvider;
extern const fw::Provider<QList<SportsEntry>> sportsEntriesShownProvider;
extern const fw::Provider<QList<SportsRecommendation>> sportsRecommendationsProvider;

} // namespace tavoro
