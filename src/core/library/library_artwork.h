// Which poster a library title shows first, without waiting: a TMDB poster handed in by the
// caller, then the cached official poster, then any other poster handed in, then the provider's
// own artwork. Every address is cleaned (http or https only, blank and "null" count as absent).
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

struct Series;

std::optional<QString> initialLibraryPoster(const std::optional<QString> &provided,
                                            const std::optional<QString> &cachedOfficial,
                                            const std::optional<QString> &providerArtwork);

// What a show's official artwork is looked up by: the clean title of its name (else the trimmed
// name), the year of its name, else its own year unless blank or "0", else its release date text;
// and its TMDB id as stored.
struct SeriesArtworkKey {
    QString title;
    std::optional<QString> year;
    std::optional<qint64> tmdbId;
    bool operator==(const SeriesArtworkKey &) const = default;
};
SeriesArtworkKey seriesArtworkKey(const Series &series);

} // namespace tavoro
