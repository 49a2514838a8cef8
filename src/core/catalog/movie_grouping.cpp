#include "movie_grouping.h"

#include "catalog_added_date.h"
#include "text_utils.h"

#include <QHash>

namespace tavoro {

namespace moviegrouping {

bool isBlankText(const std::optional<QString> &text)
{
    return !text || textutil::trimmed(*text).isEmpty();
}

bool movieAddedContradictsGroupYear(const Draft &draft, const Movie &movie, const MovieIdentity &identity)
{
    std::optional<QString> refYear;
    std::optional<QString> refAdded;
    if (identity.year) {
        refYear = identity.year;
        refAdded = movie.added;
    } else {
        for (size_t i = 0; i < draft.identities.size(); ++i) {
            if (draft.identities[i].year) {
                refYear = draft.identities[i].year;
                refAdded = draft.members[i]->added;
                break;
            }
        }
    }
    if (!refYear)
        return false;
    if (catalogAddedPredatesYear(refAdded, refYear))
        return false;
    if (!identity.year && catalogAddedPredatesYear(movie.added, refYear))
        return true;
    for (size_t i = 0; i < draft.identities.size(); ++i) {
        if (!draft.identities[i].year && catalogAddedPredatesYear(draft.members[i]->added, refYear))
            return true;
    }
    return false;
}

std::optional<QString> draftKnownYear(const Draft &draft, qint64 streamId)
{
    for (size_t i = 0; i < draft.members.size(); ++i) {
        if (draft.members[i]->streamId != streamId)
            continue;
        const QString &key = draft.identities[i].key;
        if (key.isEmpty())
            return std::nullopt;
        for (const MovieIdentity &member : draft.identities) {
            if (member.year && member.key == key)
                return member.year;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

Movie movieWithBestArtwork(const Movie &first, const QList<Movie> &variants, const std::optional<QString> &knownYear)
{
    MovieChanges changes;
    changes.streamIcon = isBlankText(first.streamIcon)
                             ? firstUsableText(variants, [](const Movie &m) -> const auto & { return m.streamIcon; })
                             : first.streamIcon;
    changes.backdrop = isBlankText(first.backdrop)
                           ? firstUsableText(variants, [](const Movie &m) -> const auto & { return m.backdrop; })
                           : first.backdrop;
    changes.year = isBlankText(first.year) ? knownYear : first.year;
    if (first.tmdbId && *first.tmdbId >= 1) {
        changes.tmdbId = first.tmdbId;
    } else {
        for (const Movie &v : variants) {
            if (v.tmdbId && *v.tmdbId >= 1) {
                changes.tmdbId = v.tmdbId;
                break;
            }
        }
    }
    return first.copyWith(changes);
}

}  // namespace moviegrouping

QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(const QList<Movie> &movies,
                                                         const CatalogProfilePreferences &prefs)
{
    const auto drafts = moviegrouping::buildTitleDrafts(
        movies, &movieIdentity, &movieIdentitiesCompatible, &moviegrouping::movieAddedContradictsGroupYear);

    QList<CanonicalCatalogGroup<Movie>> groups;
    groups.reserve(qsizetype(drafts.size()));
    for (const moviegrouping::Draft &draft : drafts) {
        QList<Movie> variants = sortedVariants(
            draft.memberList(), [](const Movie &m) { return m.streamId; }, prefs,
            [](const Movie &m) {
                return detectCatalogVariantSignals(m.name, CatalogSignalOptions::withExtension(m.containerExtension));
            });
        if (variants.isEmpty())
            continue;
        const auto knownYear = moviegrouping::draftKnownYear(draft, variants.front().streamId);
        Movie representative = moviegrouping::movieWithBestArtwork(variants.front(), variants, knownYear);
        groups.append({std::move(representative), std::move(variants)});
    }
    return groups;
}

QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs)
{
    QList<Movie> out;
    for (auto &group : canonicalMovieGroups(movies, prefs))
        out.append(std::move(group.representative));
    return out;
}

}  // namespace tavoro
