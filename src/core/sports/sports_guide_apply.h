// Confronting matches with the sports guide: channels whose guide names a match become guide
// feeds in front, channels it places elsewhere move back or drop out, and the match records
// whether the guide confirmed it.
#pragma once

#include "sports_guide_filter.h"
#include "sports_guide_rule.h"
#include "sports_match.h"

#include <QDateTime>
#include <QList>

namespace tavoro {

inline constexpr int kMaxSportsGuideFeeds = 20;

// The matches after a non-empty guide, by kick-off; matches whose fixture is not listed are left
// out, a match the guide finds nothing for stays as it came.
QList<SportsMatch> applySportsGuide(const QList<StreamItem> &streams, const QList<SportsFixture> &fixtures, const SportsGuide &guide,
                                    const QList<SportsMatch> &matches, const QDateTime &now, const SportsGuideRule &rule);
// The same with the channels grouped by guide id before (once per catalogue list).
QList<SportsMatch> applySportsGuide(const SportsChannelsByGuide &byGuide, const QList<SportsFixture> &fixtures, const SportsGuide &guide,
                                    const QList<SportsMatch> &matches, const QDateTime &now, const SportsGuideRule &rule);

} // namespace tavoro
