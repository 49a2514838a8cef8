/*
 * Turns a title, an optional year and an optional TMDB id into a video key. resolveWith first asks
 * TMDB for a linked trailer; failing that, it settles on a title and year, builds a query, has
 * searchPage fetch the results page and picks the best-scoring entry. The page readers first walk
 * the JSON embedded in the page and fall back to regular expressions over the raw text. The
 * providers at the end wire the services together and hand out results per TrailerResolutionKey,
 * whose equality and hash must agree on which requests are the same.
 */
#include "trailer_resolver.h"

#include "core/prefs/interface_language.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/worker_pool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace tavoro {

namespace {

struct TrailerMetadata {
    QString title;
    std::optional<QString> year;
};

// Builds the search data from what the caller passed, used when TMDB gave no title. A year inside
// the title fills in for a missing one: "Dune (2021)" without a year yields the year 2021, and the
// title keeps its text. A blank title gives nullopt, which ends the resolution.
std::optional<TrailerMetadata> metadataFromFallback(const QString &title, const std::optional<QString> &year)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    auto y = extractYearFromText(year);
    if (!y)
        y = extractYearFromText(trimmed);
    return TrailerMetadata{trimmed, y};
}

// Exceptions are logged and end in nullopt here, so that resolveWith can go on with the caller's
// own title instead of giving up. A blank TMDB name counts as no metadata for the same reason.
QCoro::Task<std::optional<TrailerMetadata>> loadMetadata(std::shared_ptr<const TmdbService> tmdb, TrailerMediaType type, qint64 id)
{
    try {
        if (type == TrailerMediaType::series) {
            const auto show = co_await tmdb->getShowById(id);
            if (show && !show->name.trimmed().isEmpty())
                co_return TrailerMetadata{show->name, extractYearFromText(show->firstAirDate)};
        } else {
            const auto movie = co_await tmdb->getMovieById(id);
            if (movie && !movie->title.trimmed().isEmpty())
                co_return TrailerMetadata{movie->title, extractYearFromText(movie->releaseDate)};
        }
    } catch (const std::exception &) {
        fw::logCaught("tavoro.tmdb", "reading a title for its trailer");
    }
    co_return std::nullopt;
}

// The parameters are taken by value because the coroutine outlives the call: references could
// dangle once it suspends at the first co_await.
QCoro::Task<QList<YoutubeSearchResult>> searchPage(std::shared_ptr<fw::HttpClient> http, QUrl siteBase,
                                                   std::chrono::milliseconds timeout, QString query, QString language)
{
    try {
        const YoutubeSearchLocale locale = youtubeSearchLocale(language);
        // siteBase must come without a trailing slash, since the path is appended as plain text.
        fw::HttpRequest request = fw::HttpRequest::get(QUrl(siteBase.toString() + QStringLiteral("/results")));
        request.query.addQueryItem(QStringLiteral("search_query"), query);
        request.query.addQueryItem(QStringLiteral("hl"), locale.hl);
        request.query.addQueryItem(QStringLiteral("gl"), locale.gl);
        // The header has to agree with hl and gl, so both are built from the same locale. The tag
        // "fr-CA" maps to fr and FR and gives "fr-FR,fr;q=0.9,en;q=0.6", with English as the last
        // choice.
        const QByteArray acceptLanguage = locale.hl == QLatin1String("en")
                                              ? QByteArray("en-US,en;q=0.9")
                                              : (locale.hl + QLatin1Char('-') + locale.gl + QLatin1Char(',') + locale.hl +
                                                 QStringLiteral(";q=0.9,en;q=0.6"))
                                                    .toUtf8();
        request.withHeader("accept-language", acceptLanguage);
        request.withHeader("user-agent", trailer::userAgent);
        request.totalTimeout = timeout;
        request.connectTimeout = timeout;
        request.receiveTimeout = timeout;
        auto sending = http->send(std::move(request));
        const fw::HttpResponse response = co_await sending;
        // An HTTP error status is not an exception, so it is turned into an empty list here;
        // thrown errors end the same way in the catch below.
        if (!response.isSuccess())
            co_return QList<YoutubeSearchResult>{};
        // the page is about 1 MB: decode and walk it away from the UI thread
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), response.body, [](const QByteArray &body) {
            return _parseSearchResults(QString::fromUtf8(body)).mid(0, trailer::maxSearchResults);
        });
    } catch (const std::exception &) {
        co_return QList<YoutubeSearchResult>{};
    }
}

