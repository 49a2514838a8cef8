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
    JsonObjectWriter w(512);
    if (titleMatchKey)
        w.field("_match", titleMatchKey->toJson());
    w.field("series_id", seriesId)
        .field("name", QStringView(name))
        .field("cover", cover)
        .field("plot", plot)
        .field("cast", cast)
        .field("director", director)
        .field("genre", genre)
        .field("releaseDate", releaseDate)
        .field("rating", rating)
        .field("category_id", categoryId);
    if (backdrop)
        w.field("backdrop_path", QJsonValue(QJsonArray{*backdrop}));
    else
        w.nullField("backdrop_path");
    w.field("year", year).field("tmdb_id", tmdbId).field("last_modified", lastModified);
    return w.finish();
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
