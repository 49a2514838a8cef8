// The home genre rails computed from plain data: every watched title votes for the genre families
// of its catalogue entry, the families with most votes (padded with default ones) form a pool of
// five that turns by two places a week, and the first two families with at least six titles
// become rails of up to 18 ids, TMDB's most voted titles of the family first. A pure function of
// its input, meant for a background worker; memo tables live for one call.
#pragma once

#include "discovery_genre_families.h"

#include "core/models/movie.h"
#include "core/models/series.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

namespace homegenre {
inline constexpr int poolSize = 5;
inline constexpr int minRailTitles = 6;
inline constexpr int railsPerKind = 2;
inline constexpr int railSize = 18;
inline constexpr int maxFamiliesPerTitle = 3;
inline constexpr double watchedPenalty = -10000;
inline constexpr double tmdbBonus = 32;
} // namespace homegenre

// One catalogue title as the computation sees it (movies and series alike; series carry their
// rating as text and no added date).
struct HomeGenrePayloadItem {
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> genre;
    qint64 id{0};
    std::optional<QString> matchTitle;
    std::optional<QString> matchYear;
    QString name;
    std::optional<double> rating;
    std::optional<QString> ratingText;
    std::optional<QString> rating5based;
    std::optional<QString> releaseDate;
    QStringList siblingCategoryIds;
    std::optional<qint64> tmdbId;
    std::optional<QString> year;
};

struct HomeGenreHistoryItem {
    qint64 id{0};
    QString name;
    double progress{0};
    qint64 seriesId{0};
    QString type;
};

struct HomeGenrePopularityEntry {
    int rank{0};
    QStringList titleKeys;
    std::optional<QString> year;
};

// ---- value readers of loosely typed input
qint64 _readIntValue(const QJsonValue &value);
double _readDoubleValue(const QJsonValue &value);
std::optional<QString> _readNullableString(const QJsonValue &value);
QStringList _stringListFromRaw(const QJsonValue &value);
QHash<QString, QString> _stringMapFromRaw(const QJsonValue &value);
std::optional<QString> _matchKeyTitle(const QJsonValue &value);
std::optional<QString> _matchKeyYear(const QJsonValue &value);

QList<HomeGenrePayloadItem> _moviePayloadItemsFromRaw(const QJsonValue &raw);
QList<HomeGenrePayloadItem> _seriesPayloadItemsFromRaw(const QJsonValue &raw);
QList<HomeGenreHistoryItem> _historyPayloadItemsFromRaw(const QJsonValue &raw);
QHash<QString, QList<HomeGenrePopularityEntry>> _genrePopularityEntriesFromRaw(const QJsonValue &raw);

// ---- labels and families
// Display labels of a genre field or category name ("Action & Adventure / Sci-Fi" ->
// "Action And Adventure", "Sci FI"); stop words such as "vod" or "films" give nothing.
std::optional<QString> _cleanGenreLabel(const QString &part);
QStringList _genreLabelsFrom(const std::optional<QString> &text, QHash<QString, QStringList> &memo);

// ---- scores and pools
// Families with a count above 0: higher count, then editorial rank, then key.
QJsonArray _sortedGenreScoreRows(const QHash<QString, int> &counts, DiscoveryContentKind kind);
// Up to five {"familyKey", "score"} rows, padded with "action", "comedy" and the editorial
// order, turned left by two places per period when it holds three or more.
QJsonArray _rotatedGenreFamilyPool(const QJsonArray &rows, DiscoveryContentKind kind, int periodIndex);
QList<qint64> _rotateRowWindow(const QList<qint64> &ids, int periodIndex);
std::optional<qint64> _catalogDateScore(const std::optional<QString> &text);
std::optional<int> _yearFrom(const QList<std::optional<QString>> &texts);
std::optional<double> _movieRating(const HomeGenrePayloadItem &item);

// The input already read; a caller that holds the records builds it without the map form.
struct HomeGenreComputationInput {
    QList<HomeGenrePayloadItem> movies;
    QList<HomeGenrePayloadItem> series;
    QHash<QString, QString> movieCategories;
    QHash<QString, QString> seriesCategories;
    QList<HomeGenreHistoryItem> history;
    QHash<QString, QList<HomeGenrePopularityEntry>> moviePopularity;
    QHash<QString, QList<HomeGenrePopularityEntry>> seriesPopularity;
    int periodIndex{0};
    QString language{QStringLiteral("en-US")};
};

// An item from a catalogue record's light fields (Movie/Series::discoveryFields) and its stored
// "sibling_category_ids" and "_match".
HomeGenrePayloadItem homeGenrePayloadItem(const Movie &movie, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey);
HomeGenrePayloadItem homeGenrePayloadItem(const Series &series, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey);

QJsonObject homeGenreComputation(const HomeGenreComputationInput &input);
// {"movies", "series", "movieCategories", "seriesCategories", "history", "moviePopularity",
// "seriesPopularity", "periodIndex", "lang"} -> {"movieScores", "seriesScores",
// "watchedMovieIds", "watchedSeriesIds", "rows"}.
QJsonObject homeGenreComputationInBackground(const QJsonObject &input);

} // namespace tavoro
