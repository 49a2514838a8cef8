/*
 * Chooses the picture URL for the palette and holds on to it. resolve() builds a candidate with
 * detailPaletteArtUrl() and stores it only if shouldTake() agrees; m_url and m_fromBackdrop change
 * together, since the next decision reads both.
 */
#include "detail_ambient_source.h"

#include "movie_detail_copy.h"

#include "core/models/display_labels.h"

namespace tavoro {

QString detailPaletteArtUrl(const std::optional<QString> &backdrop, const std::optional<QString> &poster, bool fromBackdrop)
{
    const std::optional<QString> first = httpArtUrl(fromBackdrop ? backdrop : poster);
    const std::optional<QString> chosen = first ? first : httpArtUrl(fromBackdrop ? poster : backdrop);
    return chosen ? tmdbImagePaletteUrl(*chosen) : QString();
}

bool DetailAmbientSource::shouldTake(const QString &candidate, bool fromBackdrop) const
{
    if (m_url.isEmpty())
        return true;
    if (fromBackdrop && !m_fromBackdrop)
        return true;
    if (isTmdbArtworkUrl(m_url))
        return false;
    return isTmdbArtworkUrl(candidate);
}

QString DetailAmbientSource::resolve(const std::optional<QString> &backdrop, const std::optional<QString> &poster,
                                     bool tintsFromBackdrop)
{
    // A backdrop that is not a web URL does not count, so the poster used instead is stored as a
    // poster and a real backdrop can still replace it later.
    const bool fromBackdrop = tintsFromBackdrop && httpArtUrl(backdrop).has_value();
    const QString candidate = detailPaletteArtUrl(backdrop, poster, fromBackdrop);
    if (!candidate.isEmpty() && shouldTake(candidate, fromBackdrop)) {
        m_url = candidate;
        m_fromBackdrop = fromBackdrop;
    }
    return m_url.isEmpty() ? candidate : m_url;
}

} // namespace tavoro
