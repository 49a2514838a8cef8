// Trending TMDB titles matched to the active profile's catalogue on disk, cached six hours under
// a signature of the catalogue file, languages and hidden categories. A disk cell's none means
// "match in memory instead"; while TMDB is out the last good rows are served.
#pragma once

#include "trending_disk_match.h"
#include "trending_match_cache.h"

#include "framework/cells.h"

namespace tavoro {

class LocalStorage;
class PlaylistCatalogCache;

extern const fw::FutureProvider<QList<TmdbMovie>> trendingMoviesProvider;
extern const fw::FutureProvider<QList<TmdbShow>> trendingShowsProvider;
extern const fw::FutureProvider<QHash<qint64, QStringList>> trendingMovieAltTitlesProvider;
extern const fw::FutureProvider<std::optional<QList<MatchedTrendingMovie>>> _matchedTrendingMoviesDiskProvider;
extern const fw::FutureProvider<std::optional<QList<MatchedTrendingShow>>> _matchedTrendingShowsDiskProvider;

// After a playlist refresh or a cache reset: both disk cells and both genre browse indexes.
void invalidateHomeTrendingDiskResults(fw::Ref &ref);
void invalidateHomeTrendingDiskResults(fw::ProviderContainer &container);

QString _trendingCatalogStamp(const QString &canonicalPath);

QCoro::Task<QList<MatchedTrendingMovie>> _readCachedMatchedTrendingMovies(std::shared_ptr<LocalStorage> storage,
                                                                          std::shared_ptr<PlaylistCatalogCache> cache,
                                                                          QString profileId);
QCoro::Task<QList<MatchedTrendingShow>> _readCachedMatchedTrendingShows(std::shared_ptr<LocalStorage> storage,
                                                                        std::shared_ptr<PlaylistCatalogCache> cache,
                                                                        QString profileId);

} // namespace tavoro
