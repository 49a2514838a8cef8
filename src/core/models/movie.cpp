/*
 * Reads a movie from a parsed JSON object or straight from the bytes of a line, and writes it back
 * as an object or as text with a fixed key order. Both readers wrap their input in a record source
 * with the same methods, and shared templates fill the fields, so the two paths follow one set of
 * rules. The TMDB id is found separately, since it can stand under several keys or inside the
 * nested info object. appendJsonTextOfLine goes from line to text without building a Movie, so its
 * member order has to follow appendJsonText.
 */
#include "movie.h"

#include "json_read.h"
#include "json_line_writer.h"
#include "json_write.h"
#include "record_json.h"

#include <QJsonArray>

namespace tavoro {

namespace {

// Every key a movie is read from, in the order of MovieJsonKey: the order the catalogue files
// write them in, which the line reader tries first.
enum MovieJsonKey : int {
    mkMatch,
    mkStreamId,
    mkName,
    mkStreamIcon,
    mkRating,
    mkRating5based,
    mkAdded,
    mkCategoryId,
    mkContainerExtension,
    mkGenre,
    mkPlot,
    mkCast,
    mkDirector,
    mkReleaseDate,
    mkYear,
    mkDuration,
    mkBackdropPath,
    mkTmdbIds,
    // The TMDB id keys take a block of slots starting at mkTmdbIds, 17 to 21, so direct_url lands
    // on 22. Code that wants the block passes values + mkTmdbIds.
    mkDirectUrl = mkTmdbIds + kProviderTmdbIdKeyCount,
    mkInfo,
    // only in whole-list answers, never written
    mkCategoryIds,
    mkCount
};

// Entry i must be the key of enumerator i. The asserts check the length and three positions;
// swapping "plot" and "cast" here alone would still compile and would exchange the two fields.
constexpr std::string_view kMovieJsonKeys[] = {
    "_match", "stream_id", "name", "stream_icon", "rating", "rating_5based", "added", "category_id",
    "container_extension", "genre", "plot", "cast", "director", "releaseDate", "year", "duration", "backdrop_path",
    kProviderTmdbIdKeys[0], kProviderTmdbIdKeys[1], kProviderTmdbIdKeys[2], kProviderTmdbIdKeys[3],
    kProviderTmdbIdKeys[4], "direct_url", "info", "category_ids"};
static_assert(std::size(kMovieJsonKeys) == mkCount);
static_assert(kMovieJsonKeys[mkTmdbIds] == kProviderTmdbIdKeys[0] && kMovieJsonKeys[mkDirectUrl] == "direct_url"
              && kMovieJsonKeys[mkInfo] == "info");

// The first key with a non-null value decides. If that value is not a positive whole number, later
// keys are not tried: 0 under the first key hides 55 under the second.
std::optional<qint64> providerTmdbIdIn(const QJsonObject &json)
{
    for (const std::string_view key : kProviderTmdbIdKeys) {
        const QJsonValue v = json.value(QLatin1StringView(key.data(), qsizetype(key.size())));
        if (v.isUndefined() || v.isNull())
            continue;
        const auto id = jsonWholeNumber(v);
        if (id && *id > 0)
            return id;
        return std::nullopt;
    }
    return std::nullopt;
}

// Line counterpart of providerTmdbIdIn, with the same rule that the first key present decides.
// Change both together, or a movie's id would depend on how it was read. ids must point to
// kProviderTmdbIdKeyCount values in key order.
std::optional<qint64> lineProviderTmdbIdIn(const JsonLineValue *ids)
{
    for (int i = 0; i < kProviderTmdbIdKeyCount; ++i) {
        if (!ids[i].isPresent())
            continue;
        const auto id = ids[i].wholeNumber();
        if (id && *id > 0)
            return id;
        return std::nullopt;
    }
    return std::nullopt;
}

// Source is either record source, so each method called here must exist in both. The id comes in
// as an argument because one key lookup cannot find it. A missing stream_id becomes 0 and a
// missing name an empty text; the other fields stay optional.
template<typename Source>
void readMovieDiscoveryFields(Movie &m, const Source &src, std::optional<qint64> tmdbId)
{
    m.titleMatchKey = src.matchKey(mkMatch);
    m.streamId = src.wholeNumber(mkStreamId).value_or(0);
    m.name = src.text(mkName).value_or(QString());
    m.rating = src.decimal(mkRating);
    m.rating5based = src.repeatedText(mkRating5based);
    m.added = src.text(mkAdded);
    m.categoryId = src.text(mkCategoryId);
    m.genre = src.repeatedText(mkGenre);
    m.releaseDate = src.text(mkReleaseDate);
    m.year = src.text(mkYear);
    m.tmdbId = tmdbId;
}

// Fills what readMovieDiscoveryFields leaves out; the full readers call both. A new field belongs
// in exactly one of the two, depending on whether discoveryFields should carry it.
template<typename Source>
void readMovieDetailFields(Movie &m, const Source &src)
{
    m.streamIcon = src.text(mkStreamIcon);
    m.containerExtension = src.text(mkContainerExtension);
    m.plot = src.text(mkPlot);
    m.cast = src.text(mkCast);
    m.director = src.text(mkDirector);
    m.duration = src.text(mkDuration);
    m.backdrop = src.backdropList(mkBackdropPath);
    m.directUrl = src.text(mkDirectUrl);
}

}  // namespace

// Writes [1,"key","year"], or [1,"key",null] without a year. The leading 1 is a version that
// JsonLineRecordSource::matchKey checks, so a change of shape has to be made there too.
void appendTitleMatchKeyJson(QByteArray &out, const CatalogTitleMatchKey &key)
{
    out += "[1,";
    appendJsonString(out, key.key);
    out += ',';
    if (key.year)
        appendJsonString(out, *key.year);
    else
        out += "null";
    out += ']';
}

std::optional<qint64> readProviderTmdbId(const QJsonObject &json)
{
    // A top-level id that is present but unusable, such as 0, also leads on to info.
    if (const auto id = providerTmdbIdIn(json))
        return id;
    const QJsonValue info = json.value(QLatin1String("info"));
    if (info.isObject())
        return providerTmdbIdIn(info.toObject());
    return std::nullopt;
}

// False means that info could not be scanned, not that there is no id: in that case the result is
// true and *out is empty. info is scanned only when the top level gave nothing, so its content
// goes unchecked otherwise.
bool readProviderTmdbIdFromLine(const JsonLineValue *ids, const JsonLineValue &info, std::optional<qint64> *out)
{
    *out = lineProviderTmdbIdIn(ids);
    if (*out || info.kind != JsonLineValue::Kind::Object)
        return true;
    JsonLineValue nested[kProviderTmdbIdKeyCount];
    if (!scanJsonLineObject(info.bytes(), kProviderTmdbIdKeys, nested))
        return false;
    *out = lineProviderTmdbIdIn(nested);
    return true;
}

std::optional<QString> readProviderBackdropList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    if (a.isEmpty())
        return std::nullopt;
    // Only the first element is looked at. If it gives no text, later ones are not tried.
    return jsonText(a.at(0));
}

