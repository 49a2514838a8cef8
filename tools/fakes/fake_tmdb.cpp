/*
 * Answers the TMDB web API and a video search site from data that a test puts in beforehand, both
 * on top of FakeServer. A TMDB call passes through handle(), which times and counts it, then
 * respond(), which applies key, outage and throttling in that order, and then answer(), which
 * picks the reply from the path. Setters and request handlers share the stored data under
 * m_dataMutex, so a test may change it while the server runs. Title search uses a sorted word
 * index that adding a title marks stale and the next search rebuilds. The video site serves result
 * pages, a small player script and an optional trailer clip.
 */
#include "fake_tmdb.h"

#include "fake_film_library.h"
#include "fake_media.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <thread>

#include <sys/prctl.h>

namespace tavoro::fakes {

namespace {

// Reduces text to lower-case words with one space between them, so titles and queries compare
// alike: "Amélie: Part-2" becomes "amelie part 2". It works on UTF-16 units, so a character
// outside the basic plane counts as a gap.
QString tmdbFoldForSearch(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    bool gap = false;
    for (const QChar c : decomposed) {
        // After decomposition an accent is a mark of its own. It is dropped without opening a gap,
        // or "Amélie" would split into "ame" and "lie".
        if (c.isMark())
            continue;
        if (c.isLetterOrNumber()) {
            // The space is written only once the next letter turns up, so the result has no space
            // at either end and a run of punctuation gives just one.
            if (gap && !out.isEmpty())
                out.append(QLatin1Char(' '));
            gap = false;
            out.append(c);
        } else {
            gap = true;
        }
    }
    return out;
}

QStringList tmdbTitleWords(const FakeTmdbTitle &t)
{
    // SkipEmptyParts matters here: the empty string added next must be the only one in the list,
    // since tmdbSearchMatches() finds the border by looking for it.
    QStringList words = tmdbFoldForSearch(t.title).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.append(QString()); // separates the title's words from the original title's
    words.append(tmdbFoldForSearch(t.originalTitle).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return words;
}

// TMDB finds a title when every query word starts a word of its title or original title.
bool tmdbSearchMatches(const QStringList &query, const QStringList &titleWords)
{
    // all_of is true for an empty list, so without this an empty query would match any title that
    // has words.
    if (query.isEmpty())
        return false;
    // For "Spirited Away" with the original title "Sen to Chihiro" the border is at 2, giving the
    // ranges 0 to 2 and 3 to 6. "spir aw" matches in the first range. "spirited sen" matches in
    // neither, because all query words must be found within one title.
    const qsizetype split = titleWords.indexOf(QString());
    for (const auto &[from, to] : {std::pair<qsizetype, qsizetype>{0, split}, {split + 1, titleWords.size()}}) {
        const bool all = std::all_of(query.begin(), query.end(), [&](const QString &w) {
            for (qsizetype i = from; i < to; ++i)
                if (titleWords[i].startsWith(w))
                    return true;
            return false;
        });
        if (all && to > from)
            return true;
    }
    return false;
}

// The error body that TMDB clients parse. The code is TMDB's own number and is separate from the
// HTTP status, which the caller gives to tmdbJson().
QJsonObject tmdbStatusBody(int code, const char *message)
{
    return {{"success", false}, {"status_code", code}, {"status_message", QString::fromLatin1(message)}};
}

// TMDB's own content type; cpp-httplib leaves it uncompressed, so replies cost no server time.
FakeReply tmdbJson(const QJsonObject &o, int status = 200)
{
    FakeReply reply = FakeReply::json(QJsonDocument(o), status);
    reply.contentType = "application/json;charset=utf-8";
    return reply;
}

// Serves both unknown ids and unknown paths, so a client can't tell the two apart by the body.
FakeReply tmdbNotFound()
{
    return tmdbJson(tmdbStatusBody(34, "The resource you requested could not be found."), 404);
}

QJsonArray tmdbIntArray(const QList<int> &ids)
{
    QJsonArray a;
    for (int id : ids)
        a.append(id);
    return a;
}

} // namespace

// Runs before the object is built, as the argument of the delegating constructor, so it must not
// touch any member.
FakeServer::Options FakeTmdb::defaultOptions()
{
    FakeServer::Options options;
    // TMDB keeps a connection for many requests; a reconnect every few would bill the client for it
    options.keepAliveRequests = 1000;
    return options;
}

FakeTmdb::FakeTmdb() : FakeTmdb(defaultOptions()) {}

FakeTmdb::FakeTmdb(Options options) : FakeServer(options)
{
    // The capture holds the path after "/3/", which respond() splits into parts. The handler keeps
    // "this", so the server must be stopped before the object's members go away.
    routeRegex("GET", QRegularExpression(QStringLiteral("/3/(.*)")), [this](const FakeRequest &r) { return handle(r); });
    // the image host's artwork addresses, "/t/p/<size>/<file>": a drawn poster for the film and
    // show libraries' files ("film-...", "show-..."), a portrait for their cast ("person-..."),
    // one small plain picture for all others
    routeRegex("GET", QRegularExpression(QStringLiteral("^/t/p/[^/]+/[^/]+$")), [](const FakeRequest &r) {
        // Only the file name decides the picture; the size in the path is ignored.
        const QString file = r.path.section(QLatin1Char('/'), -1);
        if (file.startsWith(QLatin1String("film-")) || file.startsWith(QLatin1String("show-")))
            return FakeReply::bytes(fakePosterImage(file + QStringLiteral("tmdb")), "image/bmp");
        if (file.startsWith(QLatin1String("person-")))
            return FakeReply::bytes(fakePortraitImage(file), "image/bmp");
        // Decoded on first use and then shared by later requests; C++ makes the initialisation of
        // a local static thread-safe.
        static const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAIAAAA2iEnWAAAAEElEQVR4nGPQ0rMCIgYUCgAjowNt6+aOqgAAAABJRU5ErkJggg==");
        return FakeReply::bytes(png, "image/png");
    });
}

FakeTmdb::~FakeTmdb()
{
    // Must happen here and not be left to the base destructor: by then the maps and the mutex that
    // running handlers use would already be destroyed.
    stop();
}

void FakeTmdb::addApiKey(const QString &key)
{
    // respond() holds the same mutex for the whole of its work, so a key takes effect between two
    // requests and not in the middle of one.
    std::lock_guard lock(m_dataMutex);
    m_keys.insert(key);
}

// Stores the title, its folded words and the stale mark under one lock, so a search can't see one
// without the others. The index isn't rebuilt here, so adding thousands of titles costs one sort
// at the next search. Adding an id again replaces the earlier title.
void FakeTmdb::addMovie(const FakeTmdbTitle &movie)
{
    std::lock_guard lock(m_dataMutex);
    m_movies.insert(movie.id, movie);
    m_movieWords.insert(movie.id, tmdbTitleWords(movie));
    m_movieIndex.stale = true;
}

// Shows have their own maps and index, so a film and a show may use the same id.
void FakeTmdb::addShow(const FakeTmdbTitle &show)
{
    std::lock_guard lock(m_dataMutex);
    m_shows.insert(show.id, show);
    m_showWords.insert(show.id, tmdbTitleWords(show));
    m_showIndex.stale = true;
}

void FakeTmdb::setMovieVideos(qint64 id, const QString &language, const QList<FakeTmdbVideo> &videos)
{
    std::lock_guard lock(m_dataMutex);
    // Replaces the list for this language. The key should be a bare lower-case code such as "en",
    // because videosJson() cuts a requested "en-US" down to that before comparing.
    m_movieVideos[id][language] = videos;
}

void FakeTmdb::setShowVideos(qint64 id, const QString &language, const QList<FakeTmdbVideo> &videos)
{
    std::lock_guard lock(m_dataMutex);
    m_showVideos[id][language] = videos;
}

// The ids may name films that aren't added yet. answer() looks them up at request time, leaves out
// unknown ones and keeps the order given here.
void FakeTmdb::setMovieRecommendations(qint64 id, const QList<qint64> &ids)
{
    std::lock_guard lock(m_dataMutex);
    m_movieRecs[id] = ids;
}

void FakeTmdb::setShowRecommendations(qint64 id, const QList<qint64> &ids)
{
    std::lock_guard lock(m_dataMutex);
    m_showRecs[id] = ids;
}

void FakeTmdb::setMovieCredits(qint64 id, const QJsonArray &cast)
{
    std::lock_guard lock(m_dataMutex);
    // The array is sent as it stands, both for the credits address and when credits are appended
    // to the details.
    m_movieCredits[id] = cast;
}

// A person without an entry here gets a 404, while one with an empty list gets an empty cast.
void FakeTmdb::setPersonCredits(qint64 personId, const QJsonArray &cast)
{
    std::lock_guard lock(m_dataMutex);
    m_personCredits[personId] = cast;
}

// The show itself must be added with addShow() too: answer() looks for the show before the season
// and replies 404 if it is unknown.
void FakeTmdb::setSeason(qint64 tvId, int season, const QJsonArray &episodes)
{
    std::lock_guard lock(m_dataMutex);
    m_seasons[{tvId, season}] = episodes;
}

void FakeTmdb::setTranslations(qint64 movieId, const QJsonArray &translations)
{
    std::lock_guard lock(m_dataMutex);
    m_translations[movieId] = translations;
}

// An empty list brings back the default, which is all films by falling popularity.
void FakeTmdb::setTrendingMovies(const QList<qint64> &ids)
{
    std::lock_guard lock(m_dataMutex);
    m_trendingMovies = ids;
}

void FakeTmdb::setTrendingShows(const QList<qint64> &ids)
{
    std::lock_guard lock(m_dataMutex);
    m_trendingShows = ids;
}

// With throttleNext(2, 5) the next two calls get a 429 with "Retry-After: 5" and the third is
// answered normally. Calls refused for a bad key or an outage don't use up the count.
void FakeTmdb::throttleNext(int times, int retryAfterSeconds)
{
    std::lock_guard lock(m_dataMutex);
    m_throttleLeft = times;
    m_retryAfter = retryAfterSeconds;
}

// The value is sent as the HTTP status of each call with a valid key until it is set back to 0.
void FakeTmdb::setOutage(int status)
{
    std::lock_guard lock(m_dataMutex);
    m_outage = status;
}

// This is a plain text prefix over the requests recorded by the server: "/3/movie/1" also counts
// "/3/movie/12". End the prefix with a slash where that matters.
int FakeTmdb::countFor(const QString &pathPrefix) const
{
    int n = 0;
    for (const FakeRequest &r : requests())
        if (r.path.startsWith(pathPrefix))
            ++n;
    return n;
}

FakeReply FakeTmdb::handle(const FakeRequest &request)
{
    // the answer is due `delay` after the request came in; reading it and working out the answer
    // are part of that time
    const auto due = request.arrived + std::chrono::milliseconds(m_delayMs.load());
    // The increment returns the new count, this request included, so each thread compares its own
    // value with the peak.
    const int running = ++m_running;
    int peak = m_peak.load();
    // A failed exchange loads the current peak into "peak", so the loop tries again only while
    // this count is still higher. With 3 running and a peak of 2 it writes 3; if another thread
    // has stored 4 meanwhile, the loop ends and 4 stays.
    while (running > peak && !m_peak.compare_exchange_weak(peak, running)) {
    }
    // Lowers the count on every way out, an exception included. It goes out of scope after the
    // sleep below, so a request waiting out its delay still counts as running.
    struct Leave {
        std::atomic<int> &n;
        ~Leave() { --n; }
    } leave{m_running};
    // The data mutex is held only inside this call and not during the sleep, so delayed requests
    // can overlap and the peak can rise above one.
    FakeReply reply = respond(request);
    // the default timer slack lets a sleep run 50 us long
    thread_local const bool preciseSleep = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    // Timer slack belongs to a thread, so the call above runs once in each thread that gets here.
    // If it fails, the sleep is only less exact.
    Q_UNUSED(preciseSleep);
    // Sleeping until a point in time takes the work out of the delay: with 50 ms set and 12 ms
    // spent, about 38 ms remain. If the work took longer than the delay, this returns at once.
    std::this_thread::sleep_until(due);
    return reply;
}

FakeReply FakeTmdb::respond(const FakeRequest &request)
{
    // Held until the reply is built. answer() and the functions below it rely on this and take no
    // lock themselves.
    std::lock_guard lock(m_dataMutex);
    // Checked first, so a wrong key gives a 401 even during an outage.
    if (!m_keys.contains(request.param(QStringLiteral("api_key"))))
        return tmdbJson(tmdbStatusBody(7, "Invalid API key: You must be granted a valid key."), 401);
    if (m_outage)
        return tmdbJson(tmdbStatusBody(11, "Internal error: Something went wrong, contact TMDB."), m_outage);
    if (m_throttleLeft > 0) {
        // Counted down under the lock, so parallel calls can't share one throttled reply: exactly
        // the requested number get a 429.
        --m_throttleLeft;
        return tmdbJson(tmdbStatusBody(25, "Your request count (#) is over the allowed limit of (40)."), 429)
            .withHeader("Retry-After", QByteArray::number(m_retryAfter));
    }
    // "movie/42/videos" becomes "movie", "42" and "videos". Empty parts are dropped, so a trailing
    // slash makes no difference.
    return answer(request, request.captures.value(1).split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

// One builder for both forms TMDB uses: the details carry genre objects, a runtime and a status,
// while list entries carry only genre_ids.
QJsonObject FakeTmdb::movieJson(const FakeTmdbTitle &t, bool details) const
{
    // A missing picture is sent as JSON null and not as an empty string, and a missing original
    // title falls back to the title.
    QJsonObject o{{"id", t.id},
                  {"title", t.title},
                  {"original_title", t.originalTitle.isEmpty() ? t.title : t.originalTitle},
                  {"original_language", t.originalLanguage},
                  {"overview", t.overview},
                  {"poster_path", t.posterPath.isEmpty() ? QJsonValue() : QJsonValue(t.posterPath)},
                  {"backdrop_path", t.backdropPath.isEmpty() ? QJsonValue() : QJsonValue(t.backdropPath)},
                  {"vote_average", t.voteAverage},
                  {"vote_count", t.voteCount},
                  {"popularity", t.popularity},
                  {"release_date", t.date},
                  {"adult", false},
                  {"video", false}};
    if (details) {
        // The names are made up from the ids, in the same way as in the genre list, so the two
        // agree.
        QJsonArray genres;
        for (int id : t.genreIds)
            genres.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Genre %1").arg(id)}});
        o.insert("genres", genres);
        o.insert("runtime", 120);
        o.insert("status", QStringLiteral("Released"));
    } else {
        o.insert("genre_ids", tmdbIntArray(t.genreIds));
    }
    return o;
}

// The counterpart of movieJson() with the keys TMDB uses for shows: "name", "original_name" and
// "first_air_date" in place of "title", "original_title" and "release_date".
QJsonObject FakeTmdb::showJson(const FakeTmdbTitle &t, bool details) const
{
    QJsonObject o{{"id", t.id},
                  {"name", t.title},
                  {"original_name", t.originalTitle.isEmpty() ? t.title : t.originalTitle},
                  {"original_language", t.originalLanguage},
                  {"overview", t.overview},
                  {"poster_path", t.posterPath.isEmpty() ? QJsonValue() : QJsonValue(t.posterPath)},
                  {"backdrop_path", t.backdropPath.isEmpty() ? QJsonValue() : QJsonValue(t.backdropPath)},
                  {"vote_average", t.voteAverage},
                  {"vote_count", t.voteCount},
                  {"popularity", t.popularity},
                  {"first_air_date", t.date},
                  {"origin_country", QJsonArray{QStringLiteral("US")}}};
    if (details) {
        QJsonArray genres;
        for (int id : t.genreIds)
            genres.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Genre %1").arg(id)}});
        o.insert("genres", genres);
        o.insert("number_of_seasons", 1);
    } else {
        o.insert("genre_ids", tmdbIntArray(t.genreIds));
    }
    return o;
}

// Cuts one page, counted from 1, out of the full list. A page past the end has empty results but
// still the true totals.
QJsonObject FakeTmdb::page(const QJsonArray &all, int page) const
{
    const int total = int(all.size());
    // Rounds up: with a page size of 20, 45 entries give (45 + 19) / 20 = 3 pages. An empty list
    // still reports one page.
    const int pages = std::max(1, (total + pageSize - 1) / pageSize);
    QJsonArray results;
    // For page 3 of those 45 entries i runs from 40 to 44. The test for i >= 0 yields an empty
    // page when the page number is below 1.
    for (int i = (page - 1) * pageSize; i >= 0 && i < total && i < page * pageSize; ++i)
        results.append(all.at(i));
    return {{"page", page}, {"results", results}, {"total_pages", pages}, {"total_results", total}};
}

QJsonObject FakeTmdb::videosJson(const QMap<QString, QList<FakeTmdbVideo>> &byLanguage, const QString &language) const
{
    QJsonArray results;
    // a language filter answers that language only; without one, every video
    for (auto it = byLanguage.begin(); it != byLanguage.end(); ++it) {
        // Only the part before the hyphen counts, so "en-US" and "EN" both select the list stored
        // under "en".
        const QString base = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (!language.isEmpty() && it.key() != base)
            continue;
        for (const FakeTmdbVideo &v : it.value())
            results.append(QJsonObject{{"iso_639_1", v.language},
                                       {"iso_3166_1", QStringLiteral("US")},
                                       {"name", v.name},
                                       {"key", v.key},
                                       {"site", v.site},
                                       {"size", 1080},
                                       {"type", v.type},
                                       {"official", v.official},
                                       {"published_at", QStringLiteral("2021-01-01T00:00:00.000Z")},
                                       {"id", QStringLiteral("v") + v.key}});
    }
    return {{"results", results}};
}

// Builds the extra keys for append_to_response, so that "videos,translations" saves the client two
// calls. Names it doesn't know are skipped without an error.
QJsonObject FakeTmdb::appended(bool movie, qint64 id, const QString &append, const QString &language) const
{
    QJsonObject extra;
    for (const QString &part : append.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("videos"))
            extra.insert(part, videosJson((movie ? m_movieVideos : m_showVideos).value(id), language));
        else if (part == QLatin1String("credits"))
            extra.insert(part, QJsonObject{{"cast", m_movieCredits.value(id)}, {"crew", QJsonArray()}});
        else if (part == QLatin1String("translations"))
            extra.insert(part, QJsonObject{{"translations", m_translations.value(id)}});
    }
    return extra;
}

// Returns the matching ids in ascending order. The caller must hold m_dataMutex, because a stale
// index is rebuilt here.
std::vector<qint64> FakeTmdb::searchIds(bool movie, const QStringList &query)
{
    const auto &words = movie ? m_movieWords : m_showWords;
    WordIndex &index = movie ? m_movieIndex : m_showIndex;
    if (index.stale) {
        index.entries.clear();
        // Each word is stored with the id of its title. The empty separators are left out, as they
        // are not words.
        for (auto it = words.cbegin(); it != words.cend(); ++it)
            for (const QString &w : it.value())
                if (!w.isEmpty())
                    index.entries.emplace_back(w, it.key());
        // Sorting puts words with the same beginning next to each other, which the range lookup
        // below depends on.
        std::sort(index.entries.begin(), index.entries.end());
        index.stale = false;
    }
    // The code below reads query.first(), which needs at least one word.
    if (query.isEmpty())
        return {};
    // the titles holding a word that the rarest query word starts, each checked whole
    using Entry = std::pair<QString, qint64>;
    // Finds the stretch of entries whose word starts with w, using two binary searches. In "star",
    // "stark", "state", "war" the word "star" gives the first two: lower_bound lands on "star",
    // and from there on the words with that prefix come before all others, as partition_point
    // requires.
    const auto prefixRange = [&index](const QString &w) {
        const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), w,
                                           [](const Entry &e, const QString &q) { return e.first < q; });
        const auto to = std::partition_point(from, index.entries.end(), [&w](const Entry &e) { return e.first.startsWith(w); });
        return std::pair(from, to);
    };
    // Starting from the shortest range keeps the full checks few: for "the matrix" only the titles
    // with a word in "matrix..." are looked at. An empty range ends the loop, since a query word
    // that starts no title word rules out every title.
    auto rarest = prefixRange(query.first());
    for (qsizetype i = 1; i < query.size() && rarest.first != rarest.second; ++i) {
        const auto range = prefixRange(query.at(i));
        if (range.second - range.first < rarest.second - rarest.first)
            rarest = range;
    }
    std::vector<qint64> ids;
    for (auto it = rarest.first; it != rarest.second; ++it)
        ids.push_back(it->second);
    // A title appears more than once if several of its words share the prefix. unique() removes
    // only neighbours, so the sort must come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The index has shown only that one query word fits somewhere. This checks all of them, within
    // a single title.
    std::erase_if(ids, [&](qint64 id) { return !tmdbSearchMatches(query, words.value(id)); });
    return ids;
}

FakeReply FakeTmdb::answer(const FakeRequest &request, const QStringList &parts)
{
    // A missing or unreadable page turns into 0 and so into page 1.
    const int pageNo = std::max(1, request.param(QStringLiteral("page")).toInt());
    const QString language = request.param(QStringLiteral("language"));
    const QString head = parts.value(0);

    if ((head == QLatin1String("movie") || head == QLatin1String("tv")) && parts.size() >= 2) {
        const bool movie = head == QLatin1String("movie");
        bool ok = false;
        const qint64 id = parts[1].toLongLong(&ok);
        const auto &titles = movie ? m_movies : m_shows;
        // Also catches a word in place of the id, such as "movie/popular", which fails to parse.
        if (!ok || !titles.contains(id))
            return tmdbNotFound();
        const FakeTmdbTitle &t = titles[id];
        const QString sub = parts.value(2);
        if (sub.isEmpty()) {
            QJsonObject o = movie ? movieJson(t, true) : showJson(t, true);
            // The extras are merged into the top level of the details, where an extra with the
            // same key would replace the original value.
            const QJsonObject extra = appended(movie, id, request.param(QStringLiteral("append_to_response")), language);
            for (auto it = extra.begin(); it != extra.end(); ++it)
                o.insert(it.key(), it.value());
            return tmdbJson(o);
        }
        if (sub == QLatin1String("videos"))
            return tmdbJson(videosJson((movie ? m_movieVideos : m_showVideos).value(id), language));
        if (sub == QLatin1String("credits"))
            return tmdbJson({{"id", id}, {"cast", m_movieCredits.value(id)}, {"crew", QJsonArray()}});
        if (sub == QLatin1String("translations"))
            return tmdbJson({{"id", id}, {"translations", m_translations.value(id)}});
        if (sub == QLatin1String("season") && !movie) {
            // A missing or unreadable season number reads as 0, which gives a 404 unless season 0
            // was set.
            const auto key = qMakePair(id, parts.value(3).toInt());
            if (!m_seasons.contains(key))
                return tmdbNotFound();
            return tmdbJson({{"season_number", key.second}, {"episodes", m_seasons.value(key)}});
        }
        // Both addresses answer from the same stored list. Unknown ids are dropped before paging,
        // so the totals count only titles that can be sent.
        if (sub == QLatin1String("recommendations") || sub == QLatin1String("similar")) {
            QJsonArray all;
            for (qint64 rec : (movie ? m_movieRecs : m_showRecs).value(id))
                if (titles.contains(rec))
                    all.append(movie ? movieJson(titles[rec], false) : showJson(titles[rec], false));
            return tmdbJson(page(all, pageNo));
        }
        return tmdbNotFound();
    }
    if (head == QLatin1String("search") && parts.size() == 2) {
        // Any word other than "movie" here searches the shows.
        const bool movie = parts[1] == QLatin1String("movie");
        const auto &titles = movie ? m_movies : m_shows;
        // The query must be folded in the same way as the stored titles, or "AMÉLIE!" would not
        // find "amelie".
        const QStringList query = tmdbFoldForSearch(request.param(QStringLiteral("query"))).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // only the asked page is written out: a short query can find thousands of titles
        std::vector<const FakeTmdbTitle *> hits;
        // The pointers refer to entries inside the title map, which saves copying each hit. They
        // stay valid because the lock is held and nothing changes the map before the reply is
        // built. An id from the index is present in the map too, since both are filled together.
        for (const qint64 id : searchIds(movie, query))
            hits.push_back(&*titles.constFind(id));
        // The ids arrive in ascending order and the sort is stable, so equally popular titles keep
        // that order and pages don't shift between requests.
        std::stable_sort(hits.begin(), hits.end(), [](const auto *a, const auto *b) { return a->popularity > b->popularity; });
        // Page 3 at a page size of 20 starts at hit 40. A start beyond the last hit leaves the
        // results empty.
        const qsizetype first = qsizetype(pageNo - 1) * pageSize;
        QJsonArray pageHits;
        for (qsizetype i = first; i < qsizetype(hits.size()) && i < first + pageSize; ++i)
            pageHits.append(movie ? movieJson(*hits[size_t(i)], false) : showJson(*hits[size_t(i)], false));
        const int total = int(hits.size());
        return tmdbJson({{"page", pageNo},
                         {"results", pageHits},
                         {"total_pages", std::max(1, (total + pageSize - 1) / pageSize)},
                         {"total_results", total}});
    }
    // The third part of the path, the time window, must be there but doesn't change the answer.
    if (head == QLatin1String("trending") && parts.size() == 3) {
        const bool movie = parts[1] == QLatin1String("movie");
        const auto &titles = movie ? m_movies : m_shows;
        QList<qint64> ids = movie ? m_trendingMovies : m_trendingShows;
        // Without a list set by the test, all titles are trending, the most popular first.
        if (ids.isEmpty()) {
            QList<FakeTmdbTitle> byPopularity = titles.values();
            std::stable_sort(byPopularity.begin(), byPopularity.end(),
                             [](const auto &a, const auto &b) { return a.popularity > b.popularity; });
            for (const FakeTmdbTitle &t : byPopularity)
                ids.append(t.id);
        }
        QJsonArray all;
        for (qint64 id : ids)
            if (titles.contains(id)) {
                // Works on a fresh object for each title, so media_type appears in trending
                // entries and not in the other lists.
                QJsonObject o = movie ? movieJson(titles[id], false) : showJson(titles[id], false);
                o.insert("media_type", movie ? QStringLiteral("movie") : QStringLiteral("tv"));
                all.append(o);
            }
        return tmdbJson(page(all, pageNo));
    }
    if (head == QLatin1String("discover") && parts.size() == 2) {
        const bool movie = parts[1] == QLatin1String("movie");
        const auto &titles = movie ? m_movies : m_shows;
        const QString genres = request.param(QStringLiteral("with_genres"));
        // "28|12" asks for either genre and "28,12" for both. A single "|" anywhere makes the
        // whole list an either-or choice.
        const bool anyOf = genres.contains(QLatin1Char('|'));
        QList<int> wanted;
        for (const QString &g : genres.split(QRegularExpression(QStringLiteral("[|,]")), Qt::SkipEmptyParts))
            wanted.append(g.toInt());
        const int minVotes = request.param(QStringLiteral("vote_count.gte")).toInt();
        // Dates are compared as text, which is right for zero-padded year-month-day values. A
        // title without a date has an empty string, which sorts before every bound and so passes.
        const QString before = request.param(movie ? QStringLiteral("primary_release_date.lte") : QStringLiteral("first_air_date.lte"));
        const QString year = request.param(movie ? QStringLiteral("primary_release_year") : QStringLiteral("first_air_date_year"));
        QList<FakeTmdbTitle> hits;
        for (const FakeTmdbTitle &t : titles) {
            const bool genreOk = wanted.isEmpty() ||
                                 (anyOf ? std::any_of(wanted.begin(), wanted.end(), [&](int g) { return t.genreIds.contains(g); })
                                        : std::all_of(wanted.begin(), wanted.end(), [&](int g) { return t.genreIds.contains(g); }));
            // Compares the text before the first hyphen, so the year must be written exactly as in
            // the stored date.
            const bool yearOk = year.isEmpty() || t.date.section(QLatin1Char('-'), 0, 0) == year;
            if (genreOk && yearOk && t.voteCount >= minVotes && (before.isEmpty() || t.date <= before))
                hits.append(t);
        }
        // A sort key that doesn't start with "vote_count" means popularity; both orders run from
        // the highest down.
        const bool byVotes = request.param(QStringLiteral("sort_by")).startsWith(QLatin1String("vote_count"));
        std::stable_sort(hits.begin(), hits.end(), [byVotes](const auto &a, const auto &b) {
            return byVotes ? a.voteCount > b.voteCount : a.popularity > b.popularity;
        });
        QJsonArray all;
        for (const FakeTmdbTitle &t : hits)
            all.append(movie ? movieJson(t, false) : showJson(t, false));
        return tmdbJson(page(all, pageNo));
    }
    if (head == QLatin1String("genre") && parts.size() == 3) {
        // The list is fixed: it is the same for films and shows and doesn't depend on the titles
        // added.
        QJsonArray genres;
        for (int id : QList<int>{28, 12, 16, 35, 80, 99, 18, 10751, 14, 36, 27, 10402, 9648, 10749, 878, 53, 10752, 37})
            genres.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Genre %1").arg(id)}});
        return tmdbJson({{"genres", genres}});
    }
    if (head == QLatin1String("person") && parts.size() == 3 && parts[2] == QLatin1String("combined_credits")) {
        // An unreadable id becomes 0 and ends in the 404 below unless credits were stored for 0.
        const qint64 id = parts[1].toLongLong();
        if (!m_personCredits.contains(id))
            return tmdbNotFound();
        return tmdbJson({{"id", id}, {"cast", m_personCredits.value(id)}, {"crew", QJsonArray()}});
    }
    return tmdbNotFound();
}

// ---------------------------------------------------------------- video site

FakeVideoSite::FakeVideoSite()
{
    addRoutes();
}

FakeVideoSite::FakeVideoSite(Options options) : FakeServer(options)
{
    addRoutes();
}

void FakeVideoSite::addRoutes()
{
    route("GET", QStringLiteral("/results"), [this](const FakeRequest &r) {
        std::lock_guard lock(m_dataMutex);
        const QString query = r.param(QStringLiteral("search_query"));
        // Asks contains() first, so a query that was given an empty list stays without results and
        // doesn't fall back to the default.
        const auto results = m_results.contains(query) ? m_results.value(query) : m_default;
        FakeReply reply = FakeReply::text(resultsPage(results, !m_missing));
        reply.contentType = "text/html; charset=utf-8";
        // sent with a known length in pieces: the server then leaves it uncompressed (compressing
        // a 1 MB page costs the fake seconds on a busy machine)
        return reply.inChunks(256 * 1024, std::chrono::milliseconds(0));
    });
    // The IFrame Player API as the trailer page uses it: a player frame from /embed/<id> that
    // reports ready (and sets the page title "playing <id>"), or an error for "unplayable0".
    route("GET", QStringLiteral("/iframe_api"), [](const FakeRequest &) {
        // The callbacks run from a 50 ms timer, after the constructor has returned, so the page
        // already holds its player object by then. "unplayable0" still gets its frame but reports
        // only the error. The last line tells the page that the API is loaded, if the page has
        // defined that function.
        FakeReply reply = FakeReply::text(R"(window.YT={Player:function(el,o){
var f=document.createElement("iframe");f.src="/embed/"+encodeURIComponent(o.videoId);
f.style.cssText="position:absolute;inset:0;width:100%;height:100%;border:0";
document.getElementById(el).appendChild(f);
if(o.videoId==="unplayable0"){setTimeout(function(){o.events.onError({data:150});},50);return;}
setTimeout(function(){o.events.onReady({target:{playVideo:function(){document.title="playing "+o.videoId;}}});},50);}};
if(window.onYouTubeIframeAPIReady)window.onYouTubeIframeAPIReady();)");
        reply.contentType = "text/javascript; charset=utf-8";
        return reply;
    });
    // The pattern limits the id to letters, digits, "_" and "-", none of which HTML needs escaped.
    routeRegex("GET", QRegularExpression(QStringLiteral("^/embed/([A-Za-z0-9_-]+)$")), [this](const FakeRequest &r) {
        bool withClip = false;
        {
            std::lock_guard lock(m_dataMutex);
            withClip = !m_clip.isEmpty();
        }
        const QByteArray id = r.captures.value(1).toUtf8();
        // Without a clip the element is left out, as /trailer.webm would only answer 404.
        const QByteArray video = withClip ? "<video id=\"clip\" src=\"/trailer.webm\" autoplay loop playsinline "
                                            "style=\"position:absolute;inset:0;width:100%;height:100%;background:#000\"></video>"
                                          : QByteArray();
        FakeReply reply = FakeReply::text("<!DOCTYPE html><html><head><title>" + id + "</title></head>"
                                          "<body style=\"margin:0;background:#123;color:#fff\"><a id=\"out\" "
                                          "href=\"https://elsewhere.example/\">elsewhere</a> " + id + video + "</body></html>");
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    route("GET", QStringLiteral("/trailer.webm"), [this](const FakeRequest &r) {
        QByteArray clip;
        {
            std::lock_guard lock(m_dataMutex);
            // Takes its own copy under the lock, so the reply is built without holding it and a
            // clip set meanwhile affects only later requests.
            clip = m_clip;
        }
        if (clip.isEmpty())
            return FakeReply::error(404);
        return FakeReply::ranged(r, clip, "video/webm");
    });
    route("GET", QStringLiteral("/watch"), [](const FakeRequest &r) {
        FakeReply reply = FakeReply::text("<!DOCTYPE html><html><head><title>" + r.param(QStringLiteral("v")).toUtf8() +
                                          "</title></head><body></body></html>");
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
}

FakeVideoSite::~FakeVideoSite()
{
    // Needed here for the same reason as in FakeTmdb: the handlers use members of this class.
    stop();
}

// An empty array switches the clip off again, both in the player frame and at its own address.
void FakeVideoSite::setTrailerClip(QByteArray webm)
{
    std::lock_guard lock(m_dataMutex);
    m_clip = std::move(webm);
}

// Only writes the file. To have it served, the test must read it and pass the bytes to
// setTrailerClip(). Picture and tone get the same length, so neither runs on after the other.
QString FakeVideoSite::makeTrailerClip(const QString &folder, int seconds)
{
    // moving colour bars with a clock and a tone: a picture that is plainly not black
    return fakeRunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc2=duration=%1:size=640x360:rate=25").arg(seconds), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                          QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("600k"),
                          QStringLiteral("-deadline"), QStringLiteral("realtime"), QStringLiteral("-cpu-used"), QStringLiteral("8"),
                          // libvpx's own thread count spins on a loaded machine: 60 s instead of 4
                          QStringLiteral("-threads"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("libopus")},
                         QStringLiteral("webm"), QDir(folder).filePath(QStringLiteral("trailer.webm")));
}

// Each pair holds the video id first and the title second. The query must equal the decoded
// search_query exactly, upper and lower case included.
void FakeVideoSite::setResults(const QString &query, const QList<std::pair<QString, QString>> &idAndTitle)
{
    std::lock_guard lock(m_dataMutex);
    m_results.insert(query, idAndTitle);
}

void FakeVideoSite::setDefaultResults(const QList<std::pair<QString, QString>> &idAndTitle)
{
    std::lock_guard lock(m_dataMutex);
    m_default = idAndTitle;
}

void FakeVideoSite::setInitialDataMissing(bool missing)
{
    std::lock_guard lock(m_dataMutex);
    // Affects result pages built from now on; the stored results stay as they are.
    m_missing = missing;
}

// Builds a page with the nesting that a result parser has to walk: the data sits several levels
// down in "contents", with one videoRenderer per result, in the order given.
QByteArray FakeVideoSite::resultsPage(const QList<std::pair<QString, QString>> &idAndTitle, bool withInitialData)
{
    QJsonArray contents;
    for (const auto &[id, title] : idAndTitle) {
        const QJsonObject renderer{
            {"videoId", id},
            {"thumbnail", QJsonObject{{"thumbnails", QJsonArray{QJsonObject{{"url", "https://i.example/vi/" + id + "/hq720.jpg"},
                                                                             {"width", 720},
                                                                             {"height", 404}}}}}},
            {"title", QJsonObject{{"runs", QJsonArray{QJsonObject{{"text", title}}}},
                                  {"accessibility", QJsonObject{{"accessibilityData", QJsonObject{{"label", title + " 2 minutes"}}}}}}},
            {"lengthText", QJsonObject{{"simpleText", "2:31"}}},
            {"viewCountText", QJsonObject{{"simpleText", "1,234,567 views"}}},
            {"navigationEndpoint", QJsonObject{{"watchEndpoint", QJsonObject{{"videoId", id}}}}},
        };
        contents.append(QJsonObject{{"videoRenderer", renderer}});
    }
    // The trackingParams value is there to catch a parser that finds the end of the data by
    // counting braces without regard to strings: its "}" and escaped quote would end the object
    // too early.
    const QJsonObject data{
        {"responseContext", QJsonObject{{"visitorData", "CgtGYWtlVmlzaXRvcg%3D%3D"}}},
        {"contents",
         QJsonObject{{"twoColumnSearchResultsRenderer",
                      QJsonObject{{"primaryContents",
                                   QJsonObject{{"sectionListRenderer",
                                                QJsonObject{{"contents", QJsonArray{QJsonObject{
                                                                             {"itemSectionRenderer",
                                                                              QJsonObject{{"contents", contents}}}}}}}}}}}}}},
        // a string holding braces and an escaped quote, as real pages carry
        {"estimatedResults", "1234"},
        {"trackingParams", "a}b{\"c"},
    };
    QByteArray page = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Search</title>";
    // the real page is about 1 MB of scripts and styles around the data
    QByteArray filler = "<script nonce=\"x\">var ytcfg={\"EXPERIMENT_FLAGS\":{";
    // The current size serves as the flag's name. It grows with each round, so no name occurs
    // twice.
    while (filler.size() < 900 * 1024)
        filler += "\"flag_" + QByteArray::number(filler.size()) + "\":true,";
    filler += "\"end\":true}};</script>";
    page += filler;
    // In the other branch the title is escaped by writing it as a one-element array and cutting
    // two characters off each end: Say "Hi" is written as ["Say \"Hi\""] and leaves Say \"Hi\",
    // ready to go between the quotes.
    if (withInitialData) {
        page += "<script nonce=\"x\">var ytInitialData = " + QJsonDocument(data).toJson(QJsonDocument::Compact) +
                ";</script>";
    } else {
        // only the renderer fragments survive, as in pages whose data moved elsewhere
        for (const auto &[id, title] : idAndTitle)
            page += "<script>{\"videoId\":\"" + id.toUtf8() + "\",\"thumbnail\":{},\"title\":{\"runs\":[{\"text\":\"" +
                    QJsonDocument(QJsonArray{title}).toJson(QJsonDocument::Compact).mid(2).chopped(2) + "\"}]}}</script>";
    }
    page += "</head><body></body></html>";
    return page;
}

} // namespace tavoro::fakes
