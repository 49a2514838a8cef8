#pragma once

// Reads the wanted members of one JSON object straight from its UTF-8 bytes, without building a
// QJsonObject, for the catalogue's large JSON-lines files. It takes on only plainly valid lines
// and declines the rest: escaped keys, repeated wanted keys, lone surrogates, raw control
// characters, exponents and very long numbers, deep nesting, anything malformed. The caller then
// parses the line the general way (fw::parseJsonData). A value read here means exactly what the
// lenient readers of json_read.h make of the parsed value; a leading U+FEFF stays in a text.

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace tavoro {

class JsonLineTextBlocks;

// Plain ASCII texts up to this many bytes (ids, extensions, years) come shared from a small
// per-thread cache of recent ones.
inline constexpr qsizetype kJsonLineSharedTextBytes = 8;

struct JsonLineValue {
    enum class Kind : quint8 { Missing, Null, Bool, Integer, Double, String, Array, Object };

    Kind kind{Kind::Missing};
    bool boolean{false};
    // A string with escapes or with bytes beyond ASCII needs the slow decoding.
    bool plainAscii{false};
    qint64 integer{0};
    double number{0};
    // A string's contents between its quotes; an array's or object's whole text.
    const char *begin{nullptr};
    qsizetype size{0};

    bool isPresent() const { return kind != Kind::Missing && kind != Kind::Null; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Double; }
    QByteArrayView bytes() const { return QByteArrayView(begin, size); }

    // The same as jsonText, jsonWholeNumber and jsonDecimal of the parsed value; with blocks, a
    // String's text is placed in them.
    std::optional<QString> text(JsonLineTextBlocks *blocks = nullptr) const;
    std::optional<qint64> wholeNumber() const;
    std::optional<double> decimal() const;
    // The decoded string of a String value.
    QString string() const;
    // The same written at out, which has room for size units; gives the end.
    char16_t *decodeString(char16_t *out) const;
};

// Reads the object that is the whole text (blanks around it allowed) into values[i] for keys[i];
// a key that is absent stays Missing. False when the text must be read the general way.
// With used, the text may go on after the object (a list's next entries); used receives the
// size of the object with the blanks before it.
bool scanJsonLineObject(QByteArrayView text, std::span<const std::string_view> keys, JsonLineValue *values,
                        qsizetype *used = nullptr);

// The first elements of an Array value (at most out.size()) and the number of all its elements.
qsizetype jsonLineArrayElements(const JsonLineValue &array, std::span<JsonLineValue> out);

}  // namespace tavoro
