// Which poster a library title shows first, without waiting: a TMDB poster handed in by the
// caller, then the cached official poster, then any other poster handed in, then the provider's
// own artwork. Every address is cleaned (http or https only, blank and "null" count as absent).
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

std::optional<QString> initialLibraryPoster(const std::optional<QString> &provided,
                                            const std::optional<QString> &cachedOfficial,
                                            const std::optional<QString> &providerArtwork);

} // namespace tavoro
