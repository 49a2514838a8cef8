/*
 * Reads series records from a parsed QJsonObject or straight from JSON text, and writes them back
 * as an object or as text. Both readers fill a Series through the same two templates, which ask a
 * source for a value by its SeriesJsonKey, so the two paths agree on the fields. The text scanner
 * can decline an input, and the caller then takes the QJsonObject path. appendJsonTextOfLine skips
 * the Series altogether and goes from scanned values to output text.
 */
#include "series.h"

#include "json_read.h"
#include "json_line_writer.h"
#include "json_write.h"
#include "movie.h"
#include "record_json.h"

#include <QJsonArray>

namespace tavoro {

namespace {

// Every key a series is read from, in the order of SeriesJsonKey: the order the catalogue files
// write them in, which the line reader tries first.
enum SeriesJsonKey : int {
    skMatch,
    skSeriesId,
    skName,
    skCover,
    skPlot,
    skCast,
    skDirector,
    skGenre,
    skReleaseDate,
    skRating,
    skCategoryId,
    skBackdropPath,
    skYear,
    skTmdbIds,
    // The TMDB id keys take a run of slots starting at skTmdbIds, so the run can be passed on as
    // one array; the next key has to start after it.
    skLastModified = skTmdbIds + kProviderTmdbIdKeyCount,
    skInfo,
    // only in whole-list answers, never written
    skCategoryIds,
    skCount
};

constexpr std::string_view kSeriesJsonKeys[] = {
    "_match", "series_id", "name", "cover", "plot", "cast", "director", "genre", "releaseDate", "rating",
    "category_id", "backdrop_path", "year", kProviderTmdbIdKeys[0], kProviderTmdbIdKeys[1], kProviderTmdbIdKeys[2],
    kProviderTmdbIdKeys[3], kProviderTmdbIdKeys[4], "last_modified", "info", "category_ids"};
// The enum value is the index into this table. These checks catch a key added on one side alone
// and a shifted id run, but two swapped names such as cover and plot would still compile, so
// change both lists together.
static_assert(std::size(kSeriesJsonKeys) == skCount);
static_assert(kSeriesJsonKeys[skTmdbIds] == kProviderTmdbIdKeys[0] && kSeriesJsonKeys[skLastModified] == "last_modified"
              && kSeriesJsonKeys[skInfo] == "info");

// Reads what discoveryFields needs. The TMDB id comes in as an argument because the object and the
// line path each find it with their own function. A missing series id becomes 0 and a missing name
// an empty text; the other fields stay unset.
template<typename Source>
void readSeriesDiscoveryFields(Series &s, const Source &src, std::optional<qint64> tmdbId)
{
    s.titleMatchKey = src.matchKey(skMatch);
    s.seriesId = src.wholeNumber(skSeriesId).value_or(0);
    s.name = src.text(skName).value_or(QString());
    s.genre = src.repeatedText(skGenre);
    s.releaseDate = src.text(skReleaseDate);
    s.rating = src.repeatedText(skRating);
    s.categoryId = src.text(skCategoryId);
    s.year = src.text(skYear);
    s.tmdbId = tmdbId;
}

// The remaining fields, which discoveryFields leaves unset. A new field belongs in one of these
// two templates so that fromJson and fromJsonLine both read it.
template<typename Source>
void readSeriesDetailFields(Series &s, const Source &src)
{
    s.cover = src.text(skCover);
    s.plot = src.text(skPlot);
    s.cast = src.text(skCast);
    s.director = src.text(skDirector);
    s.backdrop = src.backdropList(skBackdropPath);
    s.lastModified = src.text(skLastModified);
}

}  // namespace

Series Series::fromJson(const QJsonObject &json)
{
    Series s;
    const JsonObjectRecordSource src(json, kSeriesJsonKeys);
    readSeriesDiscoveryFields(s, src, readProviderTmdbId(json));
    readSeriesDetailFields(s, src);
    return s;
}

std::optional<Series> Series::fromJsonLine(QByteArrayView line, qsizetype *used, JsonLineTextBlocks *texts)
{
    JsonLineValue values[skCount];
    std::optional<qint64> tmdbId;
    // Either step can decline the line. The id reader gets the run of id slots and the "info"
    // value as well, since the scan alone does not settle the id.
    if (!scanJsonLineObject(line, kSeriesJsonKeys, values, used)
        || !readProviderTmdbIdFromLine(values + skTmdbIds, values[skInfo], &tmdbId))
        return std::nullopt;
    // Built inside the optional, so the record is filled in place and not moved into the result.
    std::optional<Series> s(std::in_place);
    const JsonLineRecordSource src(values, texts);
    readSeriesDiscoveryFields(*s, src, tmdbId);
    readSeriesDetailFields(*s, src);
    return s;
}

bool Series::appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category)
{
    JsonLineValue v[skCount];
    std::optional<qint64> tmdbId;
    // Both checks come before anything is written, which is what keeps out untouched on false.
    if (!scanJsonLineObject(object, kSeriesJsonKeys, v) || !readProviderTmdbIdFromLine(v + skTmdbIds, v[skInfo], &tmdbId))
        return false;
    // The caller must provide room for two values: the single category first, then the list. They
    // are set only after a successful scan.
    if (category) {
        category[0] = v[skCategoryId];
        category[1] = v[skCategoryIds];
    }
    JsonLineWriter w(out, object.size() + 256);
    // Without a usable match key the field is left out, not written as null, just as
    // appendJsonText does.
    if (v[skMatch].kind == JsonLineValue::Kind::Array)
        if (const auto key = JsonLineRecordSource(v).matchKey(skMatch))
            w.rawField("_match", [&key](QByteArray &o) { appendTitleMatchKeyJson(o, *key); });
    // Names and order follow appendJsonText, so both ways of writing give the same line form; a
    // change here needs the same change there. Whichever key supplied the TMDB id, it is written
    // as "tmdb_id".
    w.wholeNumberOr("series_id", v[skSeriesId], 0)
        .textOrEmpty("name", v[skName])
        .text("cover", v[skCover])
        .text("plot", v[skPlot])
        .text("cast", v[skCast])
        .text("director", v[skDirector])
        .text("genre", v[skGenre])
        .text("releaseDate", v[skReleaseDate])
        .text("rating", v[skRating])
        .text("category_id", v[skCategoryId])
        .firstTextOfList("backdrop_path", v[skBackdropPath])
        .text("year", v[skYear])
        .field("tmdb_id", tmdbId)
        .text("last_modified", v[skLastModified])
        .close();
    return true;
}

