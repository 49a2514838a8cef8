/*
 * Decides which catalogue entry, if any, answers each trending title, and turns results back into
 * typed pairs. Titles are packed into JSON rows that carry their list position, so a worker can
 * answer with a position and a catalogue id. Matching tries the TMDB id first and then normalized
 * title keys, with films also weighed by language. The pairing step uses the position to find the
 * TMDB title again, so it needs the same list, in the same order, that the payload was made from.
 */
#include "trending_match.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/models/json_read.h"
#include "core/models/title_normalization.h"
#include "core/models/whole_number.h"

#include <QSet>

namespace tavoro {

namespace {

std::optional<qint64> exactWholeNumberOfJson(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    return exactWholeNumber(v.toDouble());
}

// Empty text and the word "null" in any letter case count as absent, so neither is used as a title
// or year.
std::optional<QString> optionalText(const QJsonValue &v)
{
    const auto t = jsonText(v);
    if (!t || t->isEmpty() || t->compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return t;
}

// "2024-05-01" gives "2024"; text under four characters gives none. The characters are not checked
// to be digits.
std::optional<QString> yearOfDate(const std::optional<QString> &date)
{
    if (!date || date->size() <= 3)
        return std::nullopt;
    return date->left(4);
}

// Elements that are not strings are skipped, and a value that is not an array gives an empty list.
QStringList textElements(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        if (e.isString())
            out.append(e.toString());
    return out;
}

// No preferred languages means every hit passes.
bool passesLanguages(const Movie &hit, const QStringList &languages)
{
    return languages.isEmpty() || !catalogTitleIsForeignOnly(hit.name, languages);
}


// By TMDB id (when above 0), then each sequel form of the title key, then of the original
// title's key when it differs.
template<typename Index>
auto findByIdThenTitle(const Index &index, qint64 tmdbId, const QString &key, const QString &originalKey,
                       const std::optional<QString> &year, bool scanWholeCatalog) -> decltype(index.findByTmdbId(0, year))
{
    // An id that finds nothing is not final: the title keys are still tried.
    if (tmdbId > 0)
        if (auto hit = index.findByTmdbId(tmdbId, year))
            return hit;
    for (const QString &form : sequelKeyForms(key))
        if (auto hit = index.findMatch(form, year, scanWholeCatalog))
            return hit;
    // Skipped when both titles normalize to the same key, which would only repeat the failed
    // lookups.
    if (!originalKey.isEmpty() && originalKey != key)
        for (const QString &form : sequelKeyForms(originalKey))
            if (auto hit = index.findMatch(form, year, scanWholeCatalog))
                return hit;
    return std::nullopt;
}

// Output follows the order of the results, and trending titles without a match are simply missing
// from it.
template<typename Pair, typename Tmdb, typename Record>
QList<Pair> pairResults(const QList<Tmdb> &trending, const QJsonArray &results)
{
    QList<Pair> out;
    for (const QJsonValue &v : results) {
        const QJsonObject row = v.toObject();
        const QJsonValue iptv = row.value(QStringLiteral("iptv"));
        const QJsonValue index = row.value(QStringLiteral("tmdbIndex"));
        if (!iptv.isObject() || !index.isDouble())
            continue;
        const auto i = exactWholeNumberOfJson(index);
        // Guards the at() call below: with 20 trending titles, position 19 is accepted and 20 is
        // dropped.
        if (!i || *i < 0 || *i >= trending.size())
            continue;
        out.append(Pair{trending.at(*i), Record::fromJson(iptv.toObject())});
    }
    return out;
}

} // namespace

// The index is the position in the list given here and is what comes back as tmdbIndex. A film
// without alternative titles gets an empty array. Ids travel as doubles, which hold whole numbers
// exactly up to 2^53.
QJsonArray _trendingMovieMatchPayload(const QList<TmdbMovie> &movies, const QHash<qint64, QStringList> &altTitles)
{
    QJsonArray rows;
    for (int i = 0; i < movies.size(); ++i) {
        const TmdbMovie &m = movies[i];
        rows.append(QJsonObject{{"index", i},
                                {"tmdbId", double(m.id)},
                                {"title", m.title},
                                {"original", optionalToJson(m.originalTitle)},
                                {"alt", QJsonArray::fromStringList(altTitles.value(m.id))},
                                {"year", optionalToJson(yearOfDate(m.releaseDate))}});
    }
    return rows;
}

// Show rows keep the title under "name" where film rows use "title", and they carry no alternative
// titles; the row reader is told which key to use.
QJsonArray _trendingShowMatchPayload(const QList<TmdbShow> &shows)
{
    QJsonArray rows;
    for (int i = 0; i < shows.size(); ++i) {
        const TmdbShow &s = shows[i];
        rows.append(QJsonObject{{"index", i},
                                {"tmdbId", double(s.id)},
                                {"name", s.name},
                                {"original", optionalToJson(s.originalName)},
                                {"year", optionalToJson(yearOfDate(s.firstAirDate))}});
    }
    return rows;
}

// The first hit that passes the language test wins, even over an earlier id hit that failed it. If
// the id finds a foreign-only entry and the second key finds one in a preferred language, the
// second is returned; if no key does better, the id's entry is.
std::optional<Movie> _matchTrendingMovie(const CatalogMovieTitleMatchIndex &index, const QString &title,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         const QStringList &altTitles, const QStringList &languages,
                                         std::optional<qint64> tmdbId)
{
    std::optional<Movie> fallback;
    if (tmdbId && *tmdbId > 0) {
        if (auto hit = index.findByTmdbId(*tmdbId, year)) {
            if (passesLanguages(*hit, languages))
                return hit;
            fallback = std::move(hit);
        }
    }
    for (const QString &key : _trendingMovieKeys(title, original, altTitles)) {
        auto hit = index.findMatch(key, year);
        if (!hit)
            continue;
        if (passesLanguages(*hit, languages))
            return hit;
        // Only the first rejected hit is kept, so an id match outranks title matches and earlier
        // keys outrank later ones.
        if (!fallback)
            fallback = std::move(hit);
    }
    return fallback;
}

// Order is priority: the title, then alternative titles, then the original title, each with its
// sequel forms. Both the lookup and the query-limited film index take their keys from here; if
// they differed, the lookup could ask for a film the index had left out.
QStringList _trendingMovieKeys(const QString &title, const std::optional<QString> &original, const QStringList &altTitles)
{
    QStringList candidates{title};
    candidates.append(altTitles);
    candidates.append(original.value_or(QString()));
    QStringList keys;
    QSet<QString> tried;
    for (const QString &candidate : candidates) {
        // Titles that normalize to nothing are skipped, which also covers a missing original
        // title.
        const QString base = normalizeForComparison(candidate);
        if (base.isEmpty())
            continue;
        for (const QString &key : sequelKeyForms(base)) {
            // A repeated key keeps its first and therefore highest place.
            if (tried.contains(key))
                continue;
            tried.insert(key);
            keys.append(key);
        }
    }
    return keys;
}

// A missing id becomes 0, which the shared search treats as no id. The final true is the
// whole-catalogue scan flag, which the two TMDB matchers below pass as false.
std::optional<Series> _matchTrendingShow(const CatalogSeriesTitleMatchIndex &index, const QString &name,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         std::optional<qint64> tmdbId)
{
    return findByIdThenTitle(index, tmdbId.value_or(0), normalizeForComparison(name),
                             normalizeForComparison(original.value_or(QString())), year, true);
}

// Takes the TMDB record directly, without a payload row, and applies no language preference.
std::optional<Movie> matchTmdbMovieToIndex(const CatalogMovieTitleMatchIndex &index, const TmdbMovie &movie)
{
    return findByIdThenTitle(index, movie.id, normalizeForComparison(movie.title),
                             normalizeForComparison(movie.originalTitle.value_or(QString())), yearOfDate(movie.releaseDate),
                             false);
}

std::optional<Series> matchTmdbShowToIndex(const CatalogSeriesTitleMatchIndex &index, const TmdbShow &show)
{
    return findByIdThenTitle(index, show.id, normalizeForComparison(show.name),
                             normalizeForComparison(show.originalName.value_or(QString())), yearOfDate(show.firstAirDate),
                             false);
}

namespace {

// One payload row after checking. The index starts at -1, which marks a row without a usable
// position.
struct PayloadRow {
    qint64 index{-1};
    QString title;
    std::optional<QString> original;
    std::optional<QString> year;
    std::optional<qint64> tmdbId;
    QStringList alt;
};

// A row is refused only if it is not an object or has no position of 0 or more, since its answer
// could not be paired. Other missing fields are left empty and the match makes do with the rest.
std::optional<PayloadRow> payloadRow(const QJsonValue &v, const char *titleKey)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    PayloadRow row;
    row.index = jsonWholeNumber(o.value(QStringLiteral("index"))).value_or(-1);
    if (row.index < 0)
        return std::nullopt;
    row.title = jsonTextOr(o.value(QLatin1String(titleKey)));
    row.original = optionalText(o.value(QStringLiteral("original")));
    row.year = optionalText(o.value(QStringLiteral("year")));
    row.tmdbId = jsonWholeNumber(o.value(QStringLiteral("tmdbId")));
    row.alt = textElements(o.value(QStringLiteral("alt")));
    return row;
}

} // namespace

// Writes at most one result per payload row, in payload order, and nothing for a title without a
// match.
QJsonArray matchTrendingMoviesWith(const CatalogMovieTitleMatchIndex &index, const QJsonArray &payload, const QStringList &languages)
{
    QJsonArray out;
    for (const QJsonValue &v : payload) {
        const auto row = payloadRow(v, "title");
        if (!row)
            continue;
        if (const auto hit = _matchTrendingMovie(index, row->title, row->original, row->year, row->alt, languages, row->tmdbId))
            out.append(QJsonObject{{"tmdbIndex", double(row->index)}, {"iptvId", double(hit->streamId)}});
    }
    return out;
}

// Gathers every key and id the payload can ask for, so the index need only keep films that could
// answer. It must read rows as matchTrendingMoviesWith does. The index is fit for this payload
// alone: another trending list needs its own.
CatalogMovieTitleMatchIndex trendingMovieIndexFor(const CatalogMovieTitleMatchIndex::MovieSource &catalogue,
                                                  const QJsonArray &payload)
{
    QStringList keys;
    QSet<qint64> tmdbIds;
    for (const QJsonValue &v : payload) {
        const auto row = payloadRow(v, "title");
        if (!row)
            continue;
        keys.append(_trendingMovieKeys(row->title, row->original, row->alt));
        // Same limit as in the lookup, where ids of 0 or below are never searched.
        if (row->tmdbId && *row->tmdbId > 0)
            tmdbIds.insert(*row->tmdbId);
    }
    return CatalogMovieTitleMatchIndex::forQueries(catalogue, keys, tmdbIds);
}

// The index is not tied to the payload, as it is built from all the series given to it.
QJsonArray matchTrendingShowsWith(const CatalogSeriesTitleMatchIndex &index, const QJsonArray &payload)
{
    QJsonArray out;
    for (const QJsonValue &v : payload) {
        const auto row = payloadRow(v, "name");
        if (!row)
            continue;
        if (const auto hit = _matchTrendingShow(index, row->title, row->original, row->year, row->tmdbId))
            out.append(QJsonObject{{"tmdbIndex", double(row->index)}, {"iptvId", double(hit->seriesId)}});
    }
    return out;
}

// The in-memory route: the catalogue arrives as compact rows inside the message. If either list is
// not an array the result is empty, while missing languages just mean no preference. Results hold
// ids, not full records as the disk route gives.
QJsonArray _matchTrendingMoviesInBackground(const QJsonObject &message)
{
    const QJsonValue catalog = message.value(QStringLiteral("catalog"));
    const QJsonValue tmdb = message.value(QStringLiteral("tmdb"));
    if (!catalog.isArray() || !tmdb.isArray())
        return {};
    return matchTrendingMoviesWith(_movieIndexFromPayload(catalog.toArray()), tmdb.toArray(),
                                   textElements(message.value(QStringLiteral("languages"))));
}

// The show form of the same route; it reads no languages from the message.
QJsonArray _matchTrendingShowsInBackground(const QJsonObject &message)
{
    const QJsonValue catalog = message.value(QStringLiteral("catalog"));
    const QJsonValue tmdb = message.value(QStringLiteral("tmdb"));
    if (!catalog.isArray() || !tmdb.isArray())
        return {};
    return matchTrendingShowsWith(_showIndexFromPayload(catalog.toArray()), tmdb.toArray());
}

// Expects rows with a full record under "iptv"; rows that hold only an id are skipped.
QList<MatchedTrendingMovie> pairTrendingMovies(const QList<TmdbMovie> &trending, const QJsonArray &results)
{
    return pairResults<MatchedTrendingMovie, TmdbMovie, Movie>(trending, results);
}

// For a second round of shows, pass the list that round's payload was built from, since positions
// start at 0 again.
QList<MatchedTrendingShow> pairTrendingShows(const QList<TmdbShow> &trending, const QJsonArray &results)
{
    return pairResults<MatchedTrendingShow, TmdbShow, Series>(trending, results);
}

} // namespace tavoro
