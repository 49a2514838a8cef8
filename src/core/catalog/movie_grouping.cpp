#include "movie_grouping.h"

#include "catalog_added_date.h"
#include "core/models/text_utils.h"
#include "framework/ordered_chunks.h"
#include "title_draft_builder.h"

#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <span>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tavoro {

namespace {

using MovieMembers = std::span<const qsizetype>;

// What the representatives read of a film's identity once the drafts are made.
struct TitleKeyYear {
    quint32 key;
    qint32 year;
};

// How many films ahead of the one added to the table (three steps) or the drafts (four) each
// prefetch step works.
constexpr size_t kMoviePrefetchAhead[4] = {16, 10, 6, 3};

// The list size from which the films' text work is shared with a second thread.
constexpr qsizetype kMovieGroupingParallelMinimum = 2048;

// The year of the first member (in join order) that has one and shares the key of the first
// member with this stream id; none when that key is empty.
template<typename StreamIdOf>
std::optional<QString> movieDraftKnownYear(const std::vector<TitleKeyYear> &keyYears, MovieMembers members,
                                           const StreamIdOf &streamIdOf, qint64 streamId)
{
    for (const qsizetype m : members) {
        if (streamIdOf(m) != streamId)
            continue;
        const quint32 key = keyYears[size_t(m)].key;
        if (!key)
            return std::nullopt;
        for (const qsizetype other : members) {
            const TitleKeyYear &o = keyYears[size_t(other)];
            if (o.year && o.key == key)
                return QString::number(o.year);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Films destroyed past the end of a shrinking list whose storage is given back at once.
constexpr qsizetype kMovieTailRelease = qsizetype(4 * 1024 * 1024 / sizeof(Movie));

// Gives the whole pages between two places of a list's storage, which hold only destroyed
// films, back to the system: a list that only shrinks gives its memory back as it goes.
void releaseMovieStorage(const Movie *from, const Movie *to)
{
#ifdef __linux__
    const quintptr page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(from) + page - 1) & ~(page - 1);
    const quintptr end = quintptr(to) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

}  // namespace

namespace moviegrouping {

bool isBlankText(const std::optional<QString> &text)
{
    return !text || textutil::trimmed(*text).isEmpty();
}

Movie movieWithBestArtwork(const Movie &first, std::span<const Movie> variants, const std::optional<QString> &knownYear)
{
    MovieChanges changes;
    changes.streamIcon = isBlankText(first.streamIcon)
                             ? firstUsableText(variants, [](const Movie &m) -> const auto & { return m.streamIcon; })
                             : first.streamIcon;
    changes.backdrop = isBlankText(first.backdrop)
                           ? firstUsableText(variants, [](const Movie &m) -> const auto & { return m.backdrop; })
                           : first.backdrop.toOptional();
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

// The drafts of a film list, with each draft's films best first.
struct MovieDrafts {
    // of each film, from the table, which is gone once the drafts are made
    std::vector<TitleKeyYear> keyYears;
    TitleDrafts drafts;
    // every draft's films, best first, as list indices, draft after draft
    std::vector<qsizetype> order;

    qsizetype count() const { return drafts.count(); }
    MovieMembers membersOf(qsizetype d) const
    {
        return MovieMembers(drafts.members.data() + drafts.starts[size_t(d)],
                            size_t(drafts.starts[size_t(d) + 1] - drafts.starts[size_t(d)]));
    }
};

// The films' text work (normalising, scoring) needs no table, so a large list shares it with a
// helper thread a chunk at a time, each thread taking the next chunk when it is free; this thread
// adds the prepared chunks to the table in list order, exactly as one thread would have built it.
// A chunk prepared far ahead waits: at most a window of chunks is held at once.
class MoviePrepareQueue {
public:
    // A film's identity and the normalised title of its name, which the table does not keep.
    struct Film {
        TitleIdentityTable::Prepared identity;
        NormalizedTitleText title;
        // the film's rank among its variants and its id, at hand beside its identity
        catalogvariant::VariantRank rank;
        qint64 streamId{0};
    };
    using Prepare = std::function<void(qsizetype index, Film &out)>;
    // The prepared films from list index `from` on, one chunk at a time; may take what it keeps.
    using Add = std::function<void(qsizetype from, std::span<Film> films)>;

    MoviePrepareQueue(qsizetype count, Prepare prepare)
        : m_chunks(count, kMoviePrepareChunk, kMoviePrepareWindow)
        , m_prepare(std::move(prepare))
        , m_prepared(size_t(m_chunks.slots() * kMoviePrepareChunk))
    {
    }

    // Prepares on this thread (and with a helper) and hands the films to add in list order.
    void run(bool withHelper, const Add &add)
    {
        // a slot's texts are freed when the thread preparing its next film fills it
        m_chunks.run(
            withHelper,
            [this](int, qsizetype, qsizetype from, qsizetype to) {
                for (qsizetype i = from; i < to; ++i)
                    m_prepare(i, slot(i));
            },
            [this, &add](qsizetype, qsizetype from, qsizetype to) {
                add(from, std::span<Film>(&slot(from), size_t(to - from)));
            });
    }

private:
    static constexpr qsizetype kMoviePrepareChunk = 256;
    // two threads never need more than a few chunks ahead; each slot holds a film's texts
    static constexpr qsizetype kMoviePrepareWindow = 16;

    Film &slot(qsizetype i) { return m_prepared[size_t(i % qsizetype(m_prepared.size()))]; }

    fw::OrderedChunks m_chunks;
    const Prepare m_prepare;
    std::vector<Film> m_prepared;
};

// bestTitles, when given, receives normalizeVodTitle of the name (without its tags) of each
// draft's best film, the one its sorted films start with.
void draftMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs, qsizetype parallelMinimum,
                 MovieDrafts &out, std::vector<NormalizedTitleText> *bestTitles = nullptr)
{
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    // Scored now, while the identity's normalised title is at hand, so no title is kept.
    std::vector<catalogvariant::VariantRank> scores(size_t(movies.size()));
    const qsizetype count = movies.size();
    // the table, its texts and the drafting's lookups are gone before the films
    // are sorted
    {
      TitleIdentityTable table(TitleIdentityTable::Kind::movie);
      table.reserve(movies.size());
      std::vector<qint64> added(size_t(movies.size()), kTitleDraftNoAdded);
      std::optional<MoviePrepareQueue> queue(
          std::in_place, count,
          [&](qsizetype i, MoviePrepareQueue::Film &film) {
            const Movie &m = movies[i];
            NormalizedTitle title;
            film.identity = TitleIdentityTable::prepareMovie(m, &title);
            if (bestTitles)
              film.title = {title.title, InlineOptionalText(title.year)};
            const CatalogVariantSignals sig =
                catalogvariant::signalsFromNormalizedTitle(
                    m.name, std::move(title), m.containerExtension, false);
            film.rank = {catalogvariant::scoreForMedia(sig, prepared, {}, false), qint32(sig.qualityRank),
                         sig.backupSource};
            film.streamId = m.streamId;
            scores[size_t(i)] = film.rank;
            if (const auto secs = catalogAddedSecs(m.added))
              added[size_t(i)] = *secs;
          });
      // each film is drafted as soon as the table holds it, while the helper
      // prepares those after it
      TitleDraftBuilder drafting(table, &added, count);
      // only the title of each draft's best film so far is kept: the one its
      // sorted films will start with
      struct DraftBest {
        catalogvariant::VariantRank rank;
        qint64 streamId;
      };
      // kept per draft rather than looked up in the scores and the films, both far larger
      std::vector<DraftBest> bestOf;
      if (bestTitles) {
        // room for a draft per film: only the pages the drafts fill are touched, and the titles
        // are never moved to a larger block
        bestTitles->clear();
        bestTitles->reserve(size_t(count));
        bestOf.reserve(size_t(count));
      }
      // a chunk goes into the table, then into the drafts: each step keeps its
      // own data at hand
      queue->run(count >= parallelMinimum,
                 [&](qsizetype from, std::span<MoviePrepareQueue::Film> films) {
                   for (size_t k = 0; k < films.size(); ++k) {
                     for (int step = 0; step < 3; ++step) {
                       if (const size_t ahead = k + kMoviePrefetchAhead[step + 1]; ahead < films.size())
                         table.prefetch(films[ahead].identity, step);
                     }
                     table.addPrepared(films[k].identity);
                   }
                   for (size_t k = 0; k < films.size(); ++k) {
                     const qsizetype i = from + qsizetype(k);
                     for (int step = 0; step < 4; ++step) {
                       if (const size_t ahead = k + kMoviePrefetchAhead[step]; ahead < films.size())
                         drafting.prefetch(i + qsizetype(ahead - k), step);
                     }
                     const qsizetype d = drafting.add(i);
                     if (!bestTitles)
                       continue;
                     const MoviePrepareQueue::Film &film = films[k];
                     if (d == qsizetype(bestOf.size())) {
                       bestOf.push_back({film.rank, film.streamId});
                       bestTitles->push_back(std::move(films[k].title));
                     } else if (DraftBest &best = bestOf[size_t(d)];
                                catalogvariant::scoredVariantBefore(film.rank.key(i, film.streamId),
                                                                    best.rank.key(0, best.streamId))) {
                       best = {film.rank, film.streamId};
                       (*bestTitles)[size_t(d)] = std::move(films[k].title);
                     }
                   }
                 });
      // the last window of prepared texts is not needed for the drafts' lists
      queue.reset();
      out.drafts = drafting.finish();
      out.keyYears.resize(size_t(count));
      for (qsizetype i = 0; i < count; ++i)
        out.keyYears[size_t(i)] = {table.key(i), qint32(table.year(i))};
    }

    const qsizetype draftCount = out.count();
    out.order.resize(out.drafts.members.size());
    std::vector<catalogvariant::ScoredVariantKey> keys;
    for (qsizetype d = 0; d < draftCount; ++d) {
        const MovieMembers members = out.membersOf(d);
        const size_t start = size_t(out.drafts.starts[size_t(d)]);
        if (members.size() == 1) {
            out.order[start] = members.front();
            continue;
        }
        keys.clear();
        for (const qsizetype m : members)
            keys.push_back(scores[size_t(m)].key(m, movies[m].streamId));
        catalogvariant::sortScoredVariantsInPlace(keys);
        for (size_t j = 0; j < keys.size(); ++j)
            out.order[start + j] = keys[j].index;
    }
}

// The year the representative of draft d takes when its first film has none.
template<typename StreamIdOf>
std::optional<QString> movieDraftYear(const MovieDrafts &drafts, qsizetype d, const Movie &first,
                                      const StreamIdOf &streamIdOf)
{
    // only a first variant without a year takes the draft's
    return moviegrouping::isBlankText(first.year)
               ? movieDraftKnownYear(drafts.keyYears, drafts.membersOf(d), streamIdOf, first.streamId)
               : std::nullopt;
}

// `owned`, when given, is `movies` itself: its films are moved into the groups.
QList<CanonicalCatalogGroup<Movie>> movieGroups(const QList<Movie> &movies, QList<Movie> *owned,
                                                const CatalogProfilePreferences &prefs, qsizetype parallelMinimum)
{
    MovieDrafts drafted;
    draftMovies(movies, prefs, parallelMinimum, drafted);
    const TitleDrafts &drafts = drafted.drafts;
    const std::vector<qsizetype> &order = drafted.order;
    const qsizetype count = movies.size();
    const qsizetype draftCount = drafted.count();
    // the films are moved only when each is in exactly one draft
    const bool moveFilms = owned && namesEachEntryOnce(order, count);
    std::vector<qint64> ids;  // by list index, as the films' places change
    if (moveFilms) {
        ids.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            ids[size_t(i)] = movies[i].streamId;
    }
    const auto streamIdOf = [&](qsizetype m) { return moveFilms ? ids[size_t(m)] : movies[m].streamId; };
    const auto group = [&](qsizetype d, QList<Movie> &&variants) {
        const auto knownYear = movieDraftYear(drafted, d, variants.front(), streamIdOf);
        Movie representative = moviegrouping::movieWithBestArtwork(variants.front(), variants, knownYear);
        return CanonicalCatalogGroup<Movie>{std::move(representative), std::move(variants)};
    };

    QList<CanonicalCatalogGroup<Movie>> groups;
    if (!moveFilms) {
        groups.reserve(draftCount);
        for (qsizetype d = 0; d < draftCount; ++d) {
            QList<Movie> variants;
            variants.reserve(qsizetype(drafted.membersOf(d).size()));
            for (qsizetype p = drafts.starts[size_t(d)]; p < drafts.starts[size_t(d) + 1]; ++p)
                variants.append(movies[order[size_t(p)]]);
            groups.append(group(d, std::move(variants)));
        }
        return groups;
    }
    // The films in draft order in their own list, then taken into the groups from its end while
    // that list shrinks: the read films and the grouped ones are not held in full at once.
    permuteCatalogEntries(*owned, order);
    groups.resize(draftCount);
    qsizetype releasedFrom = owned->capacity();
    for (qsizetype d = draftCount - 1; d >= 0; --d) {
        const qsizetype start = drafts.starts[size_t(d)];
        const qsizetype end = drafts.starts[size_t(d) + 1];
        QList<Movie> variants;
        variants.reserve(end - start);
        for (qsizetype p = start; p < end; ++p)
            variants.append(std::move((*owned)[p]));
        owned->resize(start);
        if (releasedFrom - start >= kMovieTailRelease) {
            releaseMovieStorage(owned->constData() + start, owned->constData() + releasedFrom);
            releasedFrom = start;
        }
        groups[d] = group(d, std::move(variants));
    }
    return groups;
}

// The rows form of movieGroups: the films stay in one list, put in draft order.
MovieGroupRows movieGroupRows(QList<Movie> &&movies, const CatalogProfilePreferences &prefs,
                              qsizetype parallelMinimum, std::vector<NormalizedTitleText> *representativeTitles)
{
    QList<Movie> list = std::move(movies);
    MovieDrafts drafted;
    draftMovies(list, prefs, parallelMinimum, drafted, representativeTitles);
    const qsizetype count = list.size();
    const qsizetype draftCount = drafted.count();
    std::vector<qint64> ids(static_cast<size_t>(count));  // by list index, as the films' places change
    for (qsizetype i = 0; i < count; ++i)
        ids[size_t(i)] = std::as_const(list)[i].streamId;
    MovieGroupRows rows = catalogGroupRows(std::move(list), drafted.order, drafted.drafts.starts);
    std::vector<qsizetype>().swap(drafted.order);
    const auto streamIdOf = [&](qsizetype m) { return ids[size_t(m)]; };
    Movie *const items = rows.items.data();  // detached once, before the threads share the list
    const auto representatives = [&](qsizetype from, qsizetype to) {
        for (qsizetype d = from; d < to; ++d) {
            Movie &first = items[rows.starts[size_t(d)]];
            const auto knownYear = movieDraftYear(drafted, d, first, streamIdOf);
            first = moviegrouping::movieWithBestArtwork(first, rows.members(d), knownYear);
        }
    };
    // each group reads only its own films and the finished table
    if (draftCount >= parallelMinimum) {
        std::future<void> secondHalf = std::async(std::launch::async, representatives, draftCount / 2, draftCount);
        representatives(0, draftCount / 2);
        secondHalf.get();
    } else {
        representatives(0, draftCount);
    }
    return rows;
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
    list.detach();
    return movieGroups(list, &list, prefs, kMovieGroupingParallelMinimum);
}

namespace moviegrouping {

QList<CanonicalCatalogGroup<Movie>> canonicalMovieGroupsOnOneThread(const QList<Movie> &movies,
                                                                    const CatalogProfilePreferences &prefs)
{
    return movieGroups(movies, nullptr, prefs, std::numeric_limits<qsizetype>::max());
}

}  // namespace moviegrouping

MovieGroupRows canonicalMovieGroupRows(QList<Movie> &&movies, const CatalogProfilePreferences &prefs,
                                       std::vector<NormalizedTitleText> *representativeTitles)
{
    return movieGroupRows(std::move(movies), prefs, kMovieGroupingParallelMinimum, representativeTitles);
}

QList<Movie> canonicalMovies(const QList<Movie> &movies, const CatalogProfilePreferences &prefs)
{
    QList<Movie> out;
    for (auto &group : canonicalMovieGroups(movies, prefs))
        out.append(std::move(group.representative));
    return out;
}

}  // namespace tavoro
