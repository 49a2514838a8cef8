/*
 * Finds official metadata through the enrichment service's cached lookups and uses it to fold
 * catalogue entries of the same title into one card. An identity is the official TMDB id when
 * there is one, else the record's own. The card functions hand that identity and a variant score
 * to keepBestOfEachFilm.
 */
#include "library_official_cache.h"

#include "library_artwork.h"
#include "movie_detail_cells.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/same_film_lookup.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/tmdb/enrichment_service.h"

namespace tavoro {

std::optional<EnrichedContent> cachedOfficialMovie(const EnrichmentService *service, const Movie &movie)
{
    if (!service)
        return std::nullopt;
    const EnrichMovieKey key = movieArtworkKey(movie);
    // A hit by id counts only if it is accepted against the key's year; otherwise the search goes
    // on by title and year, so a rejected id does not end it.
    if (movie.tmdbId && *movie.tmdbId > 0)
        if (auto byId = service->cachedMovieByTmdbId(*movie.tmdbId, key.title);
            byId && EnrichmentService::acceptsProviderMovie(*byId, std::nullopt, key.year))
            return byId;
    return service->cachedMovie(key.title, std::nullopt, key.year);
}

std::optional<EnrichedContent> cachedOfficialSeries(const EnrichmentService *service, const Series &series)
{
    if (!service)
        return std::nullopt;
    const SeriesArtworkKey key = seriesArtworkKey(series);
    // A hit by id is returned without the further acceptance test that movies get; title and year
    // are tried only when the id finds nothing.
    if (key.tmdbId && *key.tmdbId > 0)
        if (auto byId = service->cachedSeriesByTmdbId(*key.tmdbId, key.title))
            return byId;
    return service->cachedSeries(key.title, key.year);
}

namespace {

// Official 603 with own 12 gives 603; official content without an id and own 0 gives nothing. With
// a null service the official part is empty, so the record's own positive id still decides.
std::optional<qint64> identityOf(const std::optional<EnrichedContent> &official, const std::optional<qint64> &own)
{
    if (official && official->tmdbId && *official->tmdbId > 0)
        return official->tmdbId;
    if (own && *own >= 1)
        return own;
    return std::nullopt;
}

} // namespace

std::optional<qint64> cachedMovieIdentity(const EnrichmentService *service, const Movie &movie)
{
    return identityOf(cachedOfficialMovie(service, movie), movie.tmdbId);
}

std::optional<qint64> cachedSeriesIdentity(const EnrichmentService *service, const Series &series)
{
    return identityOf(cachedOfficialSeries(service, series), series.tmdbId);
}

QList<Movie> oneCardPerMovie(const QList<Movie> &movies, const EnrichmentService *service,
                             const CatalogProfilePreferences &prefs)
{
    return keepBestOfEachFilm(
        movies, [service](const Movie &m) { return cachedMovieIdentity(service, m); },
        [&prefs](const Movie &m) {
            // Movies are scored on name and container extension together, series below on the name
            // alone.
            return catalogVariantScore(
                detectCatalogVariantSignals(m.name, CatalogSignalOptions::withExtension(m.containerExtension)), prefs);
        });
}

QList<Series> oneCardPerSeries(const QList<Series> &series, const EnrichmentService *service,
                               const CatalogProfilePreferences &prefs)
{
    return keepBestOfEachFilm(
        series, [service](const Series &s) { return cachedSeriesIdentity(service, s); },
        [&prefs](const Series &s) { return catalogVariantScore(detectCatalogVariantSignals(s.name), prefs); });
}

} // namespace tavoro
