#pragma once

// Compact JSON text with the keys in a given order. QJsonObject sorts its keys, but the
// record forms we persist and stamp have a fixed key order.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavoro {

void appendJsonValue(QByteArray &out, const QJsonValue &v);
void appendJsonString(QByteArray &out, QStringView s);
// The same written at a cursor into room of at least jsonStringMost(s) bytes; gives the end.
qsizetype jsonStringMost(QStringView s);
char *writeJsonString(char *cursor, QStringView s);

// One character below U+0080 as the stored form writes it (escaped where JSON needs it).
inline char *writeJsonAscii(char *o, char16_t c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    if (c >= 0x20 && c != '"' && c != '\\') {
        *o++ = char(c);
        return o;
    }
    *o++ = '\\';
    switch (c) {
    case '"': *o++ = '"'; break;
    case '\\': *o++ = '\\'; break;
    case '\b': *o++ = 'b'; break;
    case '\f': *o++ = 'f'; break;
    case '\n': *o++ = 'n'; break;
    case '\r': *o++ = 'r'; break;
    case '\t': *o++ = 't'; break;
    default:
        *o++ = 'u';
        *o++ = '0';
        *o++ = '0';
        *o++ = kHex[c >> 4];
        *o++ = kHex[c & 15];
    }
    return o;
}

// A code point of U+0080 or above as UTF-8.
inline char *writeUtf8Above7F(char *o, char32_t cp)
{
    if (cp < 0x800) {
        *o++ = char(0xC0 | (cp >> 6));
        *o++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = char(0xE0 | (cp >> 12));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    } else {
        *o++ = char(0xF0 | (cp >> 18));
        *o++ = char(0x80 | ((cp >> 12) & 0x3F));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    }
    return o;
}

// Writes one object's members straight from record fields, in call order, either into its own
// buffer (finish() gives it) or onto the end of a caller's buffer (close() ends the object there).
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(qsizetype reserve = 256);
    explicit JsonObjectWriter(QByteArray &target);
    JsonObjectWriter(const JsonObjectWriter &) = delete;
    JsonObjectWriter &operator=(const JsonObjectWriter &) = delete;

    JsonObjectWriter &field(const char *key, QStringView value);
    JsonObjectWriter &field(const char *key, const std::optional<QString> &value);
    JsonObjectWriter &field(const char *key, qint64 value);
    JsonObjectWriter &field(const char *key, const std::optional<qint64> &value);
    JsonObjectWriter &field(const char *key, const std::optional<double> &value);
    JsonObjectWriter &field(const char *key, const QJsonValue &value);
    JsonObjectWriter &nullField(const char *key);
    // A list of texts, or null when there is none.
    JsonObjectWriter &textListField(const char *key, const QStringList *values);
    // [text], or null when there is none.
    JsonObjectWriter &singleTextListField(const char *key, const std::optional<QString> &value);
    // The value written by appendValue(buffer).
    template<typename AppendValue>
    JsonObjectWriter &rawField(const char *k, AppendValue &&appendValue)
    {
        key(k);
        appendValue(*m_out);
        return *this;
    }

    QByteArray finish();
    void close();

private:
    void key(const char *key);
    char *writeKey(char *cursor, const char *key, qsizetype keySize);

    QByteArray m_own;
    QByteArray *m_out;
    bool m_first{true};
};
// Writes the listed keys in that order (missing ones as null); other keys are left out.
QByteArray writeJsonOrdered(const QJsonObject &object, const QStringList &keyOrder);

}  // namespace tavoro
