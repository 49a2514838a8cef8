#pragma once

// The provider's flat movie list as one group per film: every entry of the film as a variant,
// best first, and a representative with the best artwork. Pure; runs on catalogue workers.

#include "core/models/catalog_profile_preferences.h"
#include "catalog_variant_score.h"
#include "core/models/movie.h"
#include "movie_identity.h"
#include "core/models/text_utils.h"

#include <QList>

#include <optional>
#include <span>
#include <vector>

namespace tavoro {

// The groups as one list of films in group order: group d holds films[starts[d]] up to
// films[starts[d + 1]], best first, and its first film is already the group's representative.
// The films behind the first hold what canonicalMovieGroups' variants hold; the first differs
// from its variant only in what the representative takes from the others (artwork, year, TMDB
// id), never in its id, name, category or container. No list per group and no second copy of a
// group's film: what a build of a large catalogue needs.
struct MovieGroupRows {
    QList<Movie> films;
    std::vector<qsizetype> starts{0};

    qsizetype count() const { return qsizetype(starts.size()) - 1; }
    Movie &representative(qsizetype d) { return films[starts[size_t(d)]]; }
    const Movie &representative(qsizetype d) const { return films[starts[size_t(d)]]; }
    std::span<const Movie> members(qsizetype d) const
    {
        return {films.constData() + starts[size_t(d)], size_t(starts[size_t(d) + 1] - starts[size_t(d)])};
    }
};

// Groups in the order in which each film first occurs in the input.
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(const QList<Movie> &movies,
                                                         const CatalogProfilePreferences &prefs);
// The same groups, moving the films into them rather than copying them.
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(QList<Movie> &&movies, const CatalogProfilePreferences &prefs);
QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs);
// The same groups as rows, moving the films into them.
MovieGroupRows canonicalMovieGroupRows(QList<Movie> &&movies, const CatalogProfilePreferences &prefs);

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
