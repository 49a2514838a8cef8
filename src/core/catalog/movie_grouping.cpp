#include "movie_grouping.h"

#include "catalog_added_date.h"
#include "core/models/text_utils.h"
#include "title_draft_builder.h"

#include <algorithm>
#include <future>
#include <limits>
#include <span>

namespace tavoro {

namespace {

using MovieMembers = std::span<const qsizetype>;

// Films whose text work is done before the identity table takes them, and the list size from
// which that work is shared with a second thread.
constexpr qsizetype kMovieGroupingBlock = 8192;
constexpr qsizetype kMovieGroupingParallelMinimum = 2048;

// The year of the first member (in join order) that has one and shares the key of the first
// member with this stream id; none when that key is empty.
std::optional<QString> movieDraftKnownYear(const TitleIdentityTable &table, MovieMembers members,
                                           const QList<Movie> &movies, qint64 streamId)
{
    for (const qsizetype m : members) {
        if (movies[m].streamId != streamId)
            continue;
        const quint32 key = table.key(m);
        if (!key)
            return std::nullopt;
        for (const qsizetype other : members) {
            if (table.year(other) && table.key(other) == key)
                return QString::number(table.year(other));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

namespace moviegrouping {

bool isBlankText(const std::optional<QString> &text)
{
    return !text || textutil::trimmed(*text).isEmpty();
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

namespace {

// `owned`, when given, is movies' own storage: its films are moved into the groups.
QList<CanonicalCatalogGroup<Movie>> movieGroups(const QList<Movie> &movies, Movie *owned,
                                                const CatalogProfilePreferences &prefs, qsizetype parallelMinimum)
{
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    TitleIdentityTable table(TitleIdentityTable::Kind::movie);
    table.reserve(movies.size());
    std::vector<qint64> added(size_t(movies.size()), kTitleDraftNoAdded);
    // Scored now, while the identity's normalised title is at hand, so no title is kept.
    std::vector<catalogvariant::VariantRank> scores(size_t(movies.size()));
    // The text work of each film (normalising, scoring) needs no table, so a large list shares
    // it between two threads a block at a time; the table then takes the block in list order,
    // exactly as one thread would have built it.
    const qsizetype count = movies.size();
    const qsizetype block = std::min(count, kMovieGroupingBlock);
    std::vector<TitleIdentityTable::Prepared> identities{size_t(block)};
    const auto prepare = [&](qsizetype blockStart, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const Movie &m = movies[i];
            NormalizedTitle title;
            identities[size_t(i - blockStart)] = TitleIdentityTable::prepareMovie(m, &title);
            const CatalogVariantSignals sig =
                catalogvariant::signalsFromNormalizedTitle(m.name, std::move(title), m.containerExtension, false);
            scores[size_t(i)] = {catalogvariant::scoreForMedia(sig, prepared, {}, false), qint32(sig.qualityRank),
                                 sig.backupSource};
            if (const auto secs = catalogAddedSecs(m.added))
                added[size_t(i)] = *secs;
        }
    };
    for (qsizetype start = 0; start < count; start += block) {
        const qsizetype end = std::min(count, start + block);
        if (count >= parallelMinimum) {
            const qsizetype middle = start + (end - start) / 2;
            std::future<void> secondHalf = std::async(std::launch::async, prepare, start, middle, end);
            prepare(start, start, middle);
            secondHalf.get();
        } else {
            prepare(start, start, end);
        }
        for (qsizetype i = start; i < end; ++i)
            table.addPrepared(identities[size_t(i - start)]);
    }
    const TitleDrafts drafts = buildTitleDrafts(table, &added);

    const auto addVariant = [&](QList<Movie> &variants, qsizetype m) {
        if (owned)
            variants.append(std::move(owned[m]));  // only its stream id is read again
        else
            variants.append(movies[m]);
    };
    QList<CanonicalCatalogGroup<Movie>> groups;
    groups.reserve(drafts.count());
    std::vector<catalogvariant::ScoredVariantKey> keys;
    for (qsizetype d = 0; d < drafts.count(); ++d) {
        const MovieMembers members(drafts.members.data() + drafts.starts[size_t(d)],
                                   size_t(drafts.starts[size_t(d) + 1] - drafts.starts[size_t(d)]));
        QList<Movie> variants;
        variants.reserve(qsizetype(members.size()));
        if (members.size() == 1) {
            addVariant(variants, members.front());
        } else {
            keys.clear();
            for (const qsizetype m : members)
                keys.push_back(scores[size_t(m)].key(m, movies[m].streamId));
            catalogvariant::sortScoredVariantsInPlace(keys);
            for (const auto &k : keys)
                addVariant(variants, k.index);
        }
        // only a first variant without a year takes the draft's
        const auto knownYear = moviegrouping::isBlankText(variants.front().year)
                                   ? movieDraftKnownYear(table, members, movies, variants.front().streamId)
                                   : std::nullopt;
        Movie representative = moviegrouping::movieWithBestArtwork(variants.front(), variants, knownYear);
        groups.append({std::move(representative), std::move(variants)});
    }
    return groups;
}

}  // namespace

QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(const QList<Movie> &movies,
                                                         const CatalogProfilePreferences &prefs)
{
    return movieGroups(movies, nullptr, prefs, kMovieGroupingParallelMinimum);
}

QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroups(QList<Movie> &&movies, const CatalogProfilePreferences &prefs)
{
    QList<Movie> list = std::move(movies);
    Movie *owned = list.data();
    return movieGroups(list, owned, prefs, kMovieGroupingParallelMinimum);
}

namespace moviegrouping {

QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroupsOnOneThread(const QList<Movie> &movies,
                                                                    const CatalogProfilePreferences &prefs)
{
    return movieGroups(movies, nullptr, prefs, std::numeric_limits<qsizetype>::max());
}

}  // namespace moviegrouping

QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs)
{
    QList<Movie> out;
    for (auto &group : canonicalMovieGroups(movies, prefs))
        out.append(std::move(group.representative));
    return out;
}

}  // namespace tavoro
