/*
 * Asks TMDB for a suggestion's other titles and filters the answer before it is remembered.
 * extraTitles() looks in the cache, then goes by kind to a film or show search, each of which
 * checks the year and passes its titles through newTitles(). A channel, a null service or a failed
 * request ends in an empty list, which is cached as well, so a later look-up asks nothing until
 * the cache is emptied.
 */
#include "ai_tmdb_title_resolver.h"

#include "ai_suggestion_matching.h"

#include "core/tmdb/tmdb_cells.h"

#include <QDebug>
#include <QSet>

namespace tavoro {

namespace {

QString kindName(AiSuggestionKind kind)
{
    switch (kind) {
    case AiSuggestionKind::movie:
        return QStringLiteral("movie");
    case AiSuggestionKind::series:
        return QStringLiteral("series");
    case AiSuggestionKind::channel:
        break;
    }
    return QStringLiteral("channel");
}

// Arguments are taken by value because the coroutine may still be suspended when the caller's
// objects are gone.
QCoro::Task<QStringList> movieTitles(std::shared_ptr<const TmdbService> tmdb, AiSuggestion suggestion, QString locale)
{
    const std::optional<TmdbMovie> movie = co_await tmdb->searchMovie(suggestion.originalTitle, QString::number(suggestion.year), locale);
    if (!movie || !aititles::yearAgrees(movie->releaseDate, suggestion.year))
        co_return QStringList();
    co_return aititles::newTitles({movie->title, movie->originalTitle}, suggestion);
}

// This search is given no year, so yearAgrees() is what rules out a show of the same name from
// another time.
QCoro::Task<QStringList> seriesTitles(std::shared_ptr<const TmdbService> tmdb, AiSuggestion suggestion)
{
    const std::optional<TmdbShow> show = co_await tmdb->searchShow(suggestion.originalTitle);
    if (!show || !aititles::yearAgrees(show->firstAirDate, suggestion.year))
        co_return QStringList();
    co_return aititles::newTitles({show->name}, suggestion);
}

} // namespace

namespace aititles {

// Lower-casing lets titles that differ only in case share an entry. The locale belongs to the key
// because the film search depends on it.
QString cacheKey(const AiSuggestion &suggestion, const QString &locale)
{
    return kindName(suggestion.kind) + QLatin1Char('|') + suggestion.originalTitle.toLower() + QLatin1Char('|') +
           QString::number(suggestion.year) + QLatin1Char('|') + locale;
}

// For the year 2012, "2011-11-02" agrees and "2010-01-01" does not. A missing date becomes an
// empty text, which does not parse and counts as disagreement.
bool yearAgrees(const std::optional<QString> &date, int year)
{
    bool ok = false;
    const qint64 y = date.value_or(QString()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
    return ok && y - year <= 1 && year - y <= 1;
}

QStringList newTitles(const QList<std::optional<QString>> &titles, const AiSuggestion &suggestion)
{
    const QStringList known = aiSuggestionLookupKeys(suggestion);
    QSet<QString> produced;
    QStringList out;
    for (const std::optional<QString> &title : titles) {
        if (!title)
            continue;
        const QString trimmed = title->trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString key = aiTitleLookupKey(trimmed);
        // Keys decide, not spelling: of two titles that reduce to the same key only the first is
        // returned.
        if (key.isEmpty() || known.contains(key) || produced.contains(key))
            continue;
        produced.insert(key);
        out.append(trimmed);
    }
    return out;
}

} // namespace aititles

AiTmdbTitleResolver::AiTmdbTitleResolver(std::shared_ptr<const TmdbService> tmdb) : m_tmdb(std::move(tmdb)) {}

QCoro::Task<QStringList> AiTmdbTitleResolver::extraTitles(AiSuggestion suggestion, QString locale)
{
    // These copies keep the cache and the service alive across the wait. No member may be used
    // after it, since the object may be gone by then.
    std::shared_ptr<QHash<QString, QStringList>> cache = m_cache;
    std::shared_ptr<const TmdbService> tmdb = m_tmdb;
    const QString key = aititles::cacheKey(suggestion, locale);
    if (const auto it = cache->constFind(key); it != cache->constEnd())
        co_return *it;
    QStringList titles;
    try {
        if (tmdb && suggestion.kind == AiSuggestionKind::series)
            titles = co_await seriesTitles(tmdb, suggestion);
        else if (tmdb && suggestion.kind == AiSuggestionKind::movie)
            titles = co_await movieTitles(tmdb, suggestion, locale);
    } catch (const std::exception &e) {
        qInfo().noquote() << "[AI] no TMDB titles for a suggestion:" << e.what();
        titles.clear();
    } catch (...) {
        titles.clear();
    }
    // At 500 entries the whole cache is emptied before the new answer goes in, leaving 1. This
    // bounds its size without tracking the age of entries.
    if (cache->size() >= aititles::kCacheEntries)
        cache->clear();
    cache->insert(key, titles);
    co_return titles;
}

std::shared_ptr<AiTmdbTitleResolver> buildAiTmdbTitleResolver(fw::Ref &ref)
{
    return std::make_shared<AiTmdbTitleResolver>(ref.watch(tmdbServiceProvider));
}

} // namespace tavoro
