#pragma once

// The provider's flat movie list as one group per film: every entry of the film as a variant,
// best first, and a representative with the best artwork. Pure; runs on catalogue workers.

#include "core/models/catalog_profile_preferences.h"
#include "catalog_group_rows.h"
#include "catalog_variant_score.h"
#include "core/models/movie.h"
#include "movie_identity.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QList>

#include <optional>
#include <span>
#include <vector>

namespace tavoro {

// The groups as rows of one list of films (see CatalogGroupRows).
using MovieGroupRows = CatalogGroupRows<Movie>;

// Groups in the order in which each film first occurs in the input.
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(const QList<Movie> &movies,
                                                         const CatalogProfilePreferences &prefs);
// The same groups, moving the films into them rather than copying them.
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(QList<Movie> &&movies, const CatalogProfilePreferences &prefs);
QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs);
// The same groups as rows, moving the films into them. representativeTitles, when given,
// receives normalizeVodTitle of each group's representative's name (its tags left out), which
// the grouping worked out anyway.
MovieGroupRows canonicalMovieGroupRows(QList<Movie> &&movies, const CatalogProfilePreferences &prefs,
                                       std::vector<NormalizedTitleText> *representativeTitles = nullptr);

namespace moviegrouping {

// canonicalMovieGroups without sharing a large list's text work with a second thread (the
// reference the shared work is checked against).
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroupsOnOneThread(const QList<Movie> &movies,
                                                                    const CatalogProfilePreferences &prefs);

Movie movieWithBestArtwork(const Movie &first, std::span<const Movie> variants, const std::optional<QString> &knownYear);
inline Movie movieWithBestArtwork(const Movie &first, const QList<Movie> &variants,
                                  const std::optional<QString> &knownYear)
{
    return movieWithBestArtwork(first, std::span<const Movie>(variants.constData(), size_t(variants.size())), knownYear);
}

// Absent for a missing or blank text.
bool isBlankText(const std::optional<QString> &text);
// The first variant value that is neither blank nor "null", trimmed.
template<typename Variants, typename Get>
std::optional<QString> firstUsableText(const Variants &variants, Get get)
{
    for (const auto &v : variants) {
        const std::optional<QString> &text = get(v);
        if (!text)
            continue;
        const QString t = textutil::trimmedString(*text);
        if (!t.isEmpty() && t.compare(u"null", Qt::CaseInsensitive) != 0)
            return t;
    }
    return std::nullopt;
}

}  // namespace moviegrouping

}  // namespace tavoro
