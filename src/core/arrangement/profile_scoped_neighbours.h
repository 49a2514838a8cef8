// Profile-dependent cells of the watch history, sports and home subsystems, as far
// as the profile switch needs them: cells it can invalidate. Their owners fill them in.
#pragma once

#include "core/history/favorites_notifier.h"
#include "framework/cells.h"

#include <QString>

namespace tavoro {

inline const auto watchHistoryProvider = fw::Provider<int>([](fw::Ref &) { return 0; }, {.name = "watchHistoryProvider"});
inline const auto sportsInterestsProvider = fw::Provider<QString>([](fw::Ref &) { return QString(); }, {.name = "sportsInterestsProvider"});
inline const auto homeHeroSessionBackdropPrecachedProvider =
    fw::Provider<bool>([](fw::Ref &) { return false; }, {.name = "homeHeroSessionBackdropPrecachedProvider"});

} // namespace tavoro
