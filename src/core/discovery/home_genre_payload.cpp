/*
 * Reads loosely typed JSON, or catalogue records already in memory, into the plain payload structs
 * the genre computation works on. Small value readers settle what counts as missing, the item
 * readers build on them, and the list readers walk arrays and maps and skip elements of the wrong
 * shape. A value that cannot be read becomes empty or unset instead of raising an error. Nothing
 * is kept between calls.
 */
#include "home_genre_payload.h"

#include "core/models/loose_values.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace tavoro {

namespace {

// Fields the movie and series items read alike.
void readSharedFields(HomeGenrePayloadItem &item, const QJsonObject &map)
{
    item.categoryId = _readNullableString(map.value(QStringLiteral("categoryId")));
    item.genre = _readNullableString(map.value(QStringLiteral("genre")));
    item.id = _readIntValue(map.value(QStringLiteral("id")));
    item.matchTitle = _matchKeyTitle(map.value(QStringLiteral("matchKey")));
    item.matchYear = _matchKeyYear(map.value(QStringLiteral("matchKey")));
    item.name = homeGenreValueText(map.value(QStringLiteral("name")));
    item.releaseDate = _readNullableString(map.value(QStringLiteral("releaseDate")));
    item.siblingCategoryIds = _stringListFromRaw(map.value(QStringLiteral("siblingCategoryIds")));
    const qint64 tmdbId = _readIntValue(map.value(QStringLiteral("tmdbId")));
    // An id below 1 stands for none, so the field stays unset and is not filled with 0.
    if (tmdbId >= 1)
        item.tmdbId = tmdbId;
    item.year = _readNullableString(map.value(QStringLiteral("year")));
}

HomeGenrePayloadItem payloadItem(const QJsonObject &map, bool series)
{
    HomeGenrePayloadItem item;
    // The key "rating" is read by kind: for a movie as a number, kept when above 0, and for a
    // series as text in a field of its own.
    if (!series) {
        item.added = _readNullableString(map.value(QStringLiteral("added")));
        item.rating5based = _readNullableString(map.value(QStringLiteral("rating5based")));
        const double rating = _readDoubleValue(map.value(QStringLiteral("rating")));
        if (rating > 0)
            item.rating = rating;
    } else {
        item.ratingText = _readNullableString(map.value(QStringLiteral("rating")));
    }
    readSharedFields(item, map);
    return item;
}

QList<HomeGenrePayloadItem> payloadItems(const QJsonValue &raw, bool series)
{
    QList<HomeGenrePayloadItem> out;
    if (!raw.isArray())
        return out;
    const QJsonArray array = raw.toArray();
    out.reserve(array.size());
    // Elements that are not objects are skipped, so positions in the result need not match those
    // in the array.
    for (const QJsonValue &v : array)
        if (v.isObject())
            out.append(payloadItem(v.toObject(), series));
    return out;
}

// Fields a catalogue record gives movies and series alike.
template<typename Record>
HomeGenrePayloadItem recordItem(const Record &record, qint64 id, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey)
{
    // The counterpart of readSharedFields for typed records: a shared field added to one must be
    // added to the other if both routes are to give the same item. The id is an argument because
    // movies and series store it under different names.
    HomeGenrePayloadItem item;
    item.categoryId = record.categoryId;
    item.genre = record.genre;
    item.id = id;
    item.matchTitle = _matchKeyTitle(matchKey);
    item.matchYear = _matchKeyYear(matchKey);
    item.name = record.name;
    item.releaseDate = record.releaseDate;
    item.siblingCategoryIds = _stringListFromRaw(siblingCategoryIds);
    if (record.tmdbId && *record.tmdbId >= 1)
        item.tmdbId = record.tmdbId;
    item.year = record.year;
    return item;
}

} // namespace

// The text must come trimmed: "NULL" counts as null, but " null " with its spaces does not.
bool homeGenreIsNullText(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

QString homeGenreValueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers go through qint64 to keep all their digits: 1234567 gives "1234567", where
        // the double form would give "1.23457e+06". A fraction such as 7.5 takes the double form
        // and reads "7.5".
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

qint64 _readIntValue(const QJsonValue &value)
{
    return readIntValue(value.toVariant());
}

double _readDoubleValue(const QJsonValue &value)
{
    const double d = readDoubleValue(value.toVariant());
    // A NaN would fail every ordering test, so it is read as 0.
    return std::isnan(d) ? 0 : d;
}

std::optional<QString> _readNullableString(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Numbers and booleans count as text, so 42 gives "42". An array or object turns into empty
    // text and so reads as missing, like a blank string.
    const QString text = homeGenreValueText(value).trimmed();
    if (homeGenreIsNullText(text))
        return std::nullopt;
    return text;
}

QStringList _stringListFromRaw(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        if (const std::optional<QString> text = _readNullableString(v))
            out.append(*text);
    return out;
}

QHash<QString, QString> _stringMapFromRaw(const QJsonValue &value)
{
    QHash<QString, QString> out;
    const QJsonObject map = value.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), homeGenreValueText(it.value()));
    return out;
}

