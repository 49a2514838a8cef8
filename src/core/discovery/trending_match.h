// Trending TMDB titles matched to the profile's own catalogue in memory: the trending payload
// rows, the matchers (pure, for background workers) and the pairing of their results with the
// trending list. The catalogue rows they read, the disk path and the cached form live beside.
#pragma once

#include "trending_catalog_rows.h"
#include "trending_title_keys.h"

#include "core/catalog/title_match_key_index.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/tmdb_title.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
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

// ---- trending payload rows and matchers
QJsonArray _trendingMovieMatchPayload(const QList<TmdbMovie> &movies, const QHash<qint64, QStringList> &altTitles);
QJsonArray _trendingShowMatchPayload(const QList<TmdbShow> &shows);

// The title keys _matchTrendingMovie tries, in order: each sequel form of the title, the
// alternative titles and the original title, each key once.
QStringList _trendingMovieKeys(const QString &title, const std::optional<QString> &original, const QStringList &altTitles);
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
// An index of only the films that can answer matchTrendingMoviesWith for this payload.
CatalogMovieTitleMatchIndex trendingMovieIndexFor(const CatalogMovieTitleMatchIndex::MovieSource &catalogue,
                                                  const QJsonArray &payload);
QJsonArray matchTrendingShowsWith(const CatalogSeriesTitleMatchIndex &index, const QJsonArray &payload);

// {"catalog": rows, "tmdb": payload[, "languages": [...]]} -> [{"tmdbIndex", "iptvId"}]
QJsonArray _matchTrendingMoviesInBackground(const QJsonObject &message);
QJsonArray _matchTrendingShowsInBackground(const QJsonObject &message);

// Pairs result rows with the trending list; rows out of range or without a record are skipped.
QList<MatchedTrendingMovie> pairTrendingMovies(const QList<TmdbMovie> &trending, const QJsonArray &results);
QList<MatchedTrendingShow> pairTrendingShows(const QList<TmdbShow> &trending, const QJsonArray &results);

} // namespace tavoro
