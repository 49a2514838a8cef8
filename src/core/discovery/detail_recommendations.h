// What TMDB recommends for a detail page's title, limited to titles the catalogue holds: the
// title's TMDB id (from its enrichment, else a search), TMDB's recommendations and similar
// titles with a 30-day cache, their catalogue matches, and a matcher of any TMDB list onto a
// list of catalogue titles on a worker (used by the because-you-watched rows).
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/tmdb_title.h"
#include "core/tmdb/enrichment_cells.h"

#include "framework/cells.h"

#include <chrono>

namespace tavoro {

struct MatchedRecommendedMovie {
    TmdbMovie tmdb;
    Movie iptv;
    bool operator==(const MatchedRecommendedMovie &) const = default;
};

struct MatchedRecommendedShow {
    TmdbShow tmdb;
    Series iptv;
    bool operator==(const MatchedRecommendedShow &) const = default;
};

namespace recommendations {
// A title TMDB does not know is asked about again after this long; failures after a minute.
inline constexpr std::chrono::hours notFoundLifetime{6};
} // namespace recommendations

extern const fw::FutureProviderFamily<std::optional<qint64>, EnrichMovieKey> resolvedMovieTmdbIdProvider;
extern const fw::FutureProviderFamily<std::optional<qint64>, QString> resolvedSeriesTmdbIdProvider;
extern const fw::FutureProviderFamily<QList<TmdbMovie>, qint64> rawMovieRecommendationsProvider;
extern const fw::FutureProviderFamily<QList<TmdbShow>, qint64> rawShowRecommendationsProvider;
extern const fw::FutureProviderFamily<QList<MatchedRecommendedMovie>, qint64> matchedMovieRecommendationsProvider;
extern const fw::FutureProviderFamily<QList<MatchedRecommendedShow>, qint64> matchedShowRecommendationsProvider;

QList<TmdbMovie> mergeTmdbMoviesDedupe(const QList<TmdbMovie> &first, const QList<TmdbMovie> &second);
QList<TmdbShow> mergeTmdbShowsDedupe(const QList<TmdbShow> &first, const QList<TmdbShow> &second);

// Cache form of a raw recommendation (TMDB's own field names and image paths).
QVariantMap tmdbMovieRecItem(const TmdbMovie &movie);
QVariantMap tmdbShowRecItem(const TmdbShow &show);

// Every TMDB title that reaches a catalogue title, in TMDB order (two may reach the same one).
QCoro::Task<QList<MatchedRecommendedMovie>> matchTmdbMoviesToCatalogAsync(QList<TmdbMovie> tmdb, QList<Movie> catalogue);
QCoro::Task<QList<MatchedRecommendedShow>> matchTmdbShowsToCatalogAsync(QList<TmdbShow> tmdb, QList<Series> catalogue);

} // namespace tavoro