// The caller always gets a value or nullopt, as std::exception is caught around both steps. The
// same language serves the query and the scoring, so results are judged by the trailer words that
// were searched for.
QCoro::Task<std::optional<ResolvedYoutubeTrailer>> resolveWith(std::shared_ptr<const TmdbService> tmdb,
                                                               std::shared_ptr<const YoutubeSearchService> search, QString title,
                                                               std::optional<QString> year, std::optional<qint64> tmdbId,
                                                               TrailerMediaType type)
{
    try {
        // Ids below 1 count as no link, the same rule as TrailerResolutionKey::hasTmdbId.
        const bool linked = tmdbId && *tmdbId >= 1;
        if (linked) {
            const auto key = type == TrailerMediaType::series ? co_await tmdb->getTvYoutubeTrailerKey(*tmdbId)
                                                              : co_await tmdb->getMovieYoutubeTrailerKey(*tmdbId);
            // A missing key fails this check as well as a malformed one, and both lead on to the
            // search. The check trims its own copy, hence the trimmed() on the returned key.
            if (isValidYoutubeVideoId(key))
                co_return ResolvedYoutubeTrailer{key->trimmed()};
        }
        std::optional<TrailerMetadata> metadata;
        if (linked)
            metadata = co_await loadMetadata(tmdb, type, *tmdbId);
        // TMDB's title and year win over the caller's as a pair; the two sources are not mixed.
        if (!metadata)
            metadata = metadataFromFallback(title, year);
        if (!metadata || metadata->title.trimmed().isEmpty())
            co_return std::nullopt;
        const QString language = tmdb->language();
        const QString query = buildYoutubeTrailerSearchQuery(language, metadata->title, metadata->year);
        if (query.isEmpty())
            co_return std::nullopt;
        const QList<YoutubeSearchResult> results = co_await search->search(query, language);
        const auto chosen = pickYoutubeSearchTrailer(results, language, metadata->title, metadata->year);
        if (chosen && isValidYoutubeVideoId(chosen->videoId))
            co_return ResolvedYoutubeTrailer{chosen->videoId.trimmed()};
    } catch (const std::exception &) {
        fw::logCaught("tavoro.tmdb", "searching a trailer");
    }
    co_return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- key

QString TrailerResolutionKey::_titleKey() const
{
    return normalizedTrailerText(title);
}

// Full dates and bare years compare alike: "2021-10-22" and "2021" both give "2021". A missing
// year becomes an empty string and equals another missing one.
QString TrailerResolutionKey::_yearKey() const
{
    return extractYearFromText(year).value_or(QString());
}

// Only case and outer blanks are evened out. The region stays, so "fr-CA" and "fr-FR" are
// different keys.
QString TrailerResolutionKey::_languageKey() const
{
    return language.trimmed().toLower();
}

// With a TMDB id on both sides, title and year are ignored, so the same film opened under two
// titles is one request. Without ids, the normalized title and year decide. A linked key never
// equals an unlinked one, even with identical titles.
bool TrailerResolutionKey::operator==(const TrailerResolutionKey &other) const
{
    if (mediaType != other.mediaType || _languageKey() != other._languageKey())
        return false;
    if (!hasTmdbId() && !other.hasTmdbId())
        return _titleKey() == other._titleKey() && _yearKey() == other._yearKey();
    return hasTmdbId() && other.hasTmdbId() && *tmdbId == *other.tmdbId;
}

// Must use just the fields operator== compares in each case. Hashing the title of a linked key,
// for instance, would give equal keys different hashes and make lookups miss.
size_t qHash(const TrailerResolutionKey &key, size_t seed)
{
    if (!key.hasTmdbId())
        return qHashMulti(seed, int(key.mediaType), key._titleKey(), key._yearKey(), key._languageKey());
    return qHashMulti(seed, int(key.mediaType), *key.tmdbId, key._languageKey());
}

QUrl ResolvedYoutubeTrailer::youtubeUri(const QUrl &siteBase) const
{
    QUrl url(siteBase.toString() + QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), key);
    url.setQuery(query);
    return url;
}

// ---------------------------------------------------------------- page readers

