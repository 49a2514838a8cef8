/*
 * Picks a first poster and builds the lookup key of a show, both by falling through ranked sources
 * until one holds a usable value.
 */
#include "library_artwork.h"

#include "core/models/display_labels.h"
#include "core/models/series.h"
#include "core/models/title_normalization.h"

namespace tavoro {

std::optional<QString> initialLibraryPoster(const std::optional<QString> &provided,
                                            const std::optional<QString> &cachedOfficial,
                                            const std::optional<QString> &providerArtwork)
{
    // Cleaned once because it is used at two ranks: a TMDB address wins outright, any other waits
    // until the cached official poster is ruled out.
    const std::optional<QString> handed = cleanArtworkUrl(provided);
    if (handed && isTmdbArtworkUrl(handed))
        return handed;
    if (const auto official = cleanArtworkUrl(cachedOfficial))
        return official;
    if (handed)
        return handed;
    return cleanArtworkUrl(providerArtwork);
}

SeriesArtworkKey seriesArtworkKey(const Series &series)
{
    const NormalizedTitle normalized = normalizeVodTitle(series.name);
    SeriesArtworkKey key;
    key.title = normalized.title.trimmed();
    if (key.title.isEmpty())
        key.title = series.name.trimmed();
    key.year = normalized.year;
    // With no year in the name, a stored " 2019 " gives "2019", while "0" falls through to the
    // release date, taken whole.
    if (!key.year && series.year) {
        const QString own = series.year->trimmed();
        if (!own.isEmpty() && own != u"0")
            key.year = own;
    }
    if (!key.year)
        key.year = series.releaseDate;
    key.tmdbId = series.tmdbId;
    return key;
}

} // namespace tavoro
