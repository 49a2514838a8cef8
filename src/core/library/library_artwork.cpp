#include "library_artwork.h"

#include "core/models/display_labels.h"

namespace tavoro {

std::optional<QString> initialLibraryPoster(const std::optional<QString> &provided,
                                            const std::optional<QString> &cachedOfficial,
                                            const std::optional<QString> &providerArtwork)
{
    const std::optional<QString> handed = cleanArtworkUrl(provided);
    if (handed && isTmdbArtworkUrl(handed))
        return handed;
    if (const auto official = cleanArtworkUrl(cachedOfficial))
        return official;
    if (handed)
        return handed;
    return cleanArtworkUrl(providerArtwork);
}

} // namespace tavoro
