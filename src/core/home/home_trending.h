// Trending TMDB titles the provider carries, for the home hero and the trending rails: the match
// from disk when it answers, else a match of the canonical catalogue in memory (on a worker from
// 700 titles), the watchable part of it for the profile's languages, and the hero cache that is
// shown at once while the fresh match runs.
#pragma once

#include "core/discovery/trending_match.h"
#include "framework/cells.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tavoro {

namespace hometrending {
inline constexpr int inMemoryBelow = 700;
inline constexpr int heroCacheSize = 5;
} // namespace hometrending

// Entries whose catalogue title the languages can follow ("foreign" only is dropped).
QList<MatchedTrendingMovie> _filterWatchableTrendingMovies(const QList<MatchedTrendingMovie> &list, const QStringList &languages);
QList<MatchedTrendingShow> _filterWatchableTrendingShows(const QList<MatchedTrendingShow> &list, const QStringList &languages);

// "YYYY" from a TMDB date of at least four characters.
std::optional<QString> _trendingYearOf(const std::optional<QString> &date);

extern const fw::FutureProvider<QList<MatchedTrendingMovie>> _unfilteredMatchedTrendingMoviesProvider;
extern const fw::FutureProvider<QList<MatchedTrendingShow>> _unfilteredMatchedTrendingShowsProvider;
extern const fw::FutureProvider<QList<MatchedTrendingMovie>> matchedTrendingMoviesProvider;
extern const fw::FutureProvider<QList<MatchedTrendingShow>> matchedTrendingShowsProvider;
extern const fw::FutureProvider<QList<MatchedTrendingMovie>> cachedMatchedTrendingMoviesProvider;
extern const fw::FutureProvider<QList<MatchedTrendingShow>> cachedMatchedTrendingShowsProvider;

// Completes when both unfiltered lists are there; fails when either fails.
QCoro::Task<> awaitFreshMatchedTrending(fw::ProviderContainer &container);
// Asks TMDB again for a trending list whose last answer was a failure.
void retryFailedHomeTrending(fw::ProviderContainer &container);
void invalidateHomeTrendingDiskResultsForWidget(fw::ProviderContainer &container);

} // namespace tavoro
