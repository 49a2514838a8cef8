#include "movie.h"

#include "json_read.h"
#include "json_write.h"

#include <QJsonArray>

namespace tavoro {

namespace {

std::optional<qint64> providerTmdbIdIn(const QJsonObject &json)
{
    const auto id = jsonWholeNumber(jsonFirstPresent(json, {"tmdb_id", "tmdbId", "tmdb", "tmdbID", "themoviedb_id"}));
    if (id && *id > 0)
        return id;
    return std::nullopt;
}

QLatin1String movieKey(const char *k) { return QLatin1String(k); }

void readMovieDiscoveryFields(Movie &m, const QJsonObject &json)
{
    m.titleMatchKey = CatalogTitleMatchKey::fromJson(json.value(movieKey("_match")));
    m.streamId = jsonWholeNumber(json.value(movieKey("stream_id"))).value_or(0);
    m.name = jsonTextOr(json.value(movieKey("name")));
    m.rating = jsonDecimal(json.value(movieKey("rating")));
    m.rating5based = jsonText(json.value(movieKey("rating_5based")));
    m.added = jsonText(json.value(movieKey("added")));
    m.categoryId = jsonText(json.value(movieKey("category_id")));
    m.genre = jsonText(json.value(movieKey("genre")));
    m.releaseDate = jsonText(json.value(movieKey("releaseDate")));
    m.year = jsonText(json.value(movieKey("year")));
    m.tmdbId = readProviderTmdbId(json);
}

}  // namespace

std::optional<qint64> readProviderTmdbId(const QJsonObject &json)
{
    if (const auto id = providerTmdbIdIn(json))
        return id;
    const QJsonValue info = json.value(QLatin1String("info"));
    if (info.isObject())
        return providerTmdbIdIn(info.toObject());
    return std::nullopt;
}

std::optional<QString> readProviderBackdropList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    if (a.isEmpty())
        return std::nullopt;
    return jsonText(a.at(0));
}

Movie Movie::fromJson(const QJsonObject &json)
{
    Movie m;
    readMovieDiscoveryFields(m, json);
    m.streamIcon = jsonText(json.value(movieKey("stream_icon")));
    m.containerExtension = jsonText(json.value(movieKey("container_extension")));
    m.plot = jsonText(json.value(movieKey("plot")));
    m.cast = jsonText(json.value(movieKey("cast")));
    m.director = jsonText(json.value(movieKey("director")));
    m.duration = jsonText(json.value(movieKey("duration")));
    m.backdrop = readProviderBackdropList(json.value(movieKey("backdrop_path")));
    m.directUrl = jsonText(json.value(movieKey("direct_url")));
    return m;
}

Movie Movie::discoveryFields(const QJsonObject &json)
{
    Movie m;
    readMovieDiscoveryFields(m, json);
    return m;
}

QJsonObject Movie::toJson() const
{
    QJsonObject o{
        {QStringLiteral("stream_id"), streamId},
        {QStringLiteral("name"), name},
        {QStringLiteral("stream_icon"), optionalToJson(streamIcon)},
        {QStringLiteral("rating"), optionalToJson(rating)},
        {QStringLiteral("rating_5based"), optionalToJson(rating5based)},
        {QStringLiteral("added"), optionalToJson(added)},
        {QStringLiteral("category_id"), optionalToJson(categoryId)},
        {QStringLiteral("container_extension"), optionalToJson(containerExtension)},
        {QStringLiteral("genre"), optionalToJson(genre)},
        {QStringLiteral("plot"), optionalToJson(plot)},
        {QStringLiteral("cast"), optionalToJson(cast)},
        {QStringLiteral("director"), optionalToJson(director)},
        {QStringLiteral("releaseDate"), optionalToJson(releaseDate)},
        {QStringLiteral("year"), optionalToJson(year)},
        {QStringLiteral("duration"), optionalToJson(duration)},
        {QStringLiteral("backdrop_path"), backdrop ? QJsonValue(QJsonArray{*backdrop}) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("tmdb_id"), optionalToJson(tmdbId)},
        {QStringLiteral("direct_url"), optionalToJson(directUrl)},
    };
    if (titleMatchKey)
        o.insert(QStringLiteral("_match"), titleMatchKey->toJson());
    return o;
}

QByteArray Movie::toJsonText() const
{
    JsonObjectWriter w(512);
    if (titleMatchKey)
        w.field("_match", titleMatchKey->toJson());
    w.field("stream_id", streamId)
        .field("name", QStringView(name))
        .field("stream_icon", streamIcon)
        .field("rating", rating)
        .field("rating_5based", rating5based)
        .field("added", added)
        .field("category_id", categoryId)
        .field("container_extension", containerExtension)
        .field("genre", genre)
        .field("plot", plot)
        .field("cast", cast)
        .field("director", director)
        .field("releaseDate", releaseDate)
        .field("year", year)
        .field("duration", duration);
    if (backdrop)
        w.field("backdrop_path", QJsonValue(QJsonArray{*backdrop}));
    else
        w.nullField("backdrop_path");
    w.field("tmdb_id", tmdbId).field("direct_url", directUrl);
    return w.finish();
}

Movie Movie::copyWith(const MovieChanges &changes) const
{
    Movie m = *this;
    if (changes.backdrop)
        m.backdrop = changes.backdrop;
    if (changes.streamIcon)
        m.streamIcon = changes.streamIcon;
    if (changes.tmdbId)
        m.tmdbId = changes.tmdbId;
    if (changes.year) {
        m.year = changes.year;
        m.titleMatchKey = changes.titleMatchKey;
    } else if (changes.titleMatchKey) {
        m.titleMatchKey = changes.titleMatchKey;
    }
    return m;
}

}  // namespace tavoro