std::optional<QString> _extractJsonObjectAfter(const QString &text, qsizetype start)
{
    const qsizetype open = text.indexOf(QLatin1Char('{'), start);
    if (open < 0)
        return std::nullopt;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            // The character after a backslash is passed over unread, so an escaped quote does not
            // end the string and the second of two backslashes does not start a new escape.
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            // The scan starts on a "{", so depth is at least 1 here and 1 means the opening brace
            // is being closed. The + 1 takes that last brace into the result.
            if (depth == 1)
                return text.mid(open, i - open + 1);
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<QString> _extractYtInitialData(const QString &page)
{
    // Only the first occurrence of each marker is tried. When no complete object follows it, the
    // next marker gets its turn.
    for (const char *marker : {"var ytInitialData =", "ytInitialData =", "window[\"ytInitialData\"] ="}) {
        const qsizetype at = page.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        if (auto object = _extractJsonObjectAfter(page, at))
            return object;
    }
    return std::nullopt;
}

// Reads the two shapes a text node can have: a plain simpleText, or runs whose pieces are joined
// without a separator. Runs of "Dune" and " Trailer" give "Dune Trailer". Blank text counts as
// none.
std::optional<QString> _youtubeText(const QJsonValue &node)
{
    if (!node.isObject())
        return std::nullopt;
    const QJsonObject o = node.toObject();
    const QString simple = o.value(QStringLiteral("simpleText")).toString();
    if (!simple.trimmed().isEmpty())
        return simple;
    const QJsonValue runs = o.value(QStringLiteral("runs"));
    if (!runs.isArray())
        return std::nullopt;
    QString joined;
    for (const QJsonValue &run : runs.toArray())
        if (run.isObject())
            joined += run.toObject().value(QStringLiteral("text")).toString();
    joined = joined.trimmed();
    return joined.isEmpty() ? std::nullopt : std::optional<QString>(joined);
}

// Depth-first walk that looks for videoRenderer objects at any depth, so it does not depend on the
// page's outer layout. out and seen are shared by the whole recursion. The size test after each
// nested call lets a full list unwind at once instead of visiting the remaining nodes.
void _collectVideoRenderers(const QJsonValue &node, QList<YoutubeSearchResult> &out, QSet<QString> &seen)
{
    if (out.size() >= trailer::maxSearchResults)
        return;
    if (node.isArray()) {
        for (const QJsonValue &v : node.toArray()) {
            _collectVideoRenderers(v, out, seen);
            if (out.size() >= trailer::maxSearchResults)
                return;
        }
        return;
    }
    if (!node.isObject())
        return;
    const QJsonObject o = node.toObject();
    const QJsonValue renderer = o.value(QStringLiteral("videoRenderer"));
    if (renderer.isObject()) {
        const QJsonObject r = renderer.toObject();
        const QJsonValue idValue = r.value(QStringLiteral("videoId"));
        // An id that is not a JSON string is converted to text first and then has to pass the same
        // check as the others.
        const QString id = (idValue.isString() ? idValue.toString() : idValue.toVariant().toString()).trimmed();
        const QString title = _youtubeText(r.value(QStringLiteral("title"))).value_or(QString()).trimmed();
        if (isValidYoutubeVideoId(id) && !title.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            out.append({id, title});
            if (out.size() >= trailer::maxSearchResults)
                return;
        }
    }
    // The walk goes on through every member, the renderer just read included; seen keeps an id
    // that turns up again from being added twice.
    for (auto it = o.begin(); it != o.end(); ++it) {
        _collectVideoRenderers(it.value(), out, seen);
        if (out.size() >= trailer::maxSearchResults)
            return;
    }
}

// Finds the first title in the window, trying the runs shape before simpleText. Of a title split
// into several runs, only the first piece is captured.
std::optional<QString> _extractRegexTitle(const QString &window)
{
    static const QRegularExpression runs(QStringLiteral(R"re("title":\{"runs":\[\{"text":"((?:\\.|[^"\\])*)")re"));
    static const QRegularExpression simple(QStringLiteral(R"re("title":\{"simpleText":"((?:\\.|[^"\\])*)")re"));
    QRegularExpressionMatch m = runs.match(window);
    if (!m.hasMatch())
        m = simple.match(window);
    if (!m.hasMatch())
        return std::nullopt;
    const QString raw = m.captured(1);
    const QJsonDocument doc = QJsonDocument::fromJson(("[\"" + raw + "\"]").toUtf8());
    if (doc.isArray() && doc.array().size() == 1 && doc.array().at(0).isString())
        return doc.array().at(0).toString();
    QString fallback = raw;
    fallback.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    fallback.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return fallback;
}

// Pairs each id with the title that follows it within trailer::regexWindow characters, without
// needing the surrounding JSON to be complete.
QList<YoutubeSearchResult> _parseSearchResultsWithRegex(const QString &body)
{
    static const QRegularExpression idRe(QStringLiteral(R"re("videoId":"([A-Za-z0-9_-]{11})")re"));
    QList<YoutubeSearchResult> out;
    QSet<QString> seen;
    auto it = idRe.globalMatch(body);
    while (it.hasNext() && out.size() < trailer::maxSearchResults) {
        const auto m = it.next();
        const QString id = m.captured(1).trimmed();
        if (!isValidYoutubeVideoId(id) || seen.contains(id))
            continue;
        const auto title = _extractRegexTitle(body.mid(m.capturedStart(), trailer::regexWindow));
        if (!title || title->trimmed().isEmpty())
            continue;
        // Marked as seen only once a title was found, so that a later mention of the same id with
        // a title nearby can still be used.
        seen.insert(id);
        out.append({id, title->trimmed()});
    }
    return out;
}

QList<YoutubeSearchResult> _parseSearchResults(const QString &body)
{
    if (const auto data = _extractYtInitialData(body)) {
        const QJsonDocument doc = QJsonDocument::fromJson(data->toUtf8());
        if (!doc.isNull()) {
            QList<YoutubeSearchResult> out;
            QSet<QString> seen;
            _collectVideoRenderers(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), out, seen);
            // Valid JSON without a usable renderer is treated like unreadable JSON: both fall
            // through to the regex reader.
            if (!out.isEmpty())
                return out;
        }
    }
    return _parseSearchResultsWithRegex(body);
}

// ---------------------------------------------------------------- services

YoutubeSearchService::YoutubeSearchService(std::shared_ptr<fw::HttpClient> http, QUrl siteBase, std::chrono::milliseconds timeout)
    : m_http(std::move(http)), m_siteBase(std::move(siteBase)), m_timeout(timeout)
{
}

QCoro::Task<QList<YoutubeSearchResult>> YoutubeSearchService::search(QString query, QString languageTag) const
{
    // The members are handed over as copies, so a search under way keeps the HTTP client alive by
    // itself and does not touch this service again.
    return searchPage(m_http, m_siteBase, m_timeout, std::move(query), std::move(languageTag));
}

TrailerResolverService::TrailerResolverService(std::shared_ptr<const TmdbService> tmdb,
                                               std::shared_ptr<const YoutubeSearchService> search)
    : m_tmdb(std::move(tmdb)), m_search(std::move(search))
{
}

QCoro::Task<std::optional<ResolvedYoutubeTrailer>> TrailerResolverService::resolve(QString title, std::optional<QString> year,
                                                                                   std::optional<qint64> tmdbId,
                                                                                   TrailerMediaType type) const
{
    return resolveWith(m_tmdb, m_search, std::move(title), std::move(year), tmdbId, type);
}

const fw::Provider<std::shared_ptr<const YoutubeSearchService>> youtubeSearchServiceProvider(
    [](fw::Ref &ref) {
        return std::make_shared<const YoutubeSearchService>(ref.watch(tmdbHttpClientProvider),
                                                            ref.watch(tmdbEndpointsProvider).videoSiteBase);
    },
    {.name = "youtubeSearchServiceProvider"});

const fw::Provider<std::shared_ptr<const TrailerResolverService>> trailerResolverServiceProvider(
    [](fw::Ref &ref) {
        return std::make_shared<const TrailerResolverService>(ref.watch(tmdbServiceProvider),
                                                              ref.watch(youtubeSearchServiceProvider));
    },
    {.name = "trailerResolverServiceProvider"});

const fw::FutureProviderFamily<std::optional<ResolvedYoutubeTrailer>, TrailerResolutionKey> youtubeTrailerResolutionProvider(
    [](fw::Ref &ref, const TrailerResolutionKey &key) -> QCoro::Task<std::optional<ResolvedYoutubeTrailer>> {
        // Neither an id to look up nor a title to search for, so the request ends before any
        // service is asked for.
        if (!key.hasTmdbId() && key.title.trimmed().isEmpty())
            co_return std::nullopt;
        ref.watch(tmdbContentLanguageProvider);
        const auto resolver = ref.watch(trailerResolverServiceProvider);
        // key.language is not passed on: it only keeps requests for different languages apart,
        // while resolveWith takes the language from the TMDB service.
        co_return co_await resolver->resolve(key.title, key.year, key.tmdbId,
                                             key.mediaType == TrailerMediaType::series ? TrailerMediaType::series
                                                                                       : TrailerMediaType::movie);
    },
    {.name = "youtubeTrailerResolutionProvider"});

} // namespace tavoro
