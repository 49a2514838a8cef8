/*
 * Looks up TMDB metadata for catalogue titles and keeps the answers in a persistent cache. The
 * public methods are thin wrappers: lookupMovie and lookupSeries try the provider's id first, then
 * fall back to enrichByTitle, and the same code serves peeks through a cacheOnly flag that stops
 * before the first request. Hits and misses are stored as variant maps under keys built from
 * version, type, title or id, and language. The shared State travels by value through the
 * coroutines, so it outlives the service while a lookup is running. Titles are adapted to the
 * profile's languages only on the way out, so the cache keeps TMDB's own title. The concurrency
 * gate at the end is independent of the service, and callers choose to go through it.
 */
#include "enrichment_service.h"

#include "core/caches/derived_result_caches.h"
#include "core/catalog/catalog_added_date.h"
#include "core/models/title_normalization.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/storage/local_storage.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tavoro {

// Everything a lookup needs, shared by the service and its running coroutines. The members stand
// in order of dependence: caches is built from storage and catalogCache, so being declared last it
// is destroyed first. The service holds the State as const, but a unique_ptr passes no constness
// on to its target, so lookups can still write to caches.
struct EnrichmentService::State {
    std::shared_ptr<const TmdbService> tmdb;
    std::shared_ptr<LocalStorage> storage;
    std::optional<QString> labelLanguage;
    std::unique_ptr<PlaylistCatalogCache> catalogCache;
    std::unique_ptr<DerivedResultCaches> caches;
};

namespace {

using EState = std::shared_ptr<const EnrichmentService::State>;

// A usable cache entry. The outer optional of readCachedEntry says whether anything is known, the
// inner content whether TMDB had a match.
struct CachedEnrichment {
    std::optional<EnrichedContent> content; // none: a cached miss
    // True when the stored search already took the catalogue's online date into account, so it
    // need not be repeated for that reason.
    bool datedSearch{false};
};

const QRegularExpression &yearRe()
{
    static const QRegularExpression re(QStringLiteral("(19|20)\\d{2}"));
    return re;
}

// Takes the first 19xx or 20xx found anywhere in the text: "2019-05-01" gives "2019", and a text
// without such a year gives none.
std::optional<QString> yearFromDate(const std::optional<QString> &date)
{
    if (!date)
        return std::nullopt;
    const auto m = yearRe().match(*date);
    return m.hasMatch() ? std::optional<QString>(m.captured(0)) : std::nullopt;
}

QString contentTypeName(ContentType type)
{
    return type == ContentType::movie ? QStringLiteral("movie") : QStringLiteral("series");
}

QString languageOf(const EState &s)
{
    return getTmdbContentLanguage(*s->storage);
}

// Language part of a tag, so that regional forms compare equal: "pt-BR" and "pt_PT" both give
// "pt".
QString primarySubtag(const QString &tag)
{
    static const QRegularExpression split(QStringLiteral("[-_]"));
    return tag.trimmed().toLower().split(split).value(0);
}

// A second language for the movie search, only when the labels differ from the metadata language.
// Label "ar" with metadata "en-US" gives "ar"; label "en" with "en-US" gives none, since both
// reduce to "en". The result also goes into the title key, so both uses must go through this
// function.
std::optional<QString> searchLabelLanguage(const EState &s, const QString &metadataLanguage)
{
    if (!s->labelLanguage)
        return std::nullopt;
    const QString label = s->labelLanguage->trimmed();
    if (label.isEmpty() || primarySubtag(label) == primarySubtag(metadataLanguage))
        return std::nullopt;
    return label;
}

// Digits, spaces and punctuation are not letters and do not count, so "1917" gives false. One
// Cyrillic or Arabic letter among Latin ones is enough for true.
bool enrichmentHasNonLatinLetter(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Latin)
            return true;
    return false;
}

QString nowIso()
{
    return fw::Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);
}

