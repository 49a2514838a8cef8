// The plain input of the home genre rails: catalogue titles, history entries and TMDB popularity
// lists as the computation reads them from loosely typed maps or from catalogue records.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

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
// The text of a plain value: whole numbers without a fraction, booleans as words, else empty.
QString homeGenreValueText(const QJsonValue &value);
// Empty or "null" in any case.
bool homeGenreIsNullText(const QString &trimmed);

QList<HomeGenrePayloadItem> _moviePayloadItemsFromRaw(const QJsonValue &raw);
QList<HomeGenrePayloadItem> _seriesPayloadItemsFromRaw(const QJsonValue &raw);
QList<HomeGenreHistoryItem> _historyPayloadItemsFromRaw(const QJsonValue &raw);
QHash<QString, QList<HomeGenrePopularityEntry>> _genrePopularityEntriesFromRaw(const QJsonValue &raw);

// An item from a catalogue record's light fields (Movie/Series::discoveryFields) and its stored
// "sibling_category_ids" and "_match".
HomeGenrePayloadItem homeGenrePayloadItem(const Movie &movie, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey);
HomeGenrePayloadItem homeGenrePayloadItem(const Series &series, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey);

} // namespace tavoro
