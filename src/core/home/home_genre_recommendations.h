// The genre rows the home page shows: the stored or computed disk result when there is one, else
// the same computation over the canonical catalogues in memory (no popularity, no weekly turn);
// every non-empty result is also kept as the cached rows for the next first paint.
#pragma once

#include "home_genre_rows.h"

#include "framework/cells.h"

#include <QList>

namespace tavoro {

extern const fw::FutureProvider<_HomeGenreComputationResult> _homeGenreComputationProvider;
extern const fw::FutureProvider<QList<HomeGenreRecommendationRow>> homeGenreRecommendationRowsProvider;

} // namespace tavoro
