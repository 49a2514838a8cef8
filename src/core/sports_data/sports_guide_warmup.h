// Reading the sports guides of every sport the sports layout shows ahead of time, once the
// catalogue work is quiet, so that the sports screens find them ready. The live page's sports
// row keeps the cell alive while it is shown. Only Xtream playlists have an XMLTV guide.
#pragma once

#include "core/arrangement/section_layout.h"
#include "core/sports/sports_guide_filter.h"
#include "framework/cells.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// The guide input of one sports entry: football's, or the league's own (Formula 1, cricket, NBA,
// NHL, NFL, UFC, tennis). The input cell is watched, so new fixtures run the warm-up again.
QCoro::Task<std::optional<SportsGuideInput>> sportsEntryGuideInput(fw::Ref &ref, SportsEntry entry);

// No value of its own (true once done).
extern const fw::FutureProvider<bool> sportsGuideWarmupProvider;

} // namespace tavoro
