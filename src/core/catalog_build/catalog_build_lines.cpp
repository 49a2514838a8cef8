/*
 * Turns catalogue records into the JSON lines of the derived files, appending straight to a buffer
 * the caller owns. Search lines write the same keys for each record, while scoring lines leave out
 * keys whose value is absent, apart from the match key. Variant lines wrap a whole group in one
 * object. The functions share no mutable state, so two threads can fill different buffers at once.
 * A scoring line expects the record's title match key to be set beforehand and takes its sibling
 * categories ready made, as siblingCategoryIds returns them.
 */
#include "catalog_build_lines.h"

#include "core/models/fuzzy_search.h"
#include "core/models/json_write.h"
#include "core/models/preferred_language_ranking.h"
#include "core/models/record_json.h"
#include "core/models/text_utils.h"


namespace tavoro::catalogbuild {

namespace {

constexpr qsizetype kMaxSiblingCategories = 8;

// Unlike the optional fields below, a missing match key is written as null, so "_match" is present
// in each scoring line.
template<typename Key>
void buildLinesMatchKey(JsonObjectWriter &w, const Key &key)
{
    if (!key) {
        w.nullField("_match");
        return;
    }
    // The key's JSON is appended in place by the callback, with no intermediate string.
    w.rawField("_match", [&key](QByteArray &out) { appendTitleMatchKeyJson(out, *key); });
}

// An absent value leaves its key out altogether. The overloads below apply the same rule to the
// other optional types the records use.
template<typename V>
void buildLinesFieldIfPresent(JsonObjectWriter &w, const char *key, const std::optional<V> &value)
{
    if (value)
        w.field(key, value);
}

template<typename V>
void buildLinesFieldIfPresent(JsonObjectWriter &w, const char *key, const InlineOptionalNumber<V> &value)
{
    if (value)
        w.field(key, value.toOptional());
}

void buildLinesFieldIfPresent(JsonObjectWriter &w, const char *key, const OptionalText &value)
{
    if (value)
        w.field(key, QStringView(*value));
}

void buildLinesFieldIfPresent(JsonObjectWriter &w, const char *key, const InlineOptionalText &value)
{
    if (value)
        w.field(key, QStringView(*value));
}

// No siblings means no key rather than an empty list.
void buildLinesSiblings(JsonObjectWriter &w, const std::optional<QStringList> &siblings)
{
    if (siblings)
        w.textListField("sibling_category_ids", &*siblings);
}

}  // namespace

QString vodSearchText(QStringView name, QStringView cleanTitleOfTrimmedName)
{
    return fuzzy::normalize(titleForCatalogSearch(name, cleanTitleOfTrimmedName));
}

void appendMovieSearchIndexLine(QByteArray &out, const Movie &m, QStringView searchText)
{
    JsonObjectWriter(out)
        .field("stream_id", m.streamId)
        .field("name", QStringView(m.name))
        .field("st", searchText)
        .field("stream_icon", m.streamIcon)
        .field("category_id", m.categoryId)
        .field("container_extension", m.containerExtension)
        .field("releaseDate", m.releaseDate)
        .field("year", m.year)
        .singleTextListField("backdrop_path", m.backdrop)
        .field("rating", m.rating)
        .field("tmdb_id", m.tmdbId)
        .field("added", m.added)
        .close();
}

void appendSeriesSearchIndexLine(QByteArray &out, const Series &s, QStringView searchText)
{
    JsonObjectWriter(out)
        .field("series_id", s.seriesId)
        .field("name", QStringView(s.name))
        .field("st", searchText)
        .field("cover", s.cover)
        .field("category_id", s.categoryId)
        .field("releaseDate", s.releaseDate)
        .field("year", s.year)
        .singleTextListField("backdrop_path", s.backdrop)
        .field("rating", s.rating)
        .field("tmdb_id", s.tmdbId)
        .close();
}

// Live names get no title cleaning: the channel name is normalized as it is.
void appendLiveSearchIndexLine(QByteArray &out, const StreamItem &s)
{
    // The "st" view points into a temporary string that lives until this statement ends, so the
    // chain up to close() must stay one statement.
    JsonObjectWriter(out)
        .field("stream_id", s.streamId)
        .field("name", QStringView(s.name))
        .field("st", QStringView(fuzzy::normalize(s.name)))
        .field("stream_icon", s.streamIcon)
        .field("epg_channel_id", s.epgChannelId)
        .field("category_id", s.categoryId)
        .field("current_program", s.currentProgram)
        .close();
}

void appendMovieScoringLine(QByteArray &out, const Movie &m, const std::optional<QStringList> &siblings)
{
    // A named writer, because the conditional fields fall between the fixed ones; close() has to
    // come after the last of them.
    JsonObjectWriter w(out);
    buildLinesMatchKey(w, m.titleMatchKey);
    w.field("stream_id", m.streamId).field("name", QStringView(m.name));
    buildLinesFieldIfPresent(w, "rating", m.rating);
    buildLinesFieldIfPresent(w, "rating_5based", m.rating5based);
    buildLinesFieldIfPresent(w, "added", m.added);
    buildLinesFieldIfPresent(w, "category_id", m.categoryId);
    buildLinesSiblings(w, siblings);
    buildLinesFieldIfPresent(w, "genre", m.genre);
    buildLinesFieldIfPresent(w, "releaseDate", m.releaseDate);
    buildLinesFieldIfPresent(w, "year", m.year);
    buildLinesFieldIfPresent(w, "tmdb_id", m.tmdbId);
    w.close();
}

void appendSeriesScoringLine(QByteArray &out, const Series &s, const std::optional<QStringList> &siblings)
{
    JsonObjectWriter w(out);
    buildLinesMatchKey(w, s.titleMatchKey);
    w.field("series_id", s.seriesId).field("name", QStringView(s.name));
    buildLinesFieldIfPresent(w, "rating", s.rating);
    buildLinesFieldIfPresent(w, "category_id", s.categoryId);
    buildLinesSiblings(w, siblings);
    buildLinesFieldIfPresent(w, "genre", s.genre);
    buildLinesFieldIfPresent(w, "releaseDate", s.releaseDate);
    buildLinesFieldIfPresent(w, "year", s.year);
    buildLinesFieldIfPresent(w, "tmdb_id", s.tmdbId);
    w.close();
}

// Two series variants give {"v":[{"id":7,"n":"A"},{"id":9,"n":"B"}]}, and films add "x" to each
// entry. An empty span gives an empty array.
void appendMovieVariantIndexLine(QByteArray &out, std::span<const Movie> variants)
{
    out += "{\"v\":[";
    for (size_t i = 0; i < variants.size(); ++i) {
        const Movie &m = variants[i];
        if (i > 0)
            out += ',';
        // Each variant gets its own writer, closed before the next comma is added.
        JsonObjectWriter(out)
            .field("id", m.streamId)
            .field("n", QStringView(m.name))
            .field("x", m.containerExtension)
            .close();
    }
    out += "]}";
}

void appendSeriesVariantIndexLine(QByteArray &out, std::span<const Series> variants)
{
    out += "{\"v\":[";
    for (size_t i = 0; i < variants.size(); ++i) {
        const Series &s = variants[i];
        if (i > 0)
            out += ',';
        JsonObjectWriter(out).field("id", s.seriesId).field("n", QStringView(s.name)).close();
    }
    out += "]}";
}

// With primary "5" and members "5", " 7 ", "7", none, "9" the result is "7", "9": the primary, the
// repeat and the missing id are skipped.
std::optional<QStringList> siblingCategoryIds(const QList<std::optional<QString>> &memberCategoryIds,
                                              const std::optional<QString> &primaryCategoryId)
{
    QStringList out;
    for (const auto &raw : memberCategoryIds) {
        if (!raw)
            continue;
        const QStringView trimmed = textutil::trimmed(*raw);
        // When trimming removed nothing, the member's string is shared instead of allocated again.
        const QString id = trimmed.size() == raw->size() ? *raw : trimmed.toString();
        // The linear search for repeats stays cheap because the list never grows past the cap.
        if (id.isEmpty() || (primaryCategoryId && id == *primaryCategoryId) || out.contains(id))
            continue;
        out.append(id);
        if (out.size() >= kMaxSiblingCategories)
            break;
    }
    // Returning nothing instead of an empty list is what makes the scoring line drop the key.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace tavoro::catalogbuild
