/*
 * Turns watch history into home rows of catalogue titles that resemble what was watched.
 * computeBecauseYouWatchedRows drives it: seeds are picked and ranked, each recommendation fetch
 * runs under a deadline, overlapping seeds are thinned out, and one matching call per kind serves
 * the kept seeds before the rows are cut. Seed order is priority throughout: an earlier seed beats
 * a later overlapping one and claims shared titles first. The JSON pair and _watchableRow work on
 * finished rows and are not called by the computation.
 */
#include "because_you_watched.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/models/title_normalization.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMetaObject>

#include <algorithm>

namespace tavoro {

namespace {

QString displaySeedTitle(const QString &title)
{
    const QString clean = normalizeVodTitle(title).title.trimmed();
    return clean.isEmpty() ? title.trimmed() : clean;
}

bool watchableMovie(const Movie &m, const QStringList &languages)
{
    return !catalogTitleIsForeignOnly(m.name, languages, m.containerExtension);
}

bool watchableShow(const Series &s, const QStringList &languages)
{
    return !catalogTitleIsForeignOnly(s.name, languages);
}

// Movies win over shows: with at least one movie the shows are ignored. _dropRedundantSeeds and
// cutBecauseYouWatchedRows decide a seed's kind by the same test, so the three must change
// together.
QSet<qint64> idsOf(const SeedRecs &s)
{
    QSet<qint64> ids;
    if (!s.movies.isEmpty()) {
        for (const TmdbMovie &m : s.movies)
            ids.insert(m.id);
    } else {
        for (const TmdbShow &t : s.shows)
            ids.insert(t.id);
    }
    return ids;
}

QJsonArray genreArray(const QList<qint64> &ids)
{
    QJsonArray out;
    for (qint64 id : ids)
        out.append(double(id));
    return out;
}

QJsonValue opt(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

// A task that gives up after a time: none when the clock wins.
template<typename T>
QCoro::Task<std::optional<T>> withDeadline(QCoro::Task<T> task, std::chrono::milliseconds limit, bool &failed)
{
    // Held through a shared_ptr by the runner, the timer and the awaiter, because a task slower
    // than the limit goes on running after this coroutine has returned and still touches the state
    // when it ends. The first side to set done decides the outcome; a later answer is dropped.
    struct Race {
        std::optional<T> value;
        bool done{false};
        bool failed{false};
        std::coroutine_handle<> waiter;
    };
    auto race = std::make_shared<Race>();
    auto finishWith = [](std::shared_ptr<Race> r) {
        if (r->done)
            return;
        r->done = true;
        // The waiter is taken out before it is resumed, so it resumes at most once. The queued
        // call lets the runner or the timer callback unwind first, instead of continuing the
        // caller inside it. With no waiter yet, done alone is enough, as await_ready sees it.
        if (auto h = std::exchange(r->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    };
    auto runner = [](QCoro::Task<T> t, std::shared_ptr<Race> r, decltype(finishWith) finish) -> QCoro::Task<> {
        try {
            T value = co_await std::move(t);
            if (!r->done)
                r->value = std::move(value);
        } catch (...) {
            if (!r->done)
                r->failed = true;
        }
        finish(r);
    };
    // QCoro tasks start at once, so the work is already under way when the timer is set, and may
    // even be finished.
    auto running = runner(std::move(task), race, finishWith);
    const fw::ClockHandle clock(fw::Clock::instance());
    const fw::TimerId timer = fw::Clock::instance().schedule(limit, [race, finishWith] {
        if (!race->done)
            race->failed = true;
        finishWith(race);
    });
    struct Wait {
        std::shared_ptr<Race> r;
        bool await_ready() const noexcept { return r->done; }
        void await_suspend(std::coroutine_handle<> h) { r->waiter = h; }
        void await_resume() const noexcept {}
    };
    co_await Wait{race};
    clock.cancel(timer);
    // The caller's flag is raised but not lowered here, so it must start as false.
    if (race->failed)
        failed = true;
    std::optional<T> value = race->value;
    co_return value;
}

} // namespace

// Thresholds include their lower bound: 0.65 gives 3, 0.64 gives 2, and anything under 0.12 gives
// 0.
int _seedEngagementRank(double progress)
{
    return progress >= 0.92 ? 4 : progress >= 0.65 ? 3 : progress >= 0.35 ? 2 : progress >= 0.12 ? 1 : 0;
}

// Cuts before it sorts: history order decides which titles become seeds, and engagement only
// orders those. A fully watched title behind twelve accepted seeds is therefore not considered.
QList<DiscoveryHistoryEntry> pickBecauseYouWatchedSeeds(const QList<DiscoveryHistoryEntry> &entries)
{
    QList<DiscoveryHistoryEntry> seeds;
    QSet<QString> picked;
    for (const DiscoveryHistoryEntry &e : entries) {
        if (seeds.size() >= becauseyouwatched::maxSeeds)
            break;
        if (e.type != QLatin1String("movie") && e.type != QLatin1String("series"))
            continue;
        // One set holds both keys: the underscore form catches the same entry again, the colon
        // form another entry whose title normalizes to the same text. The type prefix lets a movie
        // and a series share a title.
        const QString idKey = e.type + QLatin1Char('_') + QString::number(e.id);
        if (picked.contains(idKey))
            continue;
        const QString name = e.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString clean = normalizeVodTitle(name).title.trimmed();
        if (clean.isEmpty())
            continue;
        const QString titleKey = e.type + QLatin1Char(':') + normalizeForComparison(clean);
        if (picked.contains(titleKey))
            continue;
        picked.insert(idKey);
        picked.insert(titleKey);
        seeds.append(e);
    }
    // Higher rank first, newer first within a rank: progress 0.70 from yesterday comes before 0.40
    // from today, as rank 3 beats rank 2.
    std::stable_sort(seeds.begin(), seeds.end(), [](const DiscoveryHistoryEntry &a, const DiscoveryHistoryEntry &b) {
        const int ra = _seedEngagementRank(a.progress);
        const int rb = _seedEngagementRank(b.progress);
        return ra != rb ? ra > rb : a.timestamp > b.timestamp;
    });
    return seeds;
}

// Compares each seed with the kept ones only, so the earlier seed stays and a dropped seed cannot
// push out a later one.
QList<SeedRecs> _dropRedundantSeeds(const QList<SeedRecs> &seeds)
{
    QList<SeedRecs> kept;
    QList<std::pair<bool, QSet<qint64>>> keptSets;
    for (const SeedRecs &s : seeds) {
        const QSet<qint64> ids = idsOf(s);
        if (ids.isEmpty())
            continue;
        const bool movies = !s.movies.isEmpty();
        bool redundant = false;
        for (const auto &[kind, other] : keptSets) {
            if (kind != movies)
                continue;
            const qsizetype shared = std::count_if(ids.begin(), ids.end(), [&other](qint64 id) { return other.contains(id); });
            // The share is taken of the smaller set, so a short list contained in a long one
            // counts as a repeat: 3 shared between 4 and 20 gives 0.75 and is dropped, while 10
            // shared between 20 and 20 gives exactly 0.5 and stays. Neither set can be empty here,
            // so the divisor is at least 1.
            if (double(shared) / double(std::min(ids.size(), other.size())) > becauseyouwatched::redundantOverlap) {
                redundant = true;
                break;
            }
        }
        if (redundant)
            continue;
        kept.append(s);
        keptSets.append({movies, ids});
    }
    return kept;
}

// Keeps the order of the recommendations and leaves out the seed's own catalogue entry. Only
// matched titles count towards the limit, so misses near the front are made up from further down
// the list.
std::optional<BecauseYouWatchedRow> _buildRowFromMatches(const SeedRecs &seed, const QHash<qint64, MatchedRecommendedMovie> &movies,
                                                         const QHash<qint64, MatchedRecommendedShow> &shows)
{
    BecauseYouWatchedRow row{seed.seed.name.trimmed(), seed.tmdbId, {}, {}};
    for (const TmdbMovie &m : seed.movies) {
        if (row.movies.size() >= becauseyouwatched::titlesPerRow)
            break;
        const auto it = movies.constFind(m.id);
        if (it != movies.constEnd() && it->iptv.streamId != seed.seed.id)
            row.movies.append(*it);
    }
    for (const TmdbShow &s : seed.shows) {
        if (row.shows.size() >= becauseyouwatched::titlesPerRow)
            break;
        const auto it = shows.constFind(s.id);
        if (it != shows.constEnd() && it->iptv.seriesId != seed.seed.id)
            row.shows.append(*it);
    }
    if (row.movies.isEmpty() && row.shows.isEmpty())
        return std::nullopt;
    return row;
}

// Despite the name, the catalogue is not consulted: titles already shown in earlier full rows are
// removed. The input was cut to the limit before, so removed titles are not replaced: 18 with 4
// consumed leaves 14. The raw seed name becomes the display title here.
std::optional<BecauseYouWatchedRow> _dedupeRowAgainstCatalog(const BecauseYouWatchedRow &row, const QSet<qint64> &consumedMovies,
                                                             const QSet<qint64> &consumedShows)
{
    BecauseYouWatchedRow out{displaySeedTitle(row.watchedTitle), row.seedTmdbId, {}, {}};
    for (const auto &m : row.movies)
        if (!consumedMovies.contains(m.tmdb.id) && out.movies.size() < becauseyouwatched::titlesPerRow)
            out.movies.append(m);
    for (const auto &s : row.shows)
        if (!consumedShows.contains(s.tmdb.id) && out.shows.size() < becauseyouwatched::titlesPerRow)
            out.shows.append(s);
    if (out.movies.isEmpty() && out.shows.isEmpty())
        return std::nullopt;
    return out;
}

// A row with at least fullRowTitles cards is output at once. Smaller ones only compete to be the
// fallback of their kind, used when that kind got no full row.
QList<BecauseYouWatchedRow> cutBecauseYouWatchedRows(const QList<SeedRecs> &seeds, const QHash<qint64, MatchedRecommendedMovie> &movies,
                                                     const QHash<qint64, MatchedRecommendedShow> &shows)
{
    int movieRows = 0;
    int showRows = 0;
    std::optional<BecauseYouWatchedRow> smallMovie;
    std::optional<BecauseYouWatchedRow> smallShow;
    QSet<qint64> consumedMovies;
    QSet<qint64> consumedShows;
    QList<BecauseYouWatchedRow> out;
    const int limit = becauseyouwatched::rowsPerKind;
    for (const SeedRecs &seed : seeds) {
        if (movieRows >= limit && showRows >= limit)
            break;
        const bool movieSeed = !seed.movies.isEmpty();
        if ((movieSeed ? movieRows : showRows) >= limit)
            continue;
        const auto built = _buildRowFromMatches(seed, movies, shows);
        if (!built)
            continue;
        const auto row = _dedupeRowAgainstCatalog(*built, consumedMovies, consumedShows);
        if (!row)
            continue;
        const qsizetype cards = row->movies.size() + row->shows.size();
        if (cards >= becauseyouwatched::fullRowTitles) {
            // Only full rows claim their titles, so a small row that may never be output takes
            // nothing from later seeds.
            for (const auto &m : row->movies)
                consumedMovies.insert(m.tmdb.id);
            for (const auto &s : row->shows)
                consumedShows.insert(s.tmdb.id);
            out.append(*row);
            ++(movieSeed ? movieRows : showRows);
            continue;
        }
        auto &small = movieSeed ? smallMovie : smallShow;
        // The largest small row wins, and on a tie the earlier seed's stays.
        if (!small || cards > small->movies.size() + small->shows.size())
            small = row;
    }
    // The fallbacks come after the full rows. Each was deduplicated against the full rows known at
    // its turn, so it may share titles with one cut later.
    if (movieRows == 0 && smallMovie)
        out.append(*smallMovie);
    if (showRows == 0 && smallShow)
        out.append(*smallShow);
    return out;
}

QJsonObject _rowToJson(const BecauseYouWatchedRow &row)
{
    QJsonArray movies;
    for (const auto &m : row.movies) {
        const TmdbMovie &t = m.tmdb;
        movies.append(QJsonObject{{"tmdb", QJsonObject{{"id", double(t.id)},
                                                       {"title", t.title},
                                                       {"original_title", opt(t.originalTitle)},
                                                       {"overview", t.overview},
                                                       {"poster_path", opt(t.posterPath)},
                                                       {"backdrop_path", opt(t.backdropPath)},
                                                       {"vote_average", t.voteAverage},
                                                       {"release_date", opt(t.releaseDate)},
                                                       {"genre_ids", genreArray(t.genreIds)}}},
                                  {"iptv", m.iptv.toJson()}});
    }
    QJsonArray shows;
    for (const auto &s : row.shows) {
        const TmdbShow &t = s.tmdb;
        shows.append(QJsonObject{{"tmdb", QJsonObject{{"id", double(t.id)},
                                                      {"name", t.name},
                                                      {"overview", t.overview},
                                                      {"poster_path", opt(t.posterPath)},
                                                      {"backdrop_path", opt(t.backdropPath)},
                                                      {"vote_average", t.voteAverage},
                                                      {"first_air_date", opt(t.firstAirDate)},
                                                      {"genre_ids", genreArray(t.genreIds)}}},
                                 {"iptv", s.iptv.toJson()}});
    }
    return {{"watchedTitle", row.watchedTitle},
            {"seedTmdbId", row.seedTmdbId ? QJsonValue(double(*row.seedTmdbId)) : QJsonValue()},
            {"movies", movies},
            {"shows", shows}};
}

// Reads what _rowToJson writes and tolerates damage: an item without both objects, or whose TMDB
// part does not parse, is skipped, and a row left without items is none.
std::optional<BecauseYouWatchedRow> _rowFromJson(const QJsonObject &json)
{
    BecauseYouWatchedRow row;
    row.watchedTitle = json.value(QStringLiteral("watchedTitle")).toString();
    const QJsonValue seed = json.value(QStringLiteral("seedTmdbId"));
    // Ids are stored as JSON doubles. The bound keeps the conversion to qint64 defined and within
    // the integers a double holds exactly (2^53 is about 9.007e15). A value outside it leaves the
    // row without a seed id.
    if (seed.isDouble() && std::isfinite(seed.toDouble()) && std::abs(seed.toDouble()) < 9e15)
        row.seedTmdbId = qint64(seed.toDouble());
    for (const QJsonValue &v : json.value(QStringLiteral("movies")).toArray()) {
        const QJsonObject item = v.toObject();
        if (!item.value(QStringLiteral("tmdb")).isObject() || !item.value(QStringLiteral("iptv")).isObject())
            continue;
        const auto tmdb = TmdbMovie::fromJson(item.value(QStringLiteral("tmdb")).toObject());
        if (tmdb)
            row.movies.append({*tmdb, Movie::fromJson(item.value(QStringLiteral("iptv")).toObject())});
    }
    for (const QJsonValue &v : json.value(QStringLiteral("shows")).toArray()) {
        const QJsonObject item = v.toObject();
        if (!item.value(QStringLiteral("tmdb")).isObject() || !item.value(QStringLiteral("iptv")).isObject())
            continue;
        const auto tmdb = TmdbShow::fromJson(item.value(QStringLiteral("tmdb")).toObject());
        if (tmdb)
            row.shows.append({*tmdb, Series::fromJson(item.value(QStringLiteral("iptv")).toObject())});
    }
    if (row.movies.isEmpty() && row.shows.isEmpty())
        return std::nullopt;
    return row;
}

// Applies to a finished row the language test that fresh matches pass in
// computeBecauseYouWatchedRows. Order and title are kept; no titles left means no row.
std::optional<BecauseYouWatchedRow> _watchableRow(const BecauseYouWatchedRow &row, const QStringList &languages)
{
    BecauseYouWatchedRow out{row.watchedTitle, row.seedTmdbId, {}, {}};
    for (const auto &m : row.movies)
        if (watchableMovie(m.iptv, languages))
            out.movies.append(m);
    for (const auto &s : row.shows)
        if (watchableShow(s.iptv, languages))
            out.shows.append(s);
    if (out.movies.isEmpty() && out.shows.isEmpty())
        return std::nullopt;
    return out;
}

QCoro::Task<BecauseYouWatchedResult> computeBecauseYouWatchedRows(QList<DiscoveryHistoryEntry> entries, QStringList languages,
                                                                  BecauseYouWatchedSeams seams)
{
    BecauseYouWatchedResult result;
    const QList<DiscoveryHistoryEntry> seeds = pickBecauseYouWatchedSeeds(entries);
    if (seeds.isEmpty())
        co_return result;

    QList<SeedRecs> withRecs;
    // The tasks of a batch start together, each with its own deadline, and the next batch waits
    // for the last of them. Twelve seeds run as 5, 5 and 2.
    for (qsizetype start = 0; start < seeds.size(); start += becauseyouwatched::fetchBatch) {
        std::vector<QCoro::Task<std::optional<std::optional<SeedRecs>>>> batch;
        std::vector<std::shared_ptr<bool>> flags;
        for (qsizetype i = start; i < std::min(seeds.size(), start + becauseyouwatched::fetchBatch); ++i) {
            // withDeadline keeps a reference to the flag, so each flag has its own allocation; a
            // bool stored inside the growing vector could move.
            flags.push_back(std::make_shared<bool>(false));
            batch.push_back(withDeadline(seams.fetchSeedRecs(seeds[i]), becauseyouwatched::fetchTimeout, *flags.back()));
        }
        // Awaiting in index order keeps withRecs in seed order, whichever answer arrives first.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const std::optional<std::optional<SeedRecs>> answer = co_await std::move(batch[i]);
            if (*flags[i])
                result.incomplete = true;
            // The outer optional is none after a failure or timeout, the inner one when the seed
            // has no recommendations. Only the first case makes the result incomplete.
            if (answer && *answer)
                withRecs.append(**answer);
        }
    }
    const QList<SeedRecs> kept = _dropRedundantSeeds(withRecs);

    QList<TmdbMovie> allMovies;
    QList<TmdbShow> allShows;
    QHash<qint64, qsizetype> moviePos;
    QHash<qint64, qsizetype> showPos;
    for (const SeedRecs &s : kept) {
        for (const TmdbMovie &m : s.movies) {
            // Each title is sent to the matcher once, however many seeds recommend it. A repeat
            // replaces the record but keeps the first position.
            if (const auto it = moviePos.constFind(m.id); it != moviePos.constEnd()) {
                allMovies[*it] = m;
            } else {
                moviePos.insert(m.id, allMovies.size());
                allMovies.append(m);
            }
        }
        for (const TmdbShow &t : s.shows) {
            if (const auto it = showPos.constFind(t.id); it != showPos.constEnd()) {
                allShows[*it] = t;
            } else {
                showPos.insert(t.id, allShows.size());
                allShows.append(t);
            }
        }
    }
    // Keyed by TMDB id, which is what _buildRowFromMatches looks up. Entries that fail the
    // language test are left out here, so they take no slot in a row.
    QHash<qint64, MatchedRecommendedMovie> movieMatches;
    if (!allMovies.isEmpty())
        for (const auto &m : co_await seams.matchMovies(allMovies))
            if (watchableMovie(m.iptv, languages))
                movieMatches.insert(m.tmdb.id, m);
    QHash<qint64, MatchedRecommendedShow> showMatches;
    if (!allShows.isEmpty())
        for (const auto &s : co_await seams.matchShows(allShows))
            if (watchableShow(s.iptv, languages))
                showMatches.insert(s.tmdb.id, s);
    result.rows = cutBecauseYouWatchedRows(kept, movieMatches, showMatches);
    co_return result;
}

} // namespace tavoro
