/*
 * Requests TMDB data and turns the JSON answers into typed values. The public methods hand the
 * shared, constant state to free coroutines that take their arguments by value, so a running
 * request does not depend on the service object. Failures follow three patterns: lookups through
 * orFallback let an outage through and replace other errors with an empty value; credits,
 * translations and trailers turn errors into an empty answer; trending, discover and genre calls
 * pass errors on. The parsers skip entries they cannot read instead of rejecting the answer.
 */
#include "tmdb_service.h"

#include "tmdb_service_state.h"
#include "trailer_scoring.h"

#include "core/models/json_read.h"
#include "core/models/tmdb_image_host.h"
#include "core/models/whole_number.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/worker_pool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace tavoro {

namespace {

using tmdbtransport::get;
using tmdbtransport::getBody;

const QString kResults = QStringLiteral("results");

// Lets a method that is not a coroutine itself answer at once through its task return type,
// without a request.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// Awaits the task and answers with the fallback when it throws. An outage is rethrown if
// passUnavailable is set, so the caller can tell "try again later" from "nothing there"; otherwise
// it gives the fallback without a log entry.
template<typename T>
QCoro::Task<T> orFallback(QCoro::Task<T> task, T fallback, bool passUnavailable)
{
    try {
        co_return co_await std::move(task);
    } catch (const TmdbUnavailableException &) {
        if (passUnavailable)
            throw;
    } catch (const std::exception &) {
        fw::logCaught("tavoro.tmdb", "a TMDB request with a fallback");
    }
    co_return fallback;
}

QString idPath(const char *prefix, qint64 id, const char *suffix = "")
{
    return QString::fromLatin1(prefix) + QString::number(id) + QString::fromLatin1(suffix);
}

// Cast entries: any entry of the kept head that is not an object fails the whole call.
std::optional<QList<QJsonObject>> castHead(const QJsonObject &answer)
{
    // A missing or malformed cast reads as an empty array, so it gives an empty list and not a
    // failure. Entries past the kept head are not examined.
    const QJsonArray cast = answer.value(QStringLiteral("cast")).toArray();
    QList<QJsonObject> out;
    for (qsizetype i = 0; i < cast.size() && i < tmdb::creditsKept; ++i) {
        if (!cast.at(i).isObject())
            return std::nullopt;
        out.append(cast.at(i).toObject());
    }
    return out;
}

// The two empty answers differ: no value means that the request failed or an entry was malformed,
// an empty list means that TMDB named no cast.
QCoro::Task<std::optional<QList<QJsonObject>>> credits(TmdbState state, QString path)
{
    try {
        const QJsonObject answer = co_await get(state, path);
        co_return castHead(answer);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// The field names the key of the translated title, which differs between movies and shows. A
// failed request looks the same as a title without translations.
QCoro::Task<QList<MovieTranslationInfo>> translations(TmdbState state, QString path, QString field)
{
    try {
        const QJsonObject answer = co_await get(state, path);
        co_return _translationsFrom(answer, field);
    } catch (const std::exception &) {
        co_return QList<MovieTranslationInfo>{};
    }
}

// An entry with id 0 leads nowhere, as movieById and showById refuse ids below 1.
template<typename T>
QList<T> withoutIdZero(QList<T> list)
{
    list.removeIf([](const T &t) { return t.id == 0; });
    return list;
}

// Does not catch request errors; getMovieById wraps it in orFallback, which decides what becomes
// of them.
QCoro::Task<std::optional<TmdbMovie>> movieById(TmdbState state, qint64 id)
{
    if (id < 1)
        co_return std::nullopt;
    const QJsonObject answer = co_await get(state, idPath("/movie/", id));
    co_return TmdbMovie::fromJson(answer);
}

QCoro::Task<std::optional<TmdbShow>> showById(TmdbState state, qint64 id)
{
    if (id < 1)
        co_return std::nullopt;
    const QJsonObject answer = co_await get(state, idPath("/tv/", id));
    co_return TmdbShow::fromJson(answer);
}

// Fetches the raw body instead of parsed JSON so that the parsing, too, can move off the calling
// thread. Only the show id is checked; season 0 is requested like the others.
QCoro::Task<SeasonEpisodeMedia> seasonEpisodes(TmdbState state, qint64 tvId, int season)
{
    if (tvId < 1)
        co_return SeasonEpisodeMedia{};
    const QByteArray body = co_await getBody(state, idPath("/tv/", tvId) + QStringLiteral("/season/") + QString::number(season),
                                             {}, std::nullopt, true);
    // The limit counts decoded UTF-16 units, not bytes, so accented or non-Latin text counts for
    // less than its size on the wire. Below it, handing the work to the pool is skipped.
    if (QString::fromUtf8(body).size() < tmdb::backgroundSeasonChars)
        co_return _seasonEpisodesFromJson(body);
    // The job gets the body as an argument and captures nothing, so the worker touches no state of
    // the service.
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), body,
                                           [](const QByteArray &b) { return _seasonEpisodesFromJson(b); });
}

QCoro::Task<QList<TmdbMovie>> trendingMoviesPage(TmdbState state, int page, std::optional<QString> language)
{
    const QJsonObject answer = co_await get(state, QStringLiteral("/trending/movie/week"),
                                            {{QStringLiteral("page"), QString::number(page)}}, language);
    co_return tmdbMoviesFrom(answer);
}

QCoro::Task<QList<TmdbShow>> trendingShowsPage(TmdbState state, int page)
{
    const QJsonObject answer =
        co_await get(state, QStringLiteral("/trending/tv/week"), {{QStringLiteral("page"), QString::number(page)}});
    co_return tmdbShowsFrom(answer);
}

// Keeps the first place of a title that turns up on several pages: ids 5, 7 and then 7, 9 give 5,
// 7, 9. The caller must pass the same seen set for all pages of one list.
template<typename T>
void appendFirstOfEachId(QList<T> &out, QSet<qint64> &seen, const QList<T> &page)
{
    for (const T &t : page) {
        if (seen.contains(t.id))
            continue;
        seen.insert(t.id);
        out.append(t);
    }
}

QCoro::Task<QList<TmdbMovie>> trendingMovies(TmdbState state, int count, std::optional<QString> language)
{
    // all pages at once; one failed page fails the whole call
    std::vector<QCoro::Task<QList<TmdbMovie>>> pages;
    // A QCoro task starts running when it is created, so this loop sends the requests and the next
    // one only collects them. A count below 1 sends nothing and gives an empty list.
    for (int page = 1; page <= count; ++page)
        pages.push_back(trendingMoviesPage(state, page, language));
    QList<TmdbMovie> out;
    QSet<qint64> seen;
    std::exception_ptr failure;
    // Awaiting in page order keeps TMDB's ranking, whichever page arrives first.
    for (auto &page : pages) {
        try {
            appendFirstOfEachId(out, seen, co_await std::move(page));
        } catch (...) {
            // The remaining pages are still awaited after a failure, and the first error in page
            // order is the one reported.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return out;
}

// Here the pages run one after the other: the second is requested only once the first has arrived,
// and a failure of either leaves through the caller.
QCoro::Task<QList<TmdbShow>> trendingShows(TmdbState state)
{
    QList<TmdbShow> out;
    QSet<qint64> seen;
    appendFirstOfEachId(out, seen, co_await trendingShowsPage(state, 1));
    appendFirstOfEachId(out, seen, co_await trendingShowsPage(state, 2));
    co_return out;
}

// Builds the parameters for both discover endpoints, which name their year and date filters
// differently. Filters that are not set are left out.
TmdbQuery discoverQuery(const TmdbDiscoverQuery &q, bool movies)
{
    TmdbQuery query;
    if (q.year)
        query.append({movies ? QStringLiteral("primary_release_year") : QStringLiteral("first_air_date_year"),
                      QString::number(*q.year)});
    query.append({QStringLiteral("sort_by"), q.sortBy});
    if (movies)
        query.append({QStringLiteral("include_adult"), QStringLiteral("false")});
    query.append({QStringLiteral("page"), QString::number(q.page)});
    // A single genre takes precedence; the list is read only when it is absent.
    if (q.genreId) {
        query.append({QStringLiteral("with_genres"), QString::number(*q.genreId)});
    } else if (!q.genreIds.isEmpty()) {
        QStringList ids;
        for (int id : q.genreIds)
            ids.append(QString::number(id));
        // TMDB reads the bar as "or": 28 and 12 become "28|12" and find titles of either genre.
        query.append({QStringLiteral("with_genres"), ids.join(QLatin1Char('|'))});
    }
    // The filter is "less than or equal", so the given day itself is included.
    if (q.releasedBefore)
        query.append({movies ? QStringLiteral("primary_release_date.lte") : QStringLiteral("first_air_date.lte"),
                      *q.releasedBefore});
    if (q.minVoteCount)
        query.append({QStringLiteral("vote_count.gte"), QString::number(*q.minVoteCount)});
    return query;
}

QCoro::Task<QList<TmdbMovie>> discoverMoviesIn(TmdbState state, TmdbDiscoverQuery q)
{
    co_return tmdbMoviesFrom(co_await get(state, QStringLiteral("/discover/movie"), discoverQuery(q, true)));
}

QCoro::Task<QList<TmdbShow>> discoverShowsIn(TmdbState state, TmdbDiscoverQuery q)
{
    co_return tmdbShowsFrom(co_await get(state, QStringLiteral("/discover/tv"), discoverQuery(q, false)));
}

QCoro::Task<QMap<int, QString>> genres(TmdbState state, QString path)
{
    co_return _genresFrom(co_await get(state, path));
}

// Serves recommendations and similar titles alike, with the suffix picking the list. An id below 1
// gives an empty list without a request.
QCoro::Task<QList<TmdbMovie>> movieList(TmdbState state, qint64 id, QString suffix, int page)
{
    if (id < 1)
        co_return QList<TmdbMovie>{};
    const QJsonObject answer = co_await get(state, idPath("/movie/", id) + suffix, {{QStringLiteral("page"), QString::number(page)}});
    co_return withoutIdZero(tmdbMoviesFrom(answer));
}

QCoro::Task<QList<TmdbShow>> showList(TmdbState state, qint64 id, QString suffix, int page)
{
    if (id < 1)
        co_return QList<TmdbShow>{};
    const QJsonObject answer = co_await get(state, idPath("/tv/", id) + suffix, {{QStringLiteral("page"), QString::number(page)}});
    co_return withoutIdZero(tmdbShowsFrom(answer));
}

// Unlike castHead, this skips a malformed entry and keeps the rest, and it sets no limit on the
// count. A failed request gives an empty list.
QCoro::Task<QList<QJsonObject>> personCredits(TmdbState state, qint64 personId)
{
    try {
        const QJsonObject answer = co_await get(state, idPath("/person/", personId, "/combined_credits"));
        QList<QJsonObject> out;
        for (const QJsonValue &v : answer.value(QStringLiteral("cast")).toArray())
            if (v.isObject())
                out.append(v.toObject());
        co_return out;
    } catch (const std::exception &) {
        co_return QList<QJsonObject>{};
    }
}

// The metadata language, then English unless that is it, then no language at all.
QCoro::Task<std::optional<QString>> youtubeTrailerKey(TmdbState state, QString path)
{
    // For "fr-FR" the passes are fr-FR, en-US and none; for "en-us" just two, as the comparison
    // ignores case.
    QList<std::optional<QString>> languages{state->language};
    if (state->language.compare(QLatin1String("en-us"), Qt::CaseInsensitive) != 0)
        languages.append(QStringLiteral("en-US"));
    languages.append(std::nullopt);
    QList<QJsonObject> candidates;
    // The passes run in turn, and all of them run even when the first finds videos, so the final
    // choice sees every candidate. The same video may be in the list more than once.
    for (const auto &language : languages) {
        try {
            // The last flag is false only for the pass without a language, which leaves the
            // parameter out altogether.
            const QJsonObject answer = co_await get(state, path, {}, language, language.has_value());
            for (const QJsonValue &v : answer.value(kResults).toArray())
                if (v.isObject())
                    candidates.append(v.toObject());
        } catch (const std::exception &) {
            // a failing request adds nothing
            fw::logCaught("tavoro.tmdb", "a TMDB search in one language");
        }
    }
    co_return pickTmdbYoutubeTrailerKey(candidates, state->language);
}

} // namespace

// ---------------------------------------------------------------- parsers

SeasonEpisodeMedia _seasonEpisodesFromJson(const QByteArray &body)
{
    SeasonEpisodeMedia out;
    // A body that is not a JSON object becomes an empty object here, and the result is then an
    // empty season rather than an error.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    // Treats blank text and the literal word "null" as missing, so neither is shown as an
    // overview.
    auto present = [](const QJsonValue &v) -> std::optional<QString> {
        const auto text = jsonText(v);
        if (!text)
            return std::nullopt;
        const QString t = text->trimmed();
        if (t.isEmpty() || t == QLatin1String("null"))
            return std::nullopt;
        return t;
    };
    for (const QJsonValue &v : answer.value(QStringLiteral("episodes")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        const QJsonValue number = e.value(QStringLiteral("episode_number"));
        // A number sent as text ("3") is not accepted; without a usable number the episode has no
        // key to be stored under.
        if (!number.isDouble())
            continue;
        const auto episode = truncatedWholeNumber<int>(number.toDouble());
        if (!episode)
            continue;
        EpisodeTmdbMedia media;
        if (const auto still = jsonText(e.value(QStringLiteral("still_path")));
            still && !still->isEmpty() && *still != QLatin1String("null"))
            media.stillUrl = tmdbImageBaseUrl() + QStringLiteral("/t/p/w780") + *still;
        media.overview = present(e.value(QStringLiteral("overview")));
        // Stored even when both image and overview are missing, so the episode is still known to
        // exist.
        out.insert(*episode, media);
    }
    return out;
}

// Keeps a translation only if it has both a title and a language. The country is optional and
// stays unset when absent.
QList<MovieTranslationInfo> _translationsFrom(const QJsonObject &answer, const QString &titleField)
{
    QList<MovieTranslationInfo> out;
    for (const QJsonValue &v : answer.value(QStringLiteral("translations")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject entry = v.toObject();
        const QJsonValue data = entry.value(QStringLiteral("data"));
        if (!data.isObject())
            continue;
        const QString title = jsonTextOr(data.toObject().value(titleField)).trimmed();
        if (title.isEmpty())
            continue;
        const QString language = jsonTextOr(entry.value(QStringLiteral("iso_639_1"))).trimmed();
        if (language.isEmpty())
            continue;
        std::optional<QString> country;
        if (const auto c = jsonText(entry.value(QStringLiteral("iso_3166_1"))))
            country = c->trimmed();
        // Only the language is put in lower case; the country keeps the case it came with.
        out.append({language.toLower(), country, title});
    }
    return out;
}

// The map orders genres by id, not as received. An id given twice keeps the later name, and a
// genre without a readable name is still stored.
QMap<int, QString> _genresFrom(const QJsonObject &answer)
{
    QMap<int, QString> out;
    for (const QJsonValue &v : answer.value(QStringLiteral("genres")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject g = v.toObject();
        const QJsonValue id = g.value(QStringLiteral("id"));
        if (!id.isDouble())
            continue;
        if (const auto whole = truncatedWholeNumber<int>(id.toDouble()))
            out.insert(*whole, jsonTextOr(g.value(QStringLiteral("name"))));
    }
    return out;
}

// An entry that is no object, or that fromJson declines, costs only itself; the others keep their
// order. A missing result list gives an empty one.
QList<TmdbMovie> tmdbMoviesFrom(const QJsonObject &answer)
{
    QList<TmdbMovie> out;
    for (const QJsonValue &v : answer.value(kResults).toArray())
        if (v.isObject())
            if (auto movie = TmdbMovie::fromJson(v.toObject()))
                out.append(std::move(*movie));
    return out;
}

QList<TmdbShow> tmdbShowsFrom(const QJsonObject &answer)
{
    QList<TmdbShow> out;
    for (const QJsonValue &v : answer.value(kResults).toArray())
        if (v.isObject())
            if (auto show = TmdbShow::fromJson(v.toObject()))
                out.append(std::move(*show));
    return out;
}

// ---------------------------------------------------------------- service

TmdbService::TmdbService(std::shared_ptr<fw::HttpClient> http, QString apiKey, QString language,
                         TmdbKeyRejected onKeyRejected, TmdbServiceOptions options)
    : m_state(std::make_shared<const State>(
          State{std::move(http), apiKey.trimmed(), std::move(language), std::move(onKeyRejected), std::move(options)}))
{
}

// The reference points into the shared state, so copy the text if it must outlive the service.
const QString &TmdbService::language() const
{
    return m_state->language;
}

// The constructor trims the key, so one made of spaces counts as empty here. This looks at the
// key's text only and asks TMDB nothing.
bool TmdbService::hasUsableKey() const
{
    return !m_state->apiKey.isEmpty() && m_state->apiKey != QLatin1String(tmdb::placeholderKey);
}

// Adds no fallback: whatever the request throws reaches the caller.
QCoro::Task<QJsonObject> TmdbService::getJson(QString path, QList<std::pair<QString, QString>> query,
                                              std::optional<QString> languageOverride, bool includeLanguage) const
{
    return get(m_state, std::move(path), std::move(query), std::move(languageOverride), includeLanguage);
}

// No value can mean an id below 1, an answer that was not readable as a movie, or an error other
// than an outage. An outage is thrown, so a cell can arrange a later retry.
QCoro::Task<std::optional<TmdbMovie>> TmdbService::getMovieById(qint64 id) const
{
    return orFallback<std::optional<TmdbMovie>>(movieById(m_state, id), std::nullopt, true);
}

QCoro::Task<std::optional<TmdbShow>> TmdbService::getShowById(qint64 id) const
{
    return orFallback<std::optional<TmdbShow>>(showById(m_state, id), std::nullopt, true);
}

QCoro::Task<std::optional<QList<QJsonObject>>> TmdbService::getMovieCredits(qint64 id) const
{
    return credits(m_state, idPath("/movie/", id, "/credits"));
}

QCoro::Task<std::optional<QList<QJsonObject>>> TmdbService::getShowCredits(qint64 id) const
{
    return credits(m_state, idPath("/tv/", id, "/credits"));
}

QCoro::Task<QList<MovieTranslationInfo>> TmdbService::getMovieTranslations(qint64 id) const
{
    // The check is made here because the translations coroutine receives a finished path and
    // cannot see the id.
    if (id < 1)
        return ready(QList<MovieTranslationInfo>{});
    return translations(m_state, idPath("/movie/", id, "/translations"), QStringLiteral("title"));
}

// Shows carry their translated title under "name", where movies use "title".
QCoro::Task<QList<MovieTranslationInfo>> TmdbService::getShowTranslations(qint64 id) const
{
    return translations(m_state, idPath("/tv/", id, "/translations"), QStringLiteral("name"));
}

// An empty season can also stand for a failed request; only an outage is thrown.
QCoro::Task<SeasonEpisodeMedia> TmdbService::getTvSeasonEpisodes(qint64 tvId, int season) const
{
    return orFallback<SeasonEpisodeMedia>(seasonEpisodes(m_state, tvId, season), {}, true);
}

QCoro::Task<QList<TmdbMovie>> TmdbService::getTrendingMoviesPage(int page, std::optional<QString> language) const
{
    return trendingMoviesPage(m_state, page, std::move(language));
}

// The count is a number of pages, not of titles: 3 asks for pages 1 to 3 and may return fewer
// titles than they hold, as repeats are dropped.
QCoro::Task<QList<TmdbMovie>> TmdbService::getTrendingMovies(int count, std::optional<QString> language) const
{
    return trendingMovies(m_state, count, std::move(language));
}

QCoro::Task<QList<TmdbShow>> TmdbService::getTrendingShowsPage(int page) const
{
    return trendingShowsPage(m_state, page);
}

QCoro::Task<QList<TmdbShow>> TmdbService::getTrendingShows() const
{
    return trendingShows(m_state);
}

// Errors are not replaced by an empty list, so an empty answer really means that nothing matched
// the filters.
QCoro::Task<QList<TmdbMovie>> TmdbService::discoverMovies(TmdbDiscoverQuery query) const
{
    return discoverMoviesIn(m_state, std::move(query));
}

QCoro::Task<QList<TmdbShow>> TmdbService::discoverShows(TmdbDiscoverQuery query) const
{
    return discoverShowsIn(m_state, std::move(query));
}

QCoro::Task<QMap<int, QString>> TmdbService::movieGenres() const
{
    return genres(m_state, QStringLiteral("/genre/movie/list"));
}

QCoro::Task<QMap<int, QString>> TmdbService::showGenres() const
{
    return genres(m_state, QStringLiteral("/genre/tv/list"));
}

QCoro::Task<QList<TmdbMovie>> TmdbService::getMovieRecommendations(qint64 id, int page) const
{
    return orFallback<QList<TmdbMovie>>(movieList(m_state, id, QStringLiteral("/recommendations"), page), {}, true);
}

// Reads the first page only, while recommendations let the caller choose one.
QCoro::Task<QList<TmdbMovie>> TmdbService::getMovieSimilar(qint64 id) const
{
    return orFallback<QList<TmdbMovie>>(movieList(m_state, id, QStringLiteral("/similar"), 1), {}, true);
}

QCoro::Task<QList<TmdbShow>> TmdbService::getTvRecommendations(qint64 id, int page) const
{
    return orFallback<QList<TmdbShow>>(showList(m_state, id, QStringLiteral("/recommendations"), page), {}, true);
}

QCoro::Task<QList<TmdbShow>> TmdbService::getTvSimilar(qint64 id) const
{
    return orFallback<QList<TmdbShow>>(showList(m_state, id, QStringLiteral("/similar"), 1), {}, true);
}

QCoro::Task<QList<QJsonObject>> TmdbService::getPersonCombinedCredits(qint64 personId) const
{
    return personCredits(m_state, personId);
}

// No key can mean that no candidate was picked or that the requests failed; the failures are
// logged but not thrown.
QCoro::Task<std::optional<QString>> TmdbService::getMovieYoutubeTrailerKey(qint64 id) const
{
    if (id < 1)
        return ready(std::optional<QString>{});
    return youtubeTrailerKey(m_state, idPath("/movie/", id, "/videos"));
}

QCoro::Task<std::optional<QString>> TmdbService::getTvYoutubeTrailerKey(qint64 id) const
{
    if (id < 1)
        return ready(std::optional<QString>{});
    return youtubeTrailerKey(m_state, idPath("/tv/", id, "/videos"));
}

} // namespace tavoro
