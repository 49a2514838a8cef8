#pragma once

// Shared parts of the records' JSON forms. Fields are read from a parsed QJsonObject or from the
// values of one JSON line read in place (json_line_fields.h): the records name their keys once,
// as a table, and read each field by its index through either source with the same meaning.

#include "catalog_title_match_key.h"
#include "json_line_fields.h"
#include "json_line_text_blocks.h"
#include "json_read.h"
#include "movie.h"

#include <QJsonObject>
#include <QLatin1StringView>

#include <optional>
#include <span>
#include <string_view>

namespace tavoro {

class JsonObjectRecordSource {
public:
    JsonObjectRecordSource(const QJsonObject &json, std::span<const std::string_view> keys)
        : m_json(json)
        , m_keys(keys)
    {
    }

    QJsonValue at(int key) const
    {
        return m_json.value(QLatin1StringView(m_keys[size_t(key)].data(), qsizetype(m_keys[size_t(key)].size())));
    }
    std::optional<QString> text(int key) const { return jsonText(at(key)); }
    std::optional<QString> repeatedText(int key) const { return text(key); }
    std::optional<QString> scratchText(int key) const { return text(key); }
    std::optional<qint64> wholeNumber(int key) const { return jsonWholeNumber(at(key)); }
    std::optional<double> decimal(int key) const { return jsonDecimal(at(key)); }
    std::optional<CatalogTitleMatchKey> matchKey(int key) const { return CatalogTitleMatchKey::fromJson(at(key)); }
    std::optional<QString> backdropList(int key) const { return readProviderBackdropList(at(key)); }

private:
    const QJsonObject &m_json;
    std::span<const std::string_view> m_keys;
};

class JsonLineRecordSource {
public:
    // With texts, the texts a record keeps are placed in those blocks.
    explicit JsonLineRecordSource(const JsonLineValue *values, JsonLineTextBlocks *texts = nullptr)
        : m_values(values)
        , m_texts(texts)
    {
    }

    const JsonLineValue &at(int key) const { return m_values[key]; }
    std::optional<QString> text(int key) const { return m_values[key].text(m_texts); }
    // The same for a field whose few values recur through a list (JsonLineTextBlocks::repeatedString).
    std::optional<QString> repeatedText(int key) const
    {
        return m_texts ? m_texts->repeatedText(m_values[key]) : m_values[key].text();
    }
    // A text only looked at while the record is read.
    std::optional<QString> scratchText(int key) const { return m_values[key].text(); }
    std::optional<qint64> wholeNumber(int key) const { return m_values[key].wholeNumber(); }
    std::optional<double> decimal(int key) const { return m_values[key].decimal(); }
    std::optional<CatalogTitleMatchKey> matchKey(int key) const;
    std::optional<QString> backdropList(int key) const;

private:
    const JsonLineValue *m_values;
    JsonLineTextBlocks *m_texts;
};

// The keys, best first, under which providers send a TMDB id.
inline constexpr std::string_view kProviderTmdbIdKeys[] = {"tmdb_id", "tmdbId", "tmdb", "tmdbID", "themoviedb_id"};
inline constexpr int kProviderTmdbIdKeyCount = 5;

// readProviderTmdbId over a line: ids holds the values of kProviderTmdbIdKeys in that order.
// False when "info" must be read the general way.
bool readProviderTmdbIdFromLine(const JsonLineValue *ids, const JsonLineValue &info, std::optional<qint64> *out);

// The match key's stored form [1, key, year-or-null].
void appendTitleMatchKeyJson(QByteArray &out, const CatalogTitleMatchKey &key);

}  // namespace tavoro
