#include "catalog_build_lines.h"

#include "fuzzy_search.h"
#include "json_write.h"
#include "preferred_language_ranking.h"
#include "text_utils.h"

#include <QJsonArray>

namespace tavoro::catalogbuild {

namespace {

constexpr qsizetype kMaxSiblingCategories = 8;

QJsonValue buildLinesBackdrop(const std::optional<QString> &backdrop)
{
    return backdrop ? QJsonValue(QJsonArray{*backdrop}) : QJsonValue(QJsonValue::Null);
}

QString buildLinesVodSearchText(const QString &name)
{
    return fuzzy::normalize(titleForCatalogSearch(name));
}

template<typename V>
void buildLinesFieldIfPresent(JsonObjectWriter &w, const char *key, const std::optional<V> &value)
{
    if (value)
        w.field(key, value);
}

}  // namespace

QByteArray movieSearchIndexLine(const Movie &m)
{
    JsonObjectWriter w(256);
    w.field("stream_id", m.streamId)
        .field("name", QStringView(m.name))
        .field("st", QStringView(buildLinesVodSearchText(m.name)))
        .field("stream_icon", m.streamIcon)
        .field("category_id", m.categoryId)
        .field("container_extension", m.containerExtension)
        .field("releaseDate", m.releaseDate)
        .field("year", m.year)
        .field("backdrop_path", buildLinesBackdrop(m.backdrop))
        .field("rating", m.rating)
        .field("tmdb_id", m.tmdbId)
        .field("added", m.added);
    return w.finish();
}

QByteArray seriesSearchIndexLine(const Series &s)
{
    JsonObjectWriter w(256);
    w.field("series_id", s.seriesId)
        .field("name", QStringView(s.name))
        .field("st", QStringView(buildLinesVodSearchText(s.name)))
        .field("cover", s.cover)
        .field("category_id", s.categoryId)
        .field("releaseDate", s.releaseDate)
        .field("year", s.year)
        .field("backdrop_path", buildLinesBackdrop(s.backdrop))
        .field("rating", s.rating)
        .field("tmdb_id", s.tmdbId);
    return w.finish();
}

QByteArray liveSearchIndexLine(const StreamItem &s)
{
    JsonObjectWriter w(192);
    w.field("stream_id", s.streamId)
        .field("name", QStringView(s.name))
        .field("st", QStringView(fuzzy::normalize(s.name)))
        .field("stream_icon", s.streamIcon)
        .field("epg_channel_id", s.epgChannelId)
        .field("category_id", s.categoryId)
        .field("current_program", s.currentProgram);
    return w.finish();
}

QByteArray movieScoringLine(const Movie &m, const std::optional<QStringList> &siblings)
{
    JsonObjectWriter w(192);
    w.field("_match", m.titleMatchKey ? m.titleMatchKey->toJson() : QJsonValue(QJsonValue::Null))
        .field("stream_id", m.streamId)
        .field("name", QStringView(m.name));
    buildLinesFieldIfPresent(w, "rating", m.rating);
    buildLinesFieldIfPresent(w, "rating_5based", m.rating5based);
    buildLinesFieldIfPresent(w, "added", m.added);
    buildLinesFieldIfPresent(w, "category_id", m.categoryId);
    if (siblings)
        w.field("sibling_category_ids", QJsonValue(QJsonArray::fromStringList(*siblings)));
    buildLinesFieldIfPresent(w, "genre", m.genre);
    buildLinesFieldIfPresent(w, "releaseDate", m.releaseDate);
    buildLinesFieldIfPresent(w, "year", m.year);
    buildLinesFieldIfPresent(w, "tmdb_id", m.tmdbId);
    return w.finish();
}

QByteArray seriesScoringLine(const Series &s, const std::optional<QStringList> &siblings)
{
    JsonObjectWriter w(192);
    w.field("_match", s.titleMatchKey ? s.titleMatchKey->toJson() : QJsonValue(QJsonValue::Null))
        .field("series_id", s.seriesId)
        .field("name", QStringView(s.name));
    buildLinesFieldIfPresent(w, "rating", s.rating);
    buildLinesFieldIfPresent(w, "category_id", s.categoryId);
    if (siblings)
        w.field("sibling_category_ids", QJsonValue(QJsonArray::fromStringList(*siblings)));
    buildLinesFieldIfPresent(w, "genre", s.genre);
    buildLinesFieldIfPresent(w, "releaseDate", s.releaseDate);
    buildLinesFieldIfPresent(w, "year", s.year);
    buildLinesFieldIfPresent(w, "tmdb_id", s.tmdbId);
    return w.finish();
}

QByteArray movieVariantIndexLine(const CanonicalCatalogGroup<Movie> &group)
{
    QByteArray out("{\"v\":[");
    for (qsizetype i = 0; i < group.variants.size(); ++i) {
        const Movie &m = group.variants[i];
        if (i > 0)
            out += ',';
        JsonObjectWriter w(96);
        w.field("id", m.streamId).field("n", QStringView(m.name)).field("x", m.containerExtension);
        out += w.finish();
    }
    out += "]}";
    return out;
}

QByteArray seriesVariantIndexLine(const CanonicalCatalogGroup<Series> &group)
{
    QByteArray out("{\"v\":[");
    for (qsizetype i = 0; i < group.variants.size(); ++i) {
        const Series &s = group.variants[i];
        if (i > 0)
            out += ',';
        JsonObjectWriter w(96);
        w.field("id", s.seriesId).field("n", QStringView(s.name));
        out += w.finish();
    }
    out += "]}";
    return out;
}

std::optional<QStringList> siblingCategoryIds(const QList<std::optional<QString>> &memberCategoryIds,
                                              const std::optional<QString> &primaryCategoryId)
{
    QStringList out;
    for (const auto &raw : memberCategoryIds) {
        if (!raw)
            continue;
        const QString id = textutil::trimmedString(*raw);
        if (id.isEmpty() || (primaryCategoryId && id == *primaryCategoryId) || out.contains(id))
            continue;
        out.append(id);
        if (out.size() >= kMaxSiblingCategories)
            break;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace tavoro::catalogbuild
