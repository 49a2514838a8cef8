/*
 * Finds a film's cast and its other sources in the catalogue, and ranks those sources for the
 * profile. Other sources come by two paths: the film's own variant group, or title matching on a
 * word index when no variant index exists, and a lookup by TMDB identity that also takes in the
 * variant groups of the films it accepts. The detail cell watches both paths, joins what has
 * arrived and sorts it. Both title paths depend on the same normalisation, so index keys and query
 * keys must be made alike. Coroutines here copy their reference arguments before the first
 * suspension.
 */
#include "movie_detail_cells.h"
#include "same_film_confirmation.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/same_film_lookup.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/display_labels.h"
#include "core/models/same_film_rule.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/caught.h"

#include <QJsonArray>

#include <algorithm>

namespace tavoro {

namespace {

// Entries handled between two yields while the title index is built; a lower number keeps the
// event loop more responsive but adds suspensions.
constexpr qsizetype kYieldEvery = 750;

// Must stay the same two steps that MovieTitleIndex::build applies to a name, since the results
// are compared with its stored keys.
QString detailTitleKey(const QString &text)
{
    return normalizeForComparison(normalizeVodTitle(text).title);
}

// Words of one character are dropped and repeats removed, so "the x the" gives just "the". The
// removal of repeats also puts an entry's position at most once in a word's posting list.
QStringList wordsOf(const QString &key)
{
    QStringList out;
    for (const QString &w : key.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (w.size() >= 2 && !out.contains(w))
            out << w;
    return out;
}

// A year written in the title wins over the record's own field; a blank field counts as no year.
std::optional<QString> yearOf(const NormalizedTitle &title, const std::optional<QString> &own)
{
    if (title.year)
        return title.year;
    if (own && !own->trimmed().isEmpty())
        return own->trimmed();
    return std::nullopt;
}

// Without a variant index the answer is an empty list, so callers must read empty as "no group
// known" and add the film itself where they need it.
QList<qint64> variantIdsOf(const std::optional<SourceVariantIndex> &index, qint64 streamId)
{
    return index ? sourceVariantIds(*index, streamId) : QList<qint64>{};
}

// Members by id: from the catalogue file when it can, else from the loaded catalogue.
QCoro::Task<QHash<qint64, Movie>> membersById(fw::Ref &ref, QSet<qint64> ids)
{
    QHash<qint64, Movie> out;
    if (ids.isEmpty())
        co_return out;
    // An empty optional means the file could not answer, and only then is the loaded catalogue
    // used. An answer that lacks some ids is returned as it is, so callers must check that an id
    // is present.
    if (auto fromDisk = co_await rawCatalogMoviesByIds(ref, ids))
        co_return *fromDisk;
    const std::shared_ptr<const MovieTitleIndex> index = co_await ref.watchAsync(movieTitleIndexProvider);
    if (!index)
        co_return out;
    for (qint64 id : ids)
        if (const Movie *m = index->byId(id))
            out.insert(id, *m);
    co_return out;
}

// For entries not matched through a translation: the flag can come from the name alone.
AlternativeSource plainSource(const Movie &movie)
{
    return {movie, normalizeVodTitle(movie.name), std::nullopt, movieSourceFlag(movie)};
}

// The cast head as TMDB lists it; none for a film TMDB does not know. Any other failure is
// thrown, so that it is not taken for "no cast".
QCoro::Task<std::optional<CastList>> creditsAsked(const TmdbService &tmdb, qint64 id)
{
    QJsonObject answer;
    try {
        answer = co_await tmdb.getJson(QStringLiteral("/movie/%1/credits").arg(id));
    } catch (const TmdbError &e) {
        // Only a 404 becomes "no cast"; other statuses go up to fetchCredits, which logs them and
        // schedules another try.
        if (e.status() != 404)
            throw;
        co_return std::nullopt;
    }
    const QJsonArray cast = answer.value(QStringLiteral("cast")).toArray();
    CastList out;
    // Items that aren't objects are skipped without using up the limit. An answer without a cast
    // array gives an empty list, which differs from the empty optional of a 404.
    for (qsizetype i = 0; i < cast.size() && out.size() < tmdb::creditsKept; ++i)
        if (cast.at(i).isObject())
            out.append(cast.at(i).toObject());
    co_return out;
}

// Shared by both cast cells. The fetch callable is taken by value because it is itself a coroutine
// lambda: its captures live in the closure, which must outlast the awaited call, and the parameter
// keeps it in this frame.
template<typename Fetch>
QCoro::Task<std::optional<CastList>> fetchCredits(fw::Ref &ref, Fetch fetch)
{
    const std::shared_ptr<const TmdbService> tmdb = ref.watch(tmdbServiceProvider);
    if (!tmdb)
        co_return std::nullopt;
    // The result alone can't tell a failure from a film without a cast, as both leave it empty;
    // this flag keeps them apart.
    bool failed = false;
    std::optional<CastList> cast;
    try {
        cast = co_await fetch(tmdb);
    } catch (...) {
        fw::logCaught("tavoro.detail", "fetching a film's cast");
        failed = true;
    }
    // a failure is not "this film has no cast": ask again after a while
    if (failed)
        rebuildAfter(ref, moviedetail::creditsRetryAfter);
    co_return cast;
}

} // namespace

// The year in the name comes first, then the trimmed field, where "0" counts as unknown. A name
// without a year and a field of " 1999 " gives "1999"; a field of "0" gives no year.
EnrichMovieKey movieArtworkKey(const Movie &movie)
{
    const NormalizedTitle normalized = normalizeVodTitle(movie.name);
    std::optional<QString> year = normalized.year;
    if (!year && movie.year) {
        const QString own = movie.year->trimmed();
        if (!own.isEmpty() && own != u"0")
            year = own;
    }
    return {normalized.title, year};
}

const fw::FutureProviderFamily<std::optional<MovieInfo>, qint64> vodInfoProvider(
    [](fw::Ref &ref, const qint64 &idArg) -> QCoro::Task<std::optional<MovieInfo>> {
        // The argument is a reference, so it is copied into the coroutine frame before anything
        // can suspend.
        const qint64 id = idArg;
        const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
        if (!service || id <= 0)
            co_return std::nullopt;
        try {
            co_return co_await service->getVodInfo(id);
        } catch (...) {
            // A failed read is logged and ends as "no information"; unlike the cast cells, this
            // one schedules no new try.
            fw::logCaught("tavoro.detail", "reading a film's information");
        }
        co_return std::nullopt;
    },
    {.name = "vodInfoProvider"});

// A missing TMDB id hashes as -1. A key that really held -1 would only share the hash, since
// equality still tells the two apart.
size_t qHash(const MovieSourceKey &key, size_t seed)
{
    return qHashMulti(seed, key.streamId, key.tmdbId.value_or(-1));
}

const fw::FutureProviderFamily<std::optional<CastList>, qint64> movieCreditsByTmdbIdProvider(
    [](fw::Ref &ref, const qint64 &idArg) -> QCoro::Task<std::optional<CastList>> {
        const qint64 id = idArg;
        if (id < 1)
            co_return std::nullopt;
        co_return co_await fetchCredits(ref, [id](std::shared_ptr<const TmdbService> tmdb) -> QCoro::Task<std::optional<CastList>> {
            co_return co_await creditsAsked(*tmdb, id);
        });
    },
    {.name = "movieCreditsByTmdbIdProvider"});

const fw::FutureProviderFamily<std::optional<CastList>, EnrichMovieKey> movieCreditsByTitleProvider(
    [](fw::Ref &ref, const EnrichMovieKey &keyArg) -> QCoro::Task<std::optional<CastList>> {
        const EnrichMovieKey key = keyArg;
        if (key.title.trimmed().isEmpty())
            co_return std::nullopt;
        co_return co_await fetchCredits(ref, [key](std::shared_ptr<const TmdbService> tmdb) -> QCoro::Task<std::optional<CastList>> {
            // The search runs inside the fetch, so an error here gets the same logging and retry
            // as one in the credits request. Finding no match is an answer, not a failure, and
            // isn't asked again on a timer.
            const std::optional<TmdbMovie> match = co_await tmdb->searchMovie(key.title, key.year);
            if (!match || match->id < 1)
                co_return std::nullopt;
            co_return co_await creditsAsked(*tmdb, match->id);
        });
    },
    {.name = "movieCreditsByTitleProvider"});

std::optional<QString> movieSourceFlag(const Movie &movie)
{
    QStringList langs = detectCatalogVariantSignals(movie.name, CatalogSignalOptions::withExtension(movie.containerExtension)).audioLanguages;
    if (langs.isEmpty())
        return std::nullopt;
    // Sorting makes the flag independent of the order in which the languages were detected.
    std::sort(langs.begin(), langs.end());
    const QString flag = flagEmojiForLanguage(langs.first());
    return flag.isEmpty() ? std::nullopt : std::optional<QString>(flag);
}

// Offers a replacement only when the current entry is foreign-only for the given languages. The
// first watchable source wins, so the order of the list decides; pass it best first.
std::optional<Movie> watchableDetailSource(const Movie &current, const QList<AlternativeSource> &sources,
                                           const QStringList &languages)
{
    if (!catalogTitleIsForeignOnly(current.name, languages, current.containerExtension))
        return std::nullopt;
    for (const AlternativeSource &s : sources) {
        const auto signals_ = detectCatalogVariantSignals(s.movie.name, CatalogSignalOptions::withExtension(s.movie.containerExtension));
        if (classifyCatalogComprehension(signals_, languages) == CatalogComprehension::watchable)
            return s.movie;
    }
    return std::nullopt;
}

std::optional<qsizetype> pickTranslationForEntry(const QString &entryKey, const std::optional<QString> &entryYear,
                                                 const QList<MovieTranslationInfo> &translations,
                                                 const std::optional<QString> &targetYear)
{
    // Starts below zero so that a translation accepted by the film rule is picked even if it
    // shares no counted word with the entry.
    int best = -1;
    std::optional<qsizetype> pick;
    const QStringList entryWords = wordsOf(entryKey);
    for (qsizetype i = 0; i < translations.size(); ++i) {
        const QString tk = detailTitleKey(translations.at(i).title);
        if (tk.isEmpty())
            continue;
        // An equal key ends the search at once, without looking at the years or at later
        // translations.
        if (tk == entryKey)
            return i;
        if (!titlesRepresentSameFilm(tk, entryKey, targetYear, entryYear))
            continue;
        int shared = 0;
        for (const QString &w : wordsOf(tk))
            shared += entryWords.contains(w) ? 1 : 0;
        // Strictly greater, so a tie keeps the earlier translation: with shared counts of 2, 3 and
        // 3 the second is picked.
        if (shared > best) {
            best = shared;
            pick = i;
        }
    }
    return pick;
}

// Takes the list by value because the loop suspends, and a caller's list might change or vanish
// meanwhile. The finished index is handed out as const, so positions and pointers into it hold for
// as long as the index lives.
QCoro::Task<std::shared_ptr<const MovieTitleIndex>> MovieTitleIndex::build(QList<Movie> movies)
{
    auto index = std::make_shared<MovieTitleIndex>();
    index->m_keys.reserve(movies.size());
    index->m_years.reserve(movies.size());
    for (qsizetype i = 0; i < movies.size(); ++i) {
        if (i > 0 && i % kYieldEvery == 0)
            co_await yieldToEventLoop();
        // Taken after the yield and used only within this pass, so no reference into an element is
        // carried over a suspension.
        const Movie &m = movies.at(i);
        const NormalizedTitle n = normalizeVodTitle(m.name);
        const QString key = normalizeForComparison(n.title);
        // If a stream id occurs twice, the later entry replaces the earlier in this map, though
        // both stay reachable by title.
        index->m_byId.insert(m.streamId, i);
        index->m_keys.append(key);
        index->m_years.append(yearOf(n, m.year));
        // Must come after the key and year are appended: both lists run parallel to the movies,
        // and skipping an append would shift each later position. An entry with an empty key stays
        // reachable by id only.
        if (key.isEmpty())
            continue;
        index->m_byKey[key].append(i);
        for (const QString &w : wordsOf(key))
            index->m_byWord[w].append(i);
    }
    // Moved last, since the loop still reads the names from it.
    index->m_movies = std::move(movies);
    co_return index;
}

// The pointer refers into the index, so the caller must hold the shared index while using it.
const Movie *MovieTitleIndex::byId(qint64 streamId) const
{
    const auto it = m_byId.constFind(streamId);
    return it == m_byId.cend() ? nullptr : &m_movies.at(*it);
}

// Gives a superset that may hold repeats and false hits; sameFilm removes the repeats and applies
// the real film rule.
QList<qsizetype> MovieTitleIndex::candidates(const QString &key) const
{
    QList<qsizetype> out = m_byKey.value(key);
    // An entry naming the same film shares all but a few of the key's words (the shared-word rule
    // lets 18 % of them go; a contained title shares them all): the postings of the rarest few
    // words reach every such entry without reading the common ones (one more covers a contained
    // title that leaves out a short word).
    const QStringList words = wordsOf(key);
    // Rounded down: at 18 %, six words allow int(1.08) = 1 miss, and five allow none.
    int allowedMisses = int(double(words.size()) * (1.0 - samefilm::kMinSharedWordShare));
    QList<const QList<qsizetype> *> postings;
    for (const QString &w : words) {
        const auto it = m_byWord.constFind(w);
        // A word found nowhere in the catalogue is missing from each entry, so it uses up one
        // allowed miss in advance.
        if (it == m_byWord.cend())
            --allowedMisses;
        else
            postings.append(&*it);
    }
    // More words are unknown to the catalogue than the rule lets go, so only entries with the
    // exact key remain.
    if (allowedMisses < 0)
        return out;
    std::sort(postings.begin(), postings.end(), [](const auto *a, const auto *b) { return a->size() < b->size(); });
    // An entry lacking at most one of the words must hold at least one of any two, so one list
    // more than the allowed misses is enough; the loop reads one beyond that. With one miss left
    // it reads the three shortest lists.
    for (qsizetype i = 0; i < postings.size() && i <= allowedMisses + 1; ++i)
        out += *postings.at(i);
    return out;
}

// Collects the keys the film is known by, gathers candidates for each and keeps those the film
// rule accepts. A target whose key is empty matches nothing.
QList<MovieTitleIndex::Match> MovieTitleIndex::sameFilm(qint64 streamId, const QString &targetName,
                                                        const std::optional<QString> &targetYear, const QStringList &identityTitles,
                                                        const QList<MovieTranslationInfo> &translations) const
{
    const NormalizedTitle t = normalizeVodTitle(targetName);
    const QString k = normalizeForComparison(t.title);
    if (k.isEmpty())
        return {};
    const std::optional<QString> ty = yearOf(t, targetYear);
    QStringList keys{k};
    for (const QString &title : identityTitles)
        if (const QString key = detailTitleKey(title.trimmed()); !title.trimmed().isEmpty() && !key.isEmpty() && !keys.contains(key))
            keys << key;
    for (const MovieTranslationInfo &tr : translations)
        if (const QString key = detailTitleKey(tr.title); !key.isEmpty() && !keys.contains(key))
            keys << key;
    const bool wide = !translations.isEmpty() || keys.size() > 1;

    QList<qsizetype> positions;
    for (const QString &key : wide ? keys : QStringList{k})
        positions += candidates(key);
    // Several keys and posting lists can yield the same position. Sorting first is needed for
    // unique to find all repeats, and it also puts the matches in catalogue order.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    QList<Match> out;
    for (qsizetype pos : positions) {
        const Movie &entry = m_movies.at(pos);
        // Compared by stream id rather than position, so a repeated entry with the target's id is
        // left out too.
        if (entry.streamId == streamId)
            continue;
        const QString &ek = m_keys.at(pos);
        const std::optional<QString> &ey = m_years.at(pos);
        bool same = false;
        for (const QString &key : wide ? keys : QStringList{k})
            if ((same = titlesRepresentSameFilm(key, ek, ty, ey)))
                break;
        if (!same)
            continue;
        // The translation is an index into the list passed in, so the caller must look it up in
        // that same list.
        out.append({pos, normalizeVodTitle(entry.name), pickTranslationForEntry(ek, ey, translations, ty)});
    }
    return out;
}

const fw::FutureProvider<std::shared_ptr<const MovieTitleIndex>> movieTitleIndexProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::shared_ptr<const MovieTitleIndex>> {
        QList<Movie> raw = co_await ref.watchAsync(vodMoviesCatalogRawProvider);
        // An empty catalogue gives a null pointer instead of an empty index, so users of this cell
        // must test for it.
        if (raw.isEmpty())
            co_return {};
        co_return co_await MovieTitleIndex::build(std::move(raw));
    },
    {.name = "movieTitleIndexProvider"});

namespace {

QCoro::Task<QList<AlternativeSource>> alternativeSources(fw::Ref &ref, MovieSourceKey key)
{
    const std::optional<SourceVariantIndex> variants = co_await ref.watchAsync(movieSourceVariantIndexProvider);
    // Once a variant index exists it alone decides: a film without a group gets no alternatives,
    // and no title match is tried.
    if (variants) {
        const QList<qint64> ids = variantIdsOf(variants, key.streamId);
        QList<AlternativeSource> out;
        if (ids.size() < 2)
            co_return out;
        QSet<qint64> others(ids.begin(), ids.end());
        others.remove(key.streamId);
        const QHash<qint64, Movie> members = co_await membersById(ref, others);
        // Walks the group's ids, not the hash, to keep the group's order; ids whose record wasn't
        // found drop out.
        for (qint64 id : ids)
            if (id != key.streamId && members.contains(id))
                out.append(plainSource(members.value(id)));
        co_return out;
    }

    // no variant index: the title match, on the index of the catalogue
    const std::shared_ptr<const MovieTitleIndex> index = co_await ref.watchAsync(movieTitleIndexProvider);
    if (!index)
        co_return QList<AlternativeSource>{};
    const Movie *found = index->byId(key.streamId);
    if (!found)
        co_return QList<AlternativeSource>{};
    // Copied out of the index, so the awaits below work on a value of their own.
    const Movie target = *found;
    const NormalizedTitle n = normalizeVodTitle(target.name);
    const std::optional<QString> year = yearOf(n, target.year);

    std::optional<TmdbMovie> details;
    QList<MovieTranslationInfo> translations;
    if (const std::shared_ptr<const TmdbService> tmdb = ref.read(tmdbServiceProvider); tmdb && tmdb->hasUsableKey()) {
        if (key.tmdbId && *key.tmdbId > 0) {
            try {
                details = co_await tmdb->getMovieById(*key.tmdbId);
            } catch (const TmdbUnavailableException &) {
                // An unavailable service leaves the record empty, which leads to the title search
                // below; other exceptions leave this function.
                details.reset();
            }
        }
        if (!details)
            details = co_await tmdb->searchMovie(n.title, year);
        // The found record's id comes before the key's own; 0 means neither is known, and then no
        // translations are asked for.
        const qint64 id = details ? details->id : key.tmdbId.value_or(0);
        if (id > 0)
            translations = co_await tmdb->getMovieTranslations(id);
    }
    QStringList identity;
    // A missing original title goes in as an empty string, which sameFilm skips.
    if (details)
        identity << details->title << details->originalTitle.value_or(QString());
    QList<AlternativeSource> out;
    for (const MovieTitleIndex::Match &match : index->sameFilm(key.streamId, target.name, target.year, identity, translations)) {
        AlternativeSource source{index->movies().at(match.position), match.title, std::nullopt, std::nullopt};
        if (match.translation && *match.translation < translations.size()) {
            source.translation = translations.at(*match.translation);
            const QString flag = flagEmojiForLanguage(source.translation->iso6391, source.translation->iso31661);
            if (!flag.isEmpty())
                source.flag = flag;
        }
        // The name's own language is used only if the matched translation gave no flag.
        if (!source.flag)
            source.flag = movieSourceFlag(source.movie);
        out.append(std::move(source));
    }
    co_return out;
}

QCoro::Task<std::shared_ptr<const CatalogMovieSameFilmLookup>> sameFilmLookupOf(QList<Movie> canonical)
{
    auto lookup = std::make_shared<CatalogMovieSameFilmLookup>(co_await CatalogMovieSameFilmLookup::movies(std::move(canonical)));
    co_return lookup;
}

const fw::FutureProvider<std::shared_ptr<const CatalogMovieSameFilmLookup>> movieSameFilmLookupProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::shared_ptr<const CatalogMovieSameFilmLookup>> {
        // Built from the canonical catalogue, whereas the title index takes the raw one.
        QList<Movie> canonical = co_await ref.watchAsync(vodMoviesCanonicalCatalogProvider);
        if (canonical.isEmpty())
            co_return {};
        co_return co_await sameFilmLookupOf(std::move(canonical));
    },
    {.name = "movieSameFilmLookupProvider"});

// Works only with a TMDB id above 0. It gathers titles from TMDB, finds matching entries, filters
// them by identity, then widens each accepted entry to its variant group.
QCoro::Task<QList<AlternativeSource>> sameFilmSources(fw::Ref &ref, MovieSourceKey key)
{
    QList<AlternativeSource> out;
    if (!key.tmdbId || *key.tmdbId <= 0)
        co_return out;
    const qint64 tmdbId = *key.tmdbId;
    const std::shared_ptr<const CatalogMovieSameFilmLookup> lookup = co_await ref.watchAsync(movieSameFilmLookupProvider);
    if (!lookup)
        co_return out;
    std::optional<TmdbMovie> details;
    QList<MovieTranslationInfo> translations;
    if (const std::shared_ptr<const TmdbService> tmdb = ref.read(tmdbServiceProvider); tmdb && tmdb->hasUsableKey()) {
        try {
            details = co_await tmdb->getMovieById(tmdbId);
        } catch (const TmdbUnavailableException &) {
            details.reset();
        }
        // Asked even when the record was unavailable, so the translated titles alone can still
        // feed the lookup.
        translations = co_await tmdb->getMovieTranslations(tmdbId);
    }
    QStringList titles;
    if (details) {
        titles << details->title;
        if (details->originalTitle)
            titles << *details->originalTitle;
    }
    for (const MovieTranslationInfo &t : translations)
        titles << t.title;
    const auto matches = lookup->find(titles, tmdbId, details ? details->releaseDate : std::nullopt);

    const std::optional<SourceVariantIndex> variants = co_await ref.watchAsync(movieSourceVariantIndexProvider);
    // The film and its own variants, which alternativeSources already covers, are excluded from
    // the start.
    QSet<qint64> known{key.streamId};
    for (qint64 id : variantIdsOf(variants, key.streamId))
        known.insert(id);
    // a confident match is judged from what is known (accepted unless it names another film); a
    // doubtful one only when TMDB resolves it to this film
    QList<Movie> accepted;
    QSet<qint64> taken;
    QSet<qint64> confident;
    for (const Movie &m : matches.sure) {
        // Marked before the filter, so a sure match rejected for naming another film can't come
        // back through the possible ones.
        confident.insert(m.streamId);
        // With a target id of 50, an entry with no id, 0 or 50 is accepted, and one with 51 is
        // dropped.
        if (!known.contains(m.streamId) && (!m.tmdbId || *m.tmdbId <= 0 || *m.tmdbId == tmdbId) && !taken.contains(m.streamId)) {
            accepted << m;
            taken.insert(m.streamId);
        }
    }
    QList<Movie> doubtful;
    for (const Movie &m : matches.possible)
        if (!known.contains(m.streamId) && !confident.contains(m.streamId))
            doubtful << m;
    if (!doubtful.isEmpty())
        accepted << co_await confirmDoubtfulSameFilm(ref.container(), std::move(doubtful), tmdbId);
    if (accepted.isEmpty())
        co_return out;
    // An entry without a variant group stands as a group of one.
    const auto groupOf = [&variants](const Movie &m) {
        QList<qint64> ids = variantIdsOf(variants, m.streamId);
        return ids.isEmpty() ? QList<qint64>{m.streamId} : ids;
    };
    // Ids are collected over all groups first, so the records are read in one request.
    QSet<qint64> wanted;
    for (const Movie &m : accepted)
        for (qint64 id : groupOf(m))
            if (!known.contains(id))
                wanted.insert(id);
    const QHash<qint64, Movie> members = co_await membersById(ref, wanted);
    // Starts from the known ids and grows, so groups that overlap list each source once.
    QSet<qint64> seen = known;
    for (const Movie &m : accepted)
        for (qint64 id : groupOf(m)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (members.contains(id))
                out.append(plainSource(members.value(id)));
            else if (m.streamId == id)
                out.append(plainSource(m));
        }
    co_return out;
}

} // namespace

