// What the enrichment cache already knows of a library title, without any network: the official
// record of a film or a show, the TMDB identity it stands for, and search results cut to one card
// per film or show (the best-scored source of each identity, at the place of its first).
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"

#include <QList>

#include <optional>

namespace tavoro {

class EnrichmentService;
struct EnrichedContent;
struct CatalogProfilePreferences;

// A film's own TMDB id counts only when the cached record for it fits the film's year; else the
// record cached for its title and year.
std::optional<EnrichedContent> cachedOfficialMovie(const EnrichmentService *service, const Movie &movie);
// A show's own TMDB id is trusted whatever its year.
std::optional<EnrichedContent> cachedOfficialSeries(const EnrichmentService *service, const Series &series);

// The cached official record's TMDB id when above 0, else the title's own id when at least 1.
std::optional<qint64> cachedMovieIdentity(const EnrichmentService *service, const Movie &movie);
std::optional<qint64> cachedSeriesIdentity(const EnrichmentService *service, const Series &series);

// Titles without an identity are all kept; of one identity the source the profile would prefer
// (variant score of its name and container) stays, a tie keeping the earlier.
QList<Movie> oneCardPerMovie(const QList<Movie> &movies, const EnrichmentService *service,
                             const CatalogProfilePreferences &prefs);
QList<Series> oneCardPerSeries(const QList<Series> &series, const EnrichmentService *service,
                               const CatalogProfilePreferences &prefs);

} // namespace tavoro