// Cover, plot, cast, director, backdrop and last-modified stay unset, so the result can compare
// unequal to fromJson of the same object.
Series Series::discoveryFields(const QJsonObject &json)
{
    Series s;
    readSeriesDiscoveryFields(s, JsonObjectRecordSource(json, kSeriesJsonKeys), readProviderTmdbId(json));
    return s;
}

QJsonObject Series::toJson() const
{
    // Unset fields are written as null, so these keys are present in each object. The one backdrop
    // is wrapped in a list, the form the reader asks for.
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
    QByteArray out;
    out.reserve(512);
    appendJsonText(out);
    return out;
}

// Appends without clearing out, so a caller can collect several records in one buffer.
void Series::appendJsonText(QByteArray &out) const
{
    JsonObjectWriter w(out);
    if (titleMatchKey)
        w.rawField("_match", [this](QByteArray &o) { appendTitleMatchKeyJson(o, *titleMatchKey); });
    w.field("series_id", seriesId)
        .field("name", QStringView(name))
        .field("cover", cover)
        .field("plot", plot)
        .field("cast", cast)
        .field("director", director)
        .field("genre", genre)
        .field("releaseDate", releaseDate)
        .field("rating", rating)
        .field("category_id", categoryId)
        .singleTextListField("backdrop_path", backdrop)
        .field("year", year)
        .field("tmdb_id", tmdbId)
        .field("last_modified", lastModified);
    w.close();
}

// An unset change means keep the old value, so this can replace these four fields but not clear
// them.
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

// These match the extern template declarations in the header. Without them, code that includes the
// header would find no definitions when linking.
template class fw::detail::ValueNode<fw::AsyncValue<QList<Series>>>;
template class fw::detail::AsyncNodeBase<QList<Series>>;
template class fw::detail::FutureNode<QList<Series>, void>;
template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<Series>, void>>;

}  // namespace tavoro