// Accepts a real date value as well as text, and text with or without milliseconds. Absent or
// unreadable values give none, which payloadIsFresh and holdsRecently treat in opposite ways.
std::optional<QDateTime> cachedAtOf(const QVariantMap &stored)
{
    const QVariant v = stored.value(QStringLiteral("_cachedAt"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString text = v.toString();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

bool payloadIsFresh(const QVariantMap &stored)
{
    const auto at = cachedAtOf(stored);
    if (!at)
        return true; // no readable time: never expires
    // dated ahead of now: written under a wrong clock, and it must not stay fresh for that long
    const qint64 age = at->secsTo(fw::Clock::instance().now());
    // The range is half open: at exactly 3,888,000 seconds the entry is stale.
    return age >= 0 && age < enrichment::freshSeconds;
}

// None means "ask TMDB", whether the entry is absent, stale or an outdated miss. A value without
// content means that TMDB is known to have no match.
std::optional<CachedEnrichment> readCachedEntry(const EState &s, const QString &key)
{
    const auto stored = s->caches->getTmdbEnrichment(key);
    if (!stored || !payloadIsFresh(*stored))
        return std::nullopt;
    if (stored->value(QStringLiteral("_miss")).toBool() != true)
        return CachedEnrichment{EnrichedContent::fromJson(*stored), stored->value(QStringLiteral("_datedSearch")).toBool()};
    // Misses carry a version of their own, so a change to the search can drop old misses while the
    // hits stay valid.
    if (stored->value(QStringLiteral("_missVersion")).toString() != QLatin1String(enrichment::missVersion))
        return std::nullopt;
    return CachedEnrichment{};
}

// The content's fields plus bookkeeping entries marked by a leading underscore.
// EnrichedContent::fromJson reads its own names only, so the extra entries do no harm when the map
// is read back.
QVariantMap hitPayload(const EnrichedContent &content, bool datedSearch)
{
    QVariantMap payload = content.toJson();
    payload.insert(QStringLiteral("_cacheVersion"), QString::fromLatin1(enrichment::keyVersion));
    payload.insert(QStringLiteral("_cachedAt"), nowIso());
    if (datedSearch)
        payload.insert(QStringLiteral("_datedSearch"), true);
    return payload;
}

void saveContent(const EState &s, const QString &key, const EnrichedContent &content, bool datedSearch = false)
{
    s->caches->setTmdbEnrichment(key, hitPayload(content, datedSearch));
}

// A search's answer under its title key and, when it has one, under its id key: one write.
void saveFound(const EState &s, const QString &titleKey, const EnrichedContent &content, bool datedSearch,
               const QString &idKey, qint64 id)
{
    // The shared payload is built without the dated mark, which is then added to the title entry
    // alone: the mark describes a search, and an id entry is not the answer to one.
    const QVariantMap payload = hitPayload(content, false);
    QList<std::pair<QString, QVariantMap>> entries{{titleKey, payload}};
    if (datedSearch)
        entries.first().second.insert(QStringLiteral("_datedSearch"), true);
    if (id > 0)
        entries.append({idKey, payload});
    s->caches->setTmdbEnrichments(entries);
}

// Only for a definite "no match" from TMDB. A failed request must not come here, or a short outage
// would hide the title until the miss expires.
void saveMiss(const EState &s, const QString &key)
{
    s->caches->setTmdbEnrichment(key, {{QStringLiteral("_miss"), true},
                                       {QStringLiteral("_cacheVersion"), QString::fromLatin1(enrichment::keyVersion)},
                                       {QStringLiteral("_missVersion"), QString::fromLatin1(enrichment::missVersion)},
                                       {QStringLiteral("_cachedAt"), nowIso()}});
}

// Whether the key already holds exactly this content, written less than 24 hours ago. It spares a
// write on every id lookup, yet lets the title entry be renewed about daily, so it does not run
// out while the id keeps being used.
bool holdsRecently(const EState &s, const QString &key, const EnrichedContent &content)
{
    auto stored = s->caches->getTmdbEnrichment(key);
    if (!stored)
        return false;
    const auto at = cachedAtOf(*stored);
    // A missing time becomes -1 and so counts as not held, just like a time in the future.
    const qint64 age = at ? at->secsTo(fw::Clock::instance().now()) : -1;
    if (age < 0 || age >= enrichment::heldSeconds)
        return false;
    stored->remove(QStringLiteral("_cachedAt"));
    // Built without the dated mark, so an entry left by a dated search compares as different and
    // is replaced by the answer found by id.
    QVariantMap expected = hitPayload(content, false);
    expected.remove(QStringLiteral("_cachedAt"));
    // compare as JSON so numbers read back from the box compare by value
    return QJsonObject::fromVariantMap(*stored) == QJsonObject::fromVariantMap(expected);
}

// Returns whether the title key now holds the content. A cache-only caller must not write, so it
// gets false and reports the lookup as unresolved, which leaves the write to a full lookup.
bool saveUnlessHeld(const EState &s, const QString &key, const EnrichedContent &content, bool cacheOnly)
{
    if (holdsRecently(s, key, content))
        return true;
    if (cacheOnly)
        return false;
    saveContent(s, key, content);
    return true;
}

// A hit from a search that did not know the online date, and whose release date now conflicts with
// it. Such a hit is searched again; a cached miss or a dated hit is not, so the repeat happens
// once rather than on each call.
bool cachedBeforeDateWasWeighed(const CachedEnrichment &entry, const std::optional<QDateTime> &onlineSince)
{
    return entry.content && !entry.datedSearch && catalogOnlineBeforeRelease(onlineSince, entry.content->releaseDate);
}

// Replaces a title without Latin letters by the cleaned catalogue title, unless one of the
// profile's preferred languages uses another script. With no preferred languages the loop finds
// nothing and the title is replaced. Only the returned copy changes, so a new preference takes
// effect without a new request.
std::optional<EnrichedContent> withReadableTitle(const EState &s, std::optional<EnrichedContent> content,
                                                 const QString &catalogTitle)
{
    if (!content || !hasLettersNoneLatin(content->title))
        return content;
    const QStringList preferred = getCatalogProfilePreferences(*s->storage).preferredLanguages;
    for (const QString &language : preferred)
        if (!languageUsesLatinScript(language))
            return content;
    const QString clean = normalizeVodTitle(catalogTitle).title.trimmed();
    // When the catalogue title has no Latin letters either, the title is left empty; callers must
    // expect content with an empty title.
    content->title = hasLettersNoneLatin(clean) ? QString() : clean;
    return content;
}

EnrichmentPeek readable(const EState &s, EnrichmentPeek peek, const QString &catalogTitle)
{
    if (!peek.resolved)
        return peek;
    peek.content = withReadableTitle(s, std::move(peek.content), catalogTitle);
    return peek;
}

// For example "v4_movie_id_603_en-US". Movies and series need separate prefixes because the same
// number can stand for one of each on TMDB.
QString idKey(ContentType type, qint64 id, const QString &language)
{
    return QString::fromLatin1(enrichment::keyVersion) +
           (type == ContentType::movie ? QStringLiteral("_movie_id_") : QStringLiteral("_series_id_")) +
           QString::number(id) + QLatin1Char('_') + language;
}

// Each input that changes the answer is part of the key. Title " Heat " with year "1995" and
// language "en-US" gives "v4_movie_heat_1995_en-US"; label language "ar" adds "_lar", and a title
// with a non-Latin letter adds "_s2". Changing any part of this format makes the stored title
// entries unreachable.
QString titleKey(const EState &s, ContentType type, const QString &title, const std::optional<QString> &yearText,
                 const QString &language)
{
    const QString lowered = title.trimmed().toLower();
    QString key = QString::fromLatin1(enrichment::keyVersion) + QLatin1Char('_') + contentTypeName(type) + QLatin1Char('_') + lowered;
    if (yearText && !yearText->trimmed().isEmpty())
        key += QLatin1Char('_') + yearText->trimmed();
    key += QLatin1Char('_') + language;
    if (const auto label = searchLabelLanguage(s, language))
        key += QStringLiteral("_l") + *label;
    if (enrichmentHasNonLatinLetter(lowered))
        key += QStringLiteral("_s2");
    return key;
}

QString titleKey(const EState &s, ContentType type, const QString &title, const std::optional<QString> &yearText)
{
    return titleKey(s, type, title, yearText, languageOf(s));
}

// Cached answer by id, or (unless cache-only) TMDB's; failures give resolved without content.
QCoro::Task<EnrichmentPeek> byTmdbId(EState s, ContentType type, qint64 id, bool cacheOnly)
{
    // TMDB ids start at 1, so zero or a negative number is answered at once, without a request or
    // a cache entry.
    if (id < 1)
        co_return EnrichmentPeek::resolvedEmpty();
    // The key is fixed before the request, so a language change made while it runs does not file
    // the answer under the new language.
    const QString key = idKey(type, id, languageOf(s));
    if (const auto cached = readCachedEntry(s, key))
        co_return EnrichmentPeek{true, cached->content};
    if (cacheOnly)
        co_return EnrichmentPeek::unresolved();
    try {
        std::optional<EnrichedContent> content;
        if (type == ContentType::movie) {
            if (const auto movie = co_await s->tmdb->getMovieById(id))
                content = _movieToEnriched(*movie);
        } else {
            if (const auto show = co_await s->tmdb->getShowById(id))
                content = _showToEnriched(*show);
        }
        if (!content) {
            // TMDB answered but knows no such id. Remembering this sends later lookups straight on
            // to the title search.
            saveMiss(s, key);
            co_return EnrichmentPeek::resolvedEmpty();
        }
        saveContent(s, key, *content);
        co_return EnrichmentPeek::with(*content);
    } catch (const std::exception &) {
        // Nothing is saved, so the next lookup asks again. To the caller this looks like an
        // unknown id, and the title search follows.
        co_return EnrichmentPeek::resolvedEmpty();
    }
}

// Search by title, with the cache in front. The parameters are taken by value because the
// coroutine reads them again after it has been suspended.
QCoro::Task<EnrichmentPeek> enrichByTitle(EState s, ContentType type, QString title, bool cacheOnly,
                                          std::optional<QString> yearText, std::optional<QDateTime> onlineSince)
{
    if (title.trimmed().isEmpty())
        co_return EnrichmentPeek::resolvedEmpty();
    // one language for the whole lookup: the title and id keys of an answer agree
    const QString language = languageOf(s);
    const QString key = titleKey(s, type, title, yearText, language);
    const auto cached = readCachedEntry(s, key);
    // Movies have one more test than series: a hit stored without regard to the online date may be
    // the wrong film of that name. It is then passed over here but kept in cached for the failure
    // path below.
    if (cached && (type == ContentType::series || !cachedBeforeDateWasWeighed(*cached, onlineSince)))
        co_return EnrichmentPeek{true, cached->content};
    if (cacheOnly)
        co_return EnrichmentPeek::unresolved();
    try {
        if (type == ContentType::movie) {
            const auto label = searchLabelLanguage(s, language);
            const auto movie = co_await s->tmdb->searchMovie(title, yearText, label, onlineSince);
            if (!movie) {
                // Also replaces a passed-over hit: once the dated search finds nothing, the older
                // answer is gone.
                saveMiss(s, key);
                co_return EnrichmentPeek::resolvedEmpty();
            }
            const EnrichedContent content = _movieToEnriched(*movie);
            saveFound(s, key, content, onlineSince.has_value(), idKey(ContentType::movie, movie->id, language), movie->id);
            co_return EnrichmentPeek::with(content);
        }
        QString query = normalizeVodTitle(title).title.trimmed();
        // Cleaning can strip a title down to nothing, for instance when it consists only of tags.
        // The raw title is then searched, and it is not blank, as checked at the top.
        if (query.isEmpty())
            query = title.trimmed();
        const auto show = co_await s->tmdb->searchShow(query, yearText);
        if (!show) {
            saveMiss(s, key);
            co_return EnrichmentPeek::resolvedEmpty();
        }
        const EnrichedContent content = _showToEnriched(*show);
        // The key comes from the raw title, not from the cleaned query, so cachedSeries can find
        // the entry from the catalogue title alone. Series have no online date, hence no dated
        // mark.
        saveFound(s, key, content, false, idKey(ContentType::series, show->id, language), show->id);
        co_return EnrichmentPeek::with(content);
    } catch (const std::exception &) {
        // failures are never cached; a stale-by-date entry is still better than nothing
        co_return EnrichmentPeek{true, cached ? cached->content : std::nullopt};
    }
}

// Id first, title second. An id that is absent, unknown, failed or rejected by
// acceptsProviderMovie falls through to the title search, so a wrong provider id does not decide
// the result.
QCoro::Task<EnrichmentPeek> lookupMovie(EState s, QString title, std::optional<QDateTime> onlineSince,
                                        std::optional<QString> yearText, std::optional<qint64> tmdbId, bool cacheOnly)
{
    // Answered as empty before the cache or TMDB is asked, so nothing is stored for such titles
    // either.
    if (isLikelyAdultVodTitle(title))
        co_return EnrichmentPeek::resolvedEmpty();
    const QString keyText = title.trimmed().toLower();
    if (tmdbId && *tmdbId > 0) {
        const EnrichmentPeek byId = co_await byTmdbId(s, ContentType::movie, *tmdbId, cacheOnly);
        // Happens only in a peek: the id is not cached, so a full lookup is needed before the
        // title may be trusted instead.
        if (!byId.resolved)
            co_return byId;
        if (byId.content && EnrichmentService::acceptsProviderMovie(*byId.content, onlineSince, yearText)) {
            // The answer is also filed under the title key, because cachedMovie reads by title
            // alone and would otherwise miss it. If a peek finds that entry missing or old, it
            // reports unresolved although the content is known, so that a full lookup comes and
            // writes it.
            if (!keyText.isEmpty() &&
                !saveUnlessHeld(s, titleKey(s, ContentType::movie, title, yearText), *byId.content, cacheOnly))
                co_return EnrichmentPeek::unresolved();
            co_return byId;
        }
    }
    co_return co_await enrichByTitle(s, ContentType::movie, title, cacheOnly, yearText, onlineSince);
}

// Same path as lookupMovie, but a provider id is judged by the year alone: series take no online
// date.
QCoro::Task<EnrichmentPeek> lookupSeries(EState s, QString title, std::optional<QString> preferredYear,
                                         std::optional<qint64> tmdbId, bool cacheOnly)
{
    if (isLikelyAdultVodTitle(title))
        co_return EnrichmentPeek::resolvedEmpty();
    const QString keyText = title.trimmed().toLower();
    if (tmdbId && *tmdbId > 0) {
        const EnrichmentPeek byId = co_await byTmdbId(s, ContentType::series, *tmdbId, cacheOnly);
        if (!byId.resolved)
            co_return byId;
        // Years one apart are accepted, and so is a missing year on either side.
        if (byId.content && !_yearConflicts(byId.content->year, preferredYear)) {
            if (!keyText.isEmpty() &&
                !saveUnlessHeld(s, titleKey(s, ContentType::series, title, preferredYear), *byId.content, cacheOnly))
                co_return EnrichmentPeek::unresolved();
            co_return byId;
        }
    }
    co_return co_await enrichByTitle(s, ContentType::series, title, cacheOnly, preferredYear, std::nullopt);
}

// A peek never suspends (no request is made), so its task has finished when it returns.
EnrichmentPeek settled(QCoro::Task<EnrichmentPeek> task)
{
    // Pass only tasks started with cacheOnly set. The wrapper writes into this local by reference,
    // so the task has to be finished before the function returns.
    std::optional<EnrichmentPeek> out;
    auto wrapper = [](QCoro::Task<EnrichmentPeek> t, std::optional<EnrichmentPeek> &o) -> QCoro::Task<> {
        o = co_await std::move(t);
    };
    auto running = wrapper(std::move(task), out);
    Q_ASSERT(out.has_value());
    return out.value_or(EnrichmentPeek::unresolved());
}

} // namespace

// Absent fields are written as invalid variants rather than left out. fromJson reads invalid and
// null alike as absent, so the optionals survive the round trip.
QVariantMap EnrichedContent::toJson() const
{
    auto opt = [](const auto &v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    return {{QStringLiteral("title"), title},          {QStringLiteral("posterUrl"), opt(posterUrl)},
            {QStringLiteral("backdropUrl"), opt(backdropUrl)}, {QStringLiteral("synopsis"), opt(synopsis)},
            {QStringLiteral("rating"), opt(rating)},    {QStringLiteral("tmdbId"), opt(tmdbId)},
            {QStringLiteral("year"), opt(year)},        {QStringLiteral("releaseDate"), opt(releaseDate)}};
}

EnrichedContent EnrichedContent::fromJson(const QVariantMap &json)
{
    auto text = [&json](const char *key) -> std::optional<QString> {
        const QVariant v = json.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString();
    };
    EnrichedContent c;
    c.title = text("title").value_or(QString());
    c.posterUrl = text("posterUrl");
    c.backdropUrl = text("backdropUrl");
    c.synopsis = text("synopsis");
    c.year = text("year");
    c.releaseDate = text("releaseDate");
    bool ok = false;
    const QVariant rating = json.value(QStringLiteral("rating"));
    if (rating.isValid() && !rating.isNull()) {
        const double r = rating.toDouble(&ok);
        if (ok)
            c.rating = r;
    }
    const QVariant id = json.value(QStringLiteral("tmdbId"));
    if (id.isValid() && !id.isNull()) {
        // Stored numbers may come back as doubles. The limit of 9e15 lies just below 2^53, up to
        // which a double holds each whole number exactly, so an accepted id is not rounded by the
        // conversion. Anything else leaves the id absent and keeps the other fields.
        const double d = id.toDouble(&ok);
        if (ok && std::isfinite(d) && std::abs(d) < 9e15)
            c.tmdbId = qint64(d);
    }
    return c;
}

// Conflict means that both years are known and more than one apart: 2019 and 2020 agree, 2019 and
// 2021 conflict. The slack of one allows for releases around the turn of a year. An unknown year
// never conflicts.
bool _yearConflicts(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const auto ya = yearFromDate(a);
    const auto yb = yearFromDate(b);
    return ya && yb && std::abs(ya->toInt() - yb->toInt()) > 1;
}

EnrichedContent _movieToEnriched(const TmdbMovie &movie)
{
    // Filled by position, so the order must follow the fields of EnrichedContent. Several
    // neighbours have the same type, and a swap would compile without complaint.
    return {movie.title, movie.posterUrl(), movie.backdropUrl(), movie.overview, movie.voteAverage, movie.id,
            yearFromDate(movie.releaseDate), movie.releaseDate};
}

EnrichedContent _showToEnriched(const TmdbShow &show)
{
    return {show.name, show.posterUrl(), show.backdropUrl(), show.overview, show.voteAverage, show.id,
            yearFromDate(show.firstAirDate), show.firstAirDate};
}

EnrichmentService::EnrichmentService(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<LocalStorage> storage,
                                     std::optional<QString> labelLanguage)
{
    auto state = std::make_shared<State>();
    state->tmdb = std::move(tmdb);
    state->storage = std::move(storage);
    state->labelLanguage = std::move(labelLanguage);
    // Must exist before the next line, which passes it on by dereference.
    state->catalogCache = std::make_unique<PlaylistCatalogCache>(*state->storage);
    state->caches = std::make_unique<DerivedResultCaches>(*state->storage, *state->catalogCache);
    m_state = std::move(state);
}

// Guards against provider ids that point to another film. The year must agree with the
// catalogue's, and the film must not be from a later year than the date the entry went online, as
// judged by catalogOnlineBeforeYear.
bool EnrichmentService::acceptsProviderMovie(const EnrichedContent &content, const std::optional<QDateTime> &onlineSince,
                                             const std::optional<QString> &yearText)
{
    if (_yearConflicts(content.year, yearText))
        return false;
    return !catalogOnlineBeforeYear(onlineSince, content.year);
}

QString EnrichmentService::_cacheKey(ContentType type, const QString &title, const std::optional<QString> &yearText) const
{
    return titleKey(m_state, type, title, yearText);
}

QCoro::Task<std::optional<EnrichedContent>> EnrichmentService::enrichMovie(QString title, std::optional<QString> yearText,
                                                                           std::optional<QDateTime> onlineSince,
                                                                           std::optional<qint64> tmdbId) const
{
    // A copy of the pointer, since the service may be destroyed while the coroutine is suspended;
    // after that only s may be used, not the members.
    auto s = m_state;
    const EnrichmentPeek peek = co_await lookupMovie(s, title, onlineSince, yearText, tmdbId, false);
    co_return readable(s, peek, title).content;
}

QCoro::Task<std::optional<EnrichedContent>> EnrichmentService::enrichSeries(QString title, std::optional<QString> preferredYear,
                                                                            std::optional<qint64> tmdbId) const
{
    auto s = m_state;
    const EnrichmentPeek peek = co_await lookupSeries(s, title, preferredYear, tmdbId, false);
    co_return readable(s, peek, title).content;
}

// Runs the full lookup in cache-only mode. An unresolved result tells the caller that enrichMovie
// is still needed, while resolved without content means that there is nothing to show.
EnrichmentPeek EnrichmentService::peekMovie(const QString &title, const std::optional<QDateTime> &onlineSince,
                                            const std::optional<QString> &yearText, std::optional<qint64> tmdbId) const
{
    return readable(m_state, settled(lookupMovie(m_state, title, onlineSince, yearText, tmdbId, true)), title);
}

EnrichmentPeek EnrichmentService::peekSeries(const QString &title, const std::optional<QString> &yearText,
                                             std::optional<qint64> tmdbId) const
{
    return readable(m_state, settled(lookupSeries(m_state, title, yearText, tmdbId, true)), title);
}

// Reads the title key only. A known miss, an absent entry and a hit that needs a dated search all
// give none; use peekMovie where the difference matters.
std::optional<EnrichedContent> EnrichmentService::cachedMovie(const QString &title, const std::optional<QDateTime> &onlineSince,
                                                              const std::optional<QString> &yearText) const
{
    if (title.trimmed().isEmpty())
        return std::nullopt;
    const auto entry = readCachedEntry(m_state, titleKey(m_state, ContentType::movie, title, yearText));
    if (!entry || !entry->content || cachedBeforeDateWasWeighed(*entry, onlineSince))
        return std::nullopt;
    return withReadableTitle(m_state, entry->content, title);
}

std::optional<EnrichedContent> EnrichmentService::cachedSeries(const QString &title, const std::optional<QString> &yearText) const
{
    if (title.trimmed().isEmpty())
        return std::nullopt;
    const auto entry = readCachedEntry(m_state, titleKey(m_state, ContentType::series, title, yearText));
    if (!entry || !entry->content)
        return std::nullopt;
    return withReadableTitle(m_state, entry->content, title);
}

// No year or online date is compared here, so the caller has to be sure that the id belongs to the
// title. The title serves only as a replacement for one the user cannot read.
std::optional<EnrichedContent> EnrichmentService::cachedMovieByTmdbId(qint64 id, const QString &title) const
{
    if (id < 1)
        return std::nullopt;
    const auto entry = readCachedEntry(m_state, idKey(ContentType::movie, id, languageOf(m_state)));
    return entry ? withReadableTitle(m_state, entry->content, title) : std::nullopt;
}

std::optional<EnrichedContent> EnrichmentService::cachedSeriesByTmdbId(qint64 id, const QString &title) const
{
    if (id < 1)
        return std::nullopt;
    const auto entry = readCachedEntry(m_state, idKey(ContentType::series, id, languageOf(m_state)));
    return entry ? withReadableTitle(m_state, entry->content, title) : std::nullopt;
}

// ---------------------------------------------------------------- concurrency gate

EnrichmentConcurrency &EnrichmentConcurrency::instance()
{
    static EnrichmentConcurrency gate;
    return gate;
}

// Returning true takes the slot and lets the caller go on without suspending. The counter has no
// lock, so acquire and release belong on one thread.
bool EnrichmentConcurrency::Acquire::await_ready() const noexcept
{
    // a newcomer takes a free slot only when nobody waits for one
    if (gate->m_running < gate->m_limit && gate->m_waiters.empty()) {
        ++gate->m_running;
        return true;
    }
    return false;
}

void EnrichmentConcurrency::Acquire::await_suspend(std::coroutine_handle<> h)
{
    gate->m_waiters.push_back(h);
}

// Must be called once for each slot taken. With a waiter present m_running stays as it is: at two
// running and one waiting, the slot changes hands and the count remains two, so a newcomer cannot
// slip in before the waiter resumes.
void EnrichmentConcurrency::release()
{
    if (m_waiters.empty()) {
        --m_running;
        return;
    }
    // the slot passes straight to the longest waiter
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Queued, so the waiter starts from the event loop and not inside the releasing coroutine's
    // call stack.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace tavoro
