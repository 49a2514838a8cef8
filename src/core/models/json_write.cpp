#include "json_write.h"

#include "json_read.h"

#include <QJsonArray>
#include <QLocale>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace tavoro {

namespace {

void appendJsonInteger(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr - digits);
}

void appendJsonDouble(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15) {
        appendJsonInteger(out, static_cast<qint64>(d));
        return;
    }
    out += jsNumberText(d).toLatin1();
}

}  // namespace

void appendJsonString(QByteArray &out, QStringView s)
{
    static const char kHex[] = "0123456789abcdef";
    const qsizetype n = s.size();
    const qsizetype before = out.size();
    // room for the worst case: every unit written as \u00XX
    out.resize(before + 6 * n + 2);
    char *const start = out.data();
    char *o = start + before;
    *o++ = '"';
    const char16_t *u = s.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *o++ = char(c);
                continue;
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
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            cp = QChar::surrogateToUcs4(c, u[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            cp = 0xFFFD;  // a lone half cannot be written as UTF-8
        }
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
    }
    *o++ = '"';
    out.resize(o - start);
}

namespace {

void appendJsonNumber(QByteArray &out, const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong) {
        appendJsonInteger(out, var.toLongLong());
        return;
    }
    appendJsonDouble(out, v.toDouble());
}

}  // namespace

void appendJsonValue(QByteArray &out, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        appendJsonNumber(out, v);
        break;
    case QJsonValue::String:
        appendJsonString(out, v.toString());
        break;
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue &e : v.toArray()) {
            if (!first)
                out += ',';
            first = false;
            appendJsonValue(out, e);
        }
        out += ']';
        break;
    }
    case QJsonValue::Object: {
        out += '{';
        const QJsonObject o = v.toObject();
        bool first = true;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendJsonString(out, it.key());
            out += ':';
            appendJsonValue(out, it.value());
        }
        out += '}';
        break;
    }
    }
}

QByteArray writeJsonOrdered(const QJsonObject &object, const QStringList &keyOrder)
{
    QByteArray out;
    out.reserve(64 * keyOrder.size());
    out += '{';
    bool first = true;
    for (const QString &key : keyOrder) {
        if (!first)
            out += ',';
        first = false;
        appendJsonString(out, key);
        out += ':';
        appendJsonValue(out, object.value(key));
    }
    out += '}';
    return out;
}

JsonObjectWriter::JsonObjectWriter(qsizetype reserve) : m_out(&m_own)
{
    m_own.reserve(reserve);
    m_own += '{';
}

JsonObjectWriter::JsonObjectWriter(QByteArray &target) : m_out(&target)
{
    target += '{';
}

void JsonObjectWriter::key(const char *key)
{
    QByteArray &out = *m_out;
    if (!m_first)
        out += ',';
    m_first = false;
    out += '"';
    out += key;  // keys are our own ASCII names
    out += "\":";
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, QStringView value)
{
    key(k);
    appendJsonString(*m_out, value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<QString> &value)
{
    if (!value)
        return nullField(k);
    return field(k, QStringView(*value));
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, qint64 value)
{
    key(k);
    appendJsonInteger(*m_out, value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<qint64> &value)
{
    if (!value)
        return nullField(k);
    return field(k, *value);
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<double> &value)
{
    key(k);
    if (value)
        appendJsonDouble(*m_out, *value);
    else
        *m_out += "null";
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const QJsonValue &value)
{
    key(k);
    appendJsonValue(*m_out, value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::nullField(const char *k)
{
    key(k);
    *m_out += "null";
    return *this;
}

JsonObjectWriter &JsonObjectWriter::textListField(const char *k, const QStringList *values)
{
    if (!values)
        return nullField(k);
    key(k);
    QByteArray &out = *m_out;
    out += '[';
    for (qsizetype i = 0; i < values->size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, values->at(i));
    }
    out += ']';
    return *this;
}

JsonObjectWriter &JsonObjectWriter::singleTextListField(const char *k, const std::optional<QString> &value)
{
    if (!value)
        return nullField(k);
    key(k);
    *m_out += '[';
    appendJsonString(*m_out, *value);
    *m_out += ']';
    return *this;
}

QByteArray JsonObjectWriter::finish()
{
    close();
    return std::move(m_own);
}

void JsonObjectWriter::close()
{
    *m_out += '}';
}

}  // namespace tavoro
