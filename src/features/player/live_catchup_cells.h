// The catch-up index of the active profile's raw channel list, kept for the container's life;
// empty while every provider entry is shown as a channel of its own.
#pragma once

#include "core/catchup/live_catchup_index.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

namespace tavoro {

QCoro::Task<LiveCatchupIndex> buildLiveCatchupIndex(fw::Ref &ref);

inline const auto liveCatchupIndexProvider =
    fw::FutureProvider<LiveCatchupIndex>(&buildLiveCatchupIndex, {.name = "liveCatchupIndexProvider"});

} // namespace tavoro