std::optional<QString> JsonLineRecordSource::backdropList(int key) const
{
    // Room for one element is enough, since the field keeps just the first picture, as
    // readProviderBackdropList does.
    JsonLineValue first;
    if (jsonLineArrayElements(m_values[key], std::span(&first, 1)) == 0)
        return std::nullopt;
    return first.text(m_texts);
}

std::optional<CatalogTitleMatchKey> JsonLineRecordSource::matchKey(int key) const
{
    JsonLineValue parts[3];
    if (jsonLineArrayElements(m_values[key], parts) != 3)
        return std::nullopt;
    // The version may be held as an integer or as a decimal, so 1 and 1.0 both pass.
    const double version = parts[0].kind == JsonLineValue::Kind::Integer ? double(parts[0].integer) : parts[0].number;
    if (!parts[0].isNumber() || version != 1 || parts[1].kind != JsonLineValue::Kind::String)
        return std::nullopt;
    // The String kind of both parts is established before their texts are dereferenced. A third
    // part that is neither text nor null rejects the whole key instead of dropping the year.
    if (parts[2].kind == JsonLineValue::Kind::String)
        return CatalogTitleMatchKey{*parts[1].text(m_texts), *parts[2].text(m_texts)};
    if (parts[2].kind == JsonLineValue::Kind::Null)
        return CatalogTitleMatchKey{*parts[1].text(m_texts), std::nullopt};
    return std::nullopt;
}

Movie Movie::fromJson(const QJsonObject &json)
{
    Movie m;
    const JsonObjectRecordSource src(json, kMovieJsonKeys);
    readMovieDiscoveryFields(m, src, readProviderTmdbId(json));
    readMovieDetailFields(m, src);
    return m;
}

std::optional<Movie> Movie::fromJsonLine(QByteArrayView line, qsizetype *used, JsonLineTextBlocks *texts)
{
    JsonLineValue values[mkCount];
    std::optional<qint64> tmdbId;
    // Either scan failing gives no movie at all, never a half-filled one. The id is read in the
    // same condition because it may need a second scan, of info.
    if (!scanJsonLineObject(line, kMovieJsonKeys, values, used)
        || !readProviderTmdbIdFromLine(values + mkTmdbIds, values[mkInfo], &tmdbId))
        return std::nullopt;
    // Built inside the optional, so the filled record need not be moved into it.
    std::optional<Movie> m(std::in_place);
    const JsonLineRecordSource src(values, texts);
    readMovieDiscoveryFields(*m, src, tmdbId);
    readMovieDetailFields(*m, src);
    return m;
}

