#pragma once

// Writes a record's stored line form (as JsonObjectWriter does) straight from the values of a
// provider object read in place (json_line_fields.h), without decoding them: texts are copied
// from the object's bytes and re-escaped only where they hold escapes, numbers are written from
// their bytes. Each field means what the lenient readers make of the value, so the line equals
// the record read and written back.

#include "json_line_fields.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace tavoro {

class JsonLineWriter {
public:
    // Opens the object at the end of out; room for expectedBytes is taken at once.
    JsonLineWriter(QByteArray &out, qsizetype expectedBytes);
    JsonLineWriter(const JsonLineWriter &) = delete;
    JsonLineWriter &operator=(const JsonLineWriter &) = delete;

    // The value's text (jsonText), or null.
    JsonLineWriter &text(std::string_view key, const JsonLineValue &v);
    // The value's text, or "" when it has none.
    JsonLineWriter &textOrEmpty(std::string_view key, const JsonLineValue &v);
    // The value read as a whole number (jsonWholeNumber), or null.
    JsonLineWriter &wholeNumber(std::string_view key, const JsonLineValue &v);
    JsonLineWriter &wholeNumberOr(std::string_view key, const JsonLineValue &v, qint64 fallback);
    // The value read as a decimal number (jsonDecimal), or null.
    JsonLineWriter &decimal(std::string_view key, const JsonLineValue &v);
    // [text of the first element] of a list that has one with a text, else null.
    JsonLineWriter &firstTextOfList(std::string_view key, const JsonLineValue &v);
    JsonLineWriter &field(std::string_view key, const std::optional<qint64> &value);
    JsonLineWriter &field(std::string_view key, const std::optional<QString> &value);
    // The value written by appendValue(buffer).
    template<typename AppendValue>
    JsonLineWriter &rawField(std::string_view k, AppendValue &&appendValue)
    {
        key(k, 0);
        m_out.truncate(m_at);
        appendValue(m_out);
        m_at = m_out.size();
        return *this;
    }
    // Ends the object; out then ends with it.
    void close();

private:
    // Room for the key and at most valueMost bytes of value; gives where the value goes.
    char *key(std::string_view k, qsizetype valueMost);
    void done(const char *cursor) { m_at = cursor - m_out.constData(); }
    void null(std::string_view key);
    void number(std::string_view key, double value);
    static qsizetype textMost(const JsonLineValue &v);
    // The text of a value that has one (String, Integer, Double or Bool), else null.
    static char *writeText(char *cursor, const JsonLineValue &v);

    QByteArray &m_out;
    // the end of what is written; m_out's size is the end of the room taken
    qsizetype m_at;
    bool m_first{true};
};

// The text of a String value written as the stored form writes the decoded text (quotes included);
// room for v.size + jsonLineStringSlack bytes is needed.
inline constexpr qsizetype jsonLineStringSlack = 5;
char *writeJsonLineString(char *cursor, const JsonLineValue &v);

}  // namespace tavoro
