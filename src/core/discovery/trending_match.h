// Trending TMDB titles matched to the profile's own catalogue: compact catalogue rows, trending
// payload rows, the matchers (pure, for background workers), the disk readers that feed them,
// and the cache form of a matched pair. The genre browse indexes use the same rows.
#pragma once

#include "core/catalog/title_match_key_index.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/tmdb_title.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct MatchedTrendingMovie {
    TmdbMovie tmdb;
    Movie iptv;
    bool operator==(const MatchedTrendingMovie &) const = default;
};

struct MatchedTrendingShow {
    TmdbShow tmdb;
    Series iptv;
    bool operator==(const MatchedTrendingShow &) const = default;
};

namespace trending {
inline constexpr int moviePageCount = 3;
inline constexpr qint64 freshMs = 21'600'000; // 6 hours
inline constexpr int deeperShowsBelow = 6;
inline constexpr int cachedShows = 18;
inline const QString movieSignatureKind = QStringLiteral("home_trending_movies_v4");
inline const QString showSignatureKind = QStringLiteral("home_trending_shows_v2");
} // namespace trending

// Comparison key with sequel numbers as digits ("dune part two" and "dune part ii" -> "dune part 2").
QString foldSequelNumbers(const QString &key);
QString trendingTitleKey(const QString &title);
// The key as given, with digits, and with Roman numerals: the forms a catalogue may write a
// sequel number in; outside titles are looked up under each.
QStringList sequelKeyForms(const QString &key);

// ---- catalogue match rows
QJsonObject movieCatalogRow(const Movie &movie);
QJsonObject seriesCatalogRow(const Series &series);
QJsonArray _movieCatalogPayload(const QList<Movie> &movies);
QJsonArray _seriesCatalogPayload(const QList<Series> &series);
CatalogMovieTitleMatchIndex _movieIndexFromPayload(const QJsonArray &rows);
CatalogSeriesTitleMatchIndex _showIndexFromPayload(const QJsonArray &rows);

// What the index needs of each title of a canonical file (the scoring file when it exists),
// hidden categories left out; and indexes straight from records, without the row form.
QList<Movie> movieMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds);
QList<Series> seriesMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds);
CatalogMovieTitleMatchIndex movieMatchIndex(const QList<Movie> &movies);
CatalogSeriesTitleMatchIndex seriesMatchIndex(const QList<Series> &series);
CatalogMovieTitleMatchIndex _movieIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds);
CatalogSeriesTitleMatchIndex _showIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds);

// ---- trending payload rows and matchers
QJsonArray _trendingMovieMatchPayload(const QList<TmdbMovie> &movies, const QHash<qint64, QStringList> &altTitles);
QJsonArray _trendingShowMatchPayload(const QList<TmdbShow> &shows);

std::optional<Movie> _matchTrendingMovie(const CatalogMovieTitleMatchIndex &index, const QString &title,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         const QStringList &altTitles, const QStringList &languages,
                                         std::optional<qint64> tmdbId);
std::optional<Series> _matchTrendingShow(const CatalogSeriesTitleMatchIndex &index, const QString &name,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         std::optional<qint64> tmdbId);

// By TMDB id, then title, then original title, with the folded keys of these indexes; no
// fallback scan (detail recommendations).
std::optional<Movie> matchTmdbMovieToIndex(const CatalogMovieTitleMatchIndex &index, const TmdbMovie &movie);
std::optional<Series> matchTmdbShowToIndex(const CatalogSeriesTitleMatchIndex &index, const TmdbShow &show);

QJsonArray matchTrendingMoviesWith(const CatalogMovieTitleMatchIndex &index, const QJsonArray &payload, const QStringList &languages);
QJsonArray matchTrendingShowsWith(const CatalogSeriesTitleMatchIndex &index, const QJsonArray &payload);

// {"catalog": rows, "tmdb": payload[, "languages": [...]]} -> [{"tmdbIndex", "iptvId"}]
QJsonArray _matchTrendingMoviesInBackground(const QJsonObject &message);
QJsonArray _matchTrendingShowsInBackground(const QJsonObject &message);

struct TrendingDiskArgs {
    QString canonicalPath;
    QString scoringPath;
    QJsonArray tmdbPayload;
    QStringList languages;
    QSet<QString> hiddenCategoryIds;
    TrendingDiskArgs withTmdbPayload(QJsonArray payload) const
    {
        TrendingDiskArgs copy = *this;
        copy.tmdbPayload = std::move(payload);
        return copy;
    }
};
// Worker bodies: [{"tmdbIndex", "iptv": full record}] in match order.
QJsonArray _matchTrendingMoviesFromDisk(const TrendingDiskArgs &args);
QJsonArray _matchTrendingShowsFromDisk(const TrendingDiskArgs &args);

// Pairs result rows with the trending list; rows out of range or without a record are skipped.
QList<MatchedTrendingMovie> pairTrendingMovies(const QList<TmdbMovie> &trending, const QJsonArray &results);
QList<MatchedTrendingShow> pairTrendingShows(const QList<TmdbShow> &trending, const QJsonArray &results);

bool _trendingMatchStillFresh(const std::optional<QString> &storedSignature, const QString &inputStamp, qint64 nowMs);

QJsonObject _matchedTrendingMovieToCacheJson(const MatchedTrendingMovie &pair);
std::optional<MatchedTrendingMovie> _matchedTrendingMovieFromCacheJson(const QJsonObject &json);
QJsonObject _matchedTrendingShowToCacheJson(const MatchedTrendingShow &pair);
std::optional<MatchedTrendingShow> _matchedTrendingShowFromCacheJson(const QJsonObject &json);

} // namespace tavoro