bool Movie::appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category)
{
    JsonLineValue v[mkCount];
    std::optional<qint64> tmdbId;
    // Both scans come before the writer is created, so a line that cannot be read leaves out and
    // category untouched.
    if (!scanJsonLineObject(object, kMovieJsonKeys, v) || !readProviderTmdbIdFromLine(v + mkTmdbIds, v[mkInfo], &tmdbId))
        return false;
    // category, when given, must point to two values: the first receives category_id, the second
    // category_ids, which is not written to the text.
    if (category) {
        category[0] = v[mkCategoryId];
        category[1] = v[mkCategoryIds];
    }
    JsonLineWriter w(out, object.size() + 256);
    // A match key that is missing or does not parse is left out rather than written as null, as
    // appendJsonText does for a movie without one.
    if (v[mkMatch].kind == JsonLineValue::Kind::Array)
        if (const auto key = JsonLineRecordSource(v).matchKey(mkMatch))
            w.rawField("_match", [&key](QByteArray &o) { appendTitleMatchKeyJson(o, *key); });
    w.wholeNumberOr("stream_id", v[mkStreamId], 0)
        .textOrEmpty("name", v[mkName])
        .text("stream_icon", v[mkStreamIcon])
        .decimal("rating", v[mkRating])
        .text("rating_5based", v[mkRating5based])
        .text("added", v[mkAdded])
        .text("category_id", v[mkCategoryId])
        .text("container_extension", v[mkContainerExtension])
        .text("genre", v[mkGenre])
        .text("plot", v[mkPlot])
        .text("cast", v[mkCast])
        .text("director", v[mkDirector])
        .text("releaseDate", v[mkReleaseDate])
        .text("year", v[mkYear])
        .text("duration", v[mkDuration])
        .firstTextOfList("backdrop_path", v[mkBackdropPath])
        .field("tmdb_id", tmdbId)
        .text("direct_url", v[mkDirectUrl])
        .close();
    return true;
}

// Gives a partial movie: plot, cast, pictures and the other detail fields keep their defaults.
// Writing it with toJson would store those as null.
Movie Movie::discoveryFields(const QJsonObject &json)
{
    Movie m;
    readMovieDiscoveryFields(m, JsonObjectRecordSource(json, kMovieJsonKeys), readProviderTmdbId(json));
    return m;
}

QJsonObject Movie::toJson() const
{
    // The order of this list has no effect on the result, because QJsonObject sorts its keys.
    // Absent values are stored as null, and the one backdrop goes into an array, the shape that
    // readProviderBackdropList takes.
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
    QByteArray out;
    // Room for a typical record up front saves regrowing the buffer during the many small appends.
    out.reserve(512);
    appendJsonText(out);
    return out;
}

void Movie::appendJsonText(QByteArray &out) const
{
    JsonObjectWriter w(out);
    // _match goes first to keep the order of MovieJsonKey, which the line reader tries first.
    if (titleMatchKey)
        w.rawField("_match", [this](QByteArray &o) { appendTitleMatchKeyJson(o, *titleMatchKey); });
    // The name is passed as a QStringView to pick an overload: a QString would also convert to an
    // optional and to a QJsonValue, which makes the call ambiguous.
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
        .field("duration", duration)
        .singleTextListField("backdrop_path", backdrop)
        .field("tmdb_id", tmdbId)
        .field("direct_url", directUrl);
    w.close();
}

// A change that is not set keeps the old value, so backdrop, streamIcon, tmdbId and year can be
// replaced but not cleared here.
Movie Movie::copyWith(const MovieChanges &changes) const
{
    Movie m = *this;
    if (changes.backdrop)
        m.backdrop = changes.backdrop;
    if (changes.streamIcon)
        m.streamIcon = changes.streamIcon;
    if (changes.tmdbId)
        m.tmdbId = changes.tmdbId;
    // The match key contains the year, so a new year replaces the key even when no new one is
    // given. Changing 1999 to 2001 without a key leaves the movie with none, instead of one that
    // still says 1999.
    if (changes.year) {
        m.year = changes.year;
        m.titleMatchKey = changes.titleMatchKey;
    } else if (changes.titleMatchKey) {
        m.titleMatchKey = changes.titleMatchKey;
    }
    return m;
}

// Explicit instantiations: the members of these templates are generated in this translation unit,
// where Movie is complete. A unit that declares them as extern templates needs these definitions
// to link.
template class fw::detail::ValueNode<fw::AsyncValue<QList<Movie>>>;
template class fw::detail::AsyncNodeBase<QList<Movie>>;
template class fw::detail::FutureNode<QList<Movie>, void>;
template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<Movie>, void>>;

}  // namespace tavoro
