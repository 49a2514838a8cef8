/*
 * Turns a matched TMDB and catalogue pair into a JSON cache entry and back, and decides whether a
 * stored match may still be used. Writing puts the two halves under "tmdb" and "iptv". Reading
 * sends movies and shows through one template, which gives either a full pair or nothing, so a
 * damaged entry never comes back half filled. Freshness is judged apart from the entries, from a
 * signature made of the input stamp, a bar and a time in milliseconds.
 */
#include "trending_match_cache.h"

#include "core/models/json_read.h"

#include <QJsonArray>

namespace tavoro {

namespace {

QJsonArray genreIdsJson(const QList<qint64> &ids)
{
    // Ids go in as doubles, which hold whole numbers exactly up to 2^53.
    QJsonArray genres;
    for (qint64 g : ids)
        genres.append(double(g));
    return genres;
}

// These two overloads give pairFromCacheJson one name for the title, which a movie keeps in
// `title` and a show in `name`.
const QString &tmdbTitle(const TmdbMovie &m)
{
    return m.title;
}

const QString &tmdbTitle(const TmdbShow &s)
{
    return s.name;
}

// Both halves must be maps; the TMDB title needs an id and a title that is not blank, the
// catalogue record an id.
template<typename Pair, typename Tmdb, typename Record>
std::optional<Pair> pairFromCacheJson(const QJsonObject &json)
{
    const QJsonValue tmdb = json.value(QStringLiteral("tmdb"));
    const QJsonValue iptv = json.value(QStringLiteral("iptv"));
    if (!tmdb.isObject() || !iptv.isObject())
        return std::nullopt;
    const auto title = Tmdb::fromJson(tmdb.toObject());
    if (!title || title->id <= 0 || tmdbTitle(*title).trimmed().isEmpty())
        return std::nullopt;
    const Record record = Record::fromJson(iptv.toObject());
    if (catalogRecordId(record) <= 0)
        return std::nullopt;
    return Pair{*title, record};
}

} // namespace

bool _trendingMatchStillFresh(const std::optional<QString> &storedSignature, const QString &inputStamp, qint64 nowMs)
{
    // The bar is part of the prefix, so a stamp "ab" does not accept a signature stored for "abc".
    if (!storedSignature || !storedSignature->startsWith(inputStamp + QLatin1Char('|')))
        return false;
    bool ok = false;
    // With the stamp "ab", "ab|1000" is cut at 3 and gives 1000. An empty or non-numeric rest
    // fails to parse and counts as stale.
    const qint64 at = storedSignature->mid(inputStamp.size() + 1).toLongLong(&ok);
    if (!ok)
        return false;
    // A negative age, as after the clock was set back, is stale too, and so is an age of exactly
    // freshMs.
    const qint64 elapsed = nowMs - at;
    return elapsed >= 0 && elapsed < trending::freshMs;
}

QJsonObject _matchedTrendingMovieToCacheJson(const MatchedTrendingMovie &pair)
{
    const TmdbMovie &m = pair.tmdb;
    // These keys are read back by TmdbMovie::fromJson, so both sides have to change together.
    const QJsonObject tmdb{{"id", double(m.id)},
                           {"title", m.title},
                           {"original_title", optionalToJson(m.originalTitle)},
                           {"overview", m.overview},
                           {"poster_path", optionalToJson(m.posterPath)},
                           {"backdrop_path", optionalToJson(m.backdropPath)},
                           {"vote_average", m.voteAverage},
                           {"release_date", optionalToJson(m.releaseDate)},
                           {"genre_ids", genreIdsJson(m.genreIds)}};
    return {{"tmdb", tmdb}, {"iptv", pair.iptv.toJson()}};
}

std::optional<MatchedTrendingMovie> _matchedTrendingMovieFromCacheJson(const QJsonObject &json)
{
    return pairFromCacheJson<MatchedTrendingMovie, TmdbMovie, Movie>(json);
}

QJsonObject _matchedTrendingShowToCacheJson(const MatchedTrendingShow &pair)
{
    const TmdbShow &s = pair.tmdb;
    const QJsonObject tmdb{{"id", double(s.id)},
                           {"name", s.name},
                           {"original_name", optionalToJson(s.originalName)},
                           {"overview", s.overview},
                           {"poster_path", optionalToJson(s.posterPath)},
                           {"backdrop_path", optionalToJson(s.backdropPath)},
                           {"vote_average", s.voteAverage},
                           {"first_air_date", optionalToJson(s.firstAirDate)},
                           {"genre_ids", genreIdsJson(s.genreIds)}};
    return {{"tmdb", tmdb}, {"iptv", pair.iptv.toJson()}};
}

std::optional<MatchedTrendingShow> _matchedTrendingShowFromCacheJson(const QJsonObject &json)
{
    return pairFromCacheJson<MatchedTrendingShow, TmdbShow, Series>(json);
}

} // namespace tavoro
