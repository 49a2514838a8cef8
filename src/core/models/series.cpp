#include "series.h"

#include "json_read.h"
#include "json_write.h"
#include "movie.h"

#include <QJsonArray>

namespace tavoro {

namespace {

QLatin1String seriesKey(const char *k) { return QLatin1String(k); }

void readSeriesDiscoveryFields(Series &s, const QJsonObject &json)
{
    s.titleMatchKey = CatalogTitleMatchKey::fromJson(json.value(seriesKey("_match")));
    s.seriesId = jsonWholeNumber(json.value(seriesKey("series_id"))).value_or(0);
    s.name = jsonTextOr(json.value(seriesKey("name")));
    s.genre = jsonText(json.value(seriesKey("genre")));
    s.releaseDate = jsonText(json.value(seriesKey("releaseDate")));
    s.rating = jsonText(json.value(seriesKey("rating")));
    s.categoryId = jsonText(json.value(seriesKey("category_id")));
    s.year = jsonText(json.value(seriesKey("year")));
    s.tmdbId = readProviderTmdbId(json);
}

}  // namespace

Series Series::fromJson(const QJsonObject &json)
{
    Series s;
    readSeriesDiscoveryFields(s, json);
    s.cover = jsonText(json.value(seriesKey("cover")));
    s.plot = jsonText(json.value(seriesKey("plot")));
    s.cast = jsonText(json.value(seriesKey("cast")));
    s.director = jsonText(json.value(seriesKey("director")));
    s.backdrop = readProviderBackdropList(json.value(seriesKey("backdrop_path")));
    s.lastModified = jsonText(json.value(seriesKey("last_modified")));
    return s;
}

Series Series::discoveryFields(const QJsonObject &json)
{
    Series s;
    readSeriesDiscoveryFields(s, json);
    return s;
}

QJsonObject Series::toJson() const
{
    QJsonObject o{
        {QStringLiteral("series_id"), seriesId},
        {QStringLiteral("name"), name},
        {QStringLiteral("cover"), optionalToJson(cover)},
        {QStringLiteral("plot"), optionalToJson(plot)},
        {QStringLiteral("cast"), optionalToJson(cast)},
        {QStringLiteral("director"), optionalToJson(director)},
        {QStringLiteral("genre"), optionalToJson(genre)},
        {QStringLiteral("releaseDate"), optionalToJson(releaseDate)},
        {QStringLiteral("rating"), optionalToJson(rating)},
        {QStringLiteral("category_id"), optionalToJson(categoryId)},
        {QStringLiteral("backdrop_path"), backdrop ? QJsonValue(QJsonArray{*backdrop}) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("year"), optionalToJson(year)},
        {QStringLiteral("tmdb_id"), optionalToJson(tmdbId)},
        {QStringLiteral("last_modified"), optionalToJson(lastModified)},
    };
    if (titleMatchKey)
        o.insert(QStringLiteral("_match"), titleMatchKey->toJson());
    return o;
}

QByteArray Series::toJsonText() const
{
    static const QStringList keys{
        QStringLiteral("series_id"), QStringLiteral("name"),        QStringLiteral("cover"),
        QStringLiteral("plot"),      QStringLiteral("cast"),        QStringLiteral("director"),
        QStringLiteral("genre"),     QStringLiteral("releaseDate"), QStringLiteral("rating"),
        QStringLiteral("category_id"), QStringLiteral("backdrop_path"), QStringLiteral("year"),
        QStringLiteral("tmdb_id"),   QStringLiteral("last_modified")};
    static const QStringList keysWithMatch = QStringList{QStringLiteral("_match")} + keys;
    return writeJsonOrdered(toJson(), titleMatchKey ? keysWithMatch : keys);
}

Series Series::copyWith(const SeriesChanges &changes) const
{
    Series s = *this;
    if (changes.backdrop)
        s.backdrop = changes.backdrop;
    if (changes.cover)
        s.cover = changes.cover;
    if (changes.titleMatchKey)
        s.titleMatchKey = changes.titleMatchKey;
    if (changes.tmdbId)
        s.tmdbId = changes.tmdbId;
    return s;
}

}  // namespace tavoro