const fw::FutureProviderFamily<QList<AlternativeSource>, MovieSourceKey> alternativeMovieSourcesProvider(
    [](fw::Ref &ref, const MovieSourceKey &key) -> QCoro::Task<QList<AlternativeSource>> {
        // The key is copied into the inner coroutine's parameter, so it stays valid across the
        // awaits there.
        co_return co_await alternativeSources(ref, MovieSourceKey(key));
    },
    {.name = "alternativeMovieSourcesProvider"});

const fw::FutureProviderFamily<QList<AlternativeSource>, MovieSourceKey> sameFilmMovieSourcesProvider(
    [](fw::Ref &ref, const MovieSourceKey &key) -> QCoro::Task<QList<AlternativeSource>> {
        co_return co_await sameFilmSources(ref, MovieSourceKey(key));
    },
    {.name = "sameFilmMovieSourcesProvider"});

const fw::ProviderFamily<QList<AlternativeSource>, MovieSourceKey> movieDetailSourcesProvider(
    [](fw::Ref &ref, const MovieSourceKey &key) {
        QList<AlternativeSource> joined;
        // A list that has no value yet adds nothing, so the first ready one shows without waiting
        // for the other. Both are watched, as are the preferences and device abilities, so a
        // change in any of them ranks the list again.
        if (const auto *alt = ref.watch(alternativeMovieSourcesProvider(key)).valueOrNull())
            joined += *alt;
        if (const auto *same = ref.watch(sameFilmMovieSourcesProvider(key)).valueOrNull())
            joined += *same;
        const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
        const DevicePlaybackCaps caps = ref.watch(devicePlaybackCapsProvider);
        return sortedBestFirst(joined, [&](const AlternativeSource &s) {
            return catalogVariantScore(detectCatalogVariantSignals(s.movie.name, CatalogSignalOptions::withExtension(s.movie.containerExtension)),
                                       prefs, caps);
        });
    },
    {.name = "movieDetailSourcesProvider", .autoDispose = true});

QSet<qint64> ChosenMovieSourcesNotifier::build()
{
    // The value isn't used; watching it is what makes this run again on a profile change and
    // return an empty set.
    ref().watch(activeProfileIdProvider);
    return {};
}

void ChosenMovieSourcesNotifier::choose(qint64 streamId)
{
    // Works on a copy and publishes it through setState rather than editing the held set. Choosing
    // the same id twice leaves the set unchanged.
    QSet<qint64> next = state();
    next.insert(streamId);
    setState(std::move(next));
}

const fw::NotifierProvider<ChosenMovieSourcesNotifier> chosenMovieSourcesProvider({.name = "chosenMovieSourcesProvider"});

} // namespace tavoro