// A match key is a list of exactly three with the title second and the year third: ["x", "dark",
// 2017] gives "dark". A title that is not a string is refused, not converted.
std::optional<QString> _matchKeyTitle(const QJsonValue &value)
{
    const QJsonArray list = value.toArray();
    if (list.size() != 3 || !list.at(1).isString())
        return std::nullopt;
    const QString title = list.at(1).toString().trimmed();
    return title.isEmpty() ? std::nullopt : std::optional<QString>(title);
}

// Read apart from the title, so a key with an unusable title can still give its year, which may be
// a number or a text.
std::optional<QString> _matchKeyYear(const QJsonValue &value)
{
    const QJsonArray list = value.toArray();
    if (list.size() != 3)
        return std::nullopt;
    return titleYear4(_readNullableString(list.at(2)));
}

QList<HomeGenrePayloadItem> _moviePayloadItemsFromRaw(const QJsonValue &raw)
{
    return payloadItems(raw, false);
}

QList<HomeGenrePayloadItem> _seriesPayloadItemsFromRaw(const QJsonValue &raw)
{
    return payloadItems(raw, true);
}

QList<HomeGenreHistoryItem> _historyPayloadItemsFromRaw(const QJsonValue &raw)
{
    QList<HomeGenreHistoryItem> out;
    for (const QJsonValue &v : raw.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject map = v.toObject();
        // The values meet the struct's fields by position, so their order must follow it. Entries
        // with an id below 1 are kept here and dropped by the scoring.
        out.append(HomeGenreHistoryItem{_readIntValue(map.value(QStringLiteral("id"))),
                                        homeGenreValueText(map.value(QStringLiteral("name"))),
                                        _readDoubleValue(map.value(QStringLiteral("progress"))),
                                        _readIntValue(map.value(QStringLiteral("seriesId"))),
                                        homeGenreValueText(map.value(QStringLiteral("type")))});
    }
    return out;
}

QHash<QString, QList<HomeGenrePopularityEntry>> _genrePopularityEntriesFromRaw(const QJsonValue &raw)
{
    QHash<QString, QList<HomeGenrePopularityEntry>> out;
    const QJsonObject map = raw.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isArray())
            continue;
        QList<HomeGenrePopularityEntry> entries;
        const QJsonArray list = it.value().toArray();
        // The rank is the place in the source list, counted from 0 before anything is skipped:
        // with the second of three elements unusable, the third keeps rank 2.
        for (qsizetype rank = 0; rank < list.size(); ++rank) {
            if (!list.at(rank).isObject())
                continue;
            const QJsonObject element = list.at(rank).toObject();
            HomeGenrePopularityEntry entry{int(rank), {}, std::nullopt};
            for (const QString &field : {QStringLiteral("title"), QStringLiteral("originalTitle")}) {
                const std::optional<QString> text = _readNullableString(element.value(field));
                if (!text)
                    continue;
                const QString key = normalizeForComparison(*text);
                // The keys are later looked up as exact match titles, hence the normalising. When
                // title and original title normalise alike, the key is stored once and looked up
                // once.
                if (!key.isEmpty() && !entry.titleKeys.contains(key))
                    entry.titleKeys.append(key);
            }
            if (entry.titleKeys.isEmpty())
                continue;
            // An entry with no readable date stays in without a year, and the year comparison then
            // lets it match titles of any year.
            if (const std::optional<int> year = year4Value(_readNullableString(element.value(QStringLiteral("date")))))
                entry.year = QString::number(*year);
            entries.append(std::move(entry));
        }
        if (!entries.isEmpty())
            out.insert(it.key(), std::move(entries));
    }
    return out;
}

HomeGenrePayloadItem homeGenrePayloadItem(const Movie &movie, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey)
{
    HomeGenrePayloadItem item = recordItem(movie, movie.streamId, siblingCategoryIds, matchKey);
    item.added = movie.added;
    if (movie.rating && *movie.rating > 0)
        item.rating = movie.rating;
    item.rating5based = movie.rating5based;
    return item;
}

HomeGenrePayloadItem homeGenrePayloadItem(const Series &series, const QJsonValue &siblingCategoryIds, const QJsonValue &matchKey)
{
    HomeGenrePayloadItem item = recordItem(series, series.seriesId, siblingCategoryIds, matchKey);
    item.ratingText = series.rating;
    return item;
}

} // namespace tavoro
