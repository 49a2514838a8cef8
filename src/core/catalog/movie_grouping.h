#pragma once

// The provider's flat movie list as one group per film: every entry of the film as a variant,
// best first, and a representative with the best artwork. Pure; runs on catalogue workers.

#include "catalog_profile_preferences.h"
#include "catalog_variant_score.h"
#include "movie.h"
#include "movie_identity.h"
#include "text_utils.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

namespace tavoro {

// Groups in the order in which each film first occurs in the input.
QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(const QList<Movie> &movies,
                                                         const CatalogProfilePreferences &prefs);
QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs);

namespace moviegrouping {

// Members point into the input list, which outlives the drafts.
template<typename T>
struct TitleDraft {
    std::vector<const T *> members;
    std::vector<MovieIdentity> identities;

    QList<T> memberList() const
    {
        QList<T> out;
        out.reserve(qsizetype(members.size()));
        for (const T *m : members)
            out.append(*m);
        return out;
    }
};
using Draft = TitleDraft<Movie>;

// Each item joins the first earlier draft (sharing its TMDB id or a bucket key) with a compatible
// member, no clashing year and no veto; otherwise it starts a draft. Drafts in creation order.
template<typename T, typename IdentityFn, typename CompatibleFn, typename VetoFn>
std::vector<TitleDraft<T>> buildTitleDrafts(const QList<T> &items, IdentityFn identityOf, CompatibleFn compatible,
                                            VetoFn veto)
{
    std::vector<TitleDraft<T>> drafts;
    QHash<qint64, qsizetype> draftByTmdb;
    QHash<QString, QList<qsizetype>> draftsByBucket;
    QList<qsizetype> candidates;
    for (const T &item : items) {
        MovieIdentity identity = identityOf(item);
        candidates.clear();
        const auto addCandidate = [&candidates](qsizetype d) {
            if (!candidates.contains(d))
                candidates.append(d);
        };
        if (identity.tmdbId) {
            if (auto it = draftByTmdb.constFind(*identity.tmdbId); it != draftByTmdb.constEnd())
                addCandidate(it.value());
        }
        for (const QString &bucket : std::as_const(identity.bucketKeys)) {
            if (auto it = draftsByBucket.constFind(bucket); it != draftsByBucket.constEnd()) {
                for (const qsizetype d : it.value())
                    addCandidate(d);
            }
        }
        std::optional<qsizetype> chosen;
        for (const qsizetype d : std::as_const(candidates)) {
            const TitleDraft<T> &draft = drafts[size_t(d)];
            bool accepted = false;
            bool yearClash = false;
            for (const MovieIdentity &member : draft.identities) {
                if (identity.year && member.year && *member.year != *identity.year) {
                    yearClash = true;
                    break;
                }
                if (!accepted && compatible(member, identity))
                    accepted = true;
            }
            if (accepted && !yearClash && !veto(draft, item, identity)) {
                chosen = d;
                break;
            }
        }
        if (!chosen) {
            chosen = qsizetype(drafts.size());
            drafts.push_back({});
        }
        const qsizetype d = *chosen;
        if (identity.tmdbId)
            draftByTmdb.insert(*identity.tmdbId, d);
        for (const QString &bucket : std::as_const(identity.bucketKeys)) {
            // Bucket lists are short; a draft is listed once per key.
            QList<qsizetype> &listed = draftsByBucket[bucket];
            if (!listed.contains(d))
                listed.append(d);
        }
        drafts[size_t(d)].members.push_back(&item);
        drafts[size_t(d)].identities.push_back(std::move(identity));
    }
    return drafts;
}

// Whether the draft's added dates say the movie was online before the group's film came out.
bool movieAddedContradictsGroupYear(const Draft &draft, const Movie &movie, const MovieIdentity &identity);
std::optional<QString> draftKnownYear(const Draft &draft, qint64 streamId);
Movie movieWithBestArtwork(const Movie &first, const QList<Movie> &variants, const std::optional<QString> &knownYear);

// Absent for a missing or blank text.
bool isBlankText(const std::optional<QString> &text);
// The first variant value that is neither blank nor "null", trimmed.
template<typename T, typename Get>
std::optional<QString> firstUsableText(const QList<T> &variants, Get get)
{
    for (const T &v : variants) {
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
