#include "json_write.h"

#include "json_read.h"

#include <QJsonArray>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace tavoro {

namespace {

void appendJsonDouble(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15) {
        out += QByteArray::number(static_cast<qint64>(d));
        return;
    }
    out += jsNumberText(d).toLatin1();
}

}  // namespace

void appendJsonString(QByteArray &out, QStringView s)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += char(c);
                }
            }
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            cp = QChar::surrogateToUcs4(c, s[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            cp = 0xFFFD;  // a lone half cannot be written as UTF-8
        }
        if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    out += '"';
}

namespace {

void appendJsonNumber(QByteArray &out, const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong) {
        out += QByteArray::number(var.toLongLong());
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

JsonObjectWriter::JsonObjectWriter(qsizetype reserve)
{
    m_out.reserve(reserve);
    m_out += '{';
}

void JsonObjectWriter::key(const char *key)
{
    if (!m_first)
        m_out += ',';
    m_first = false;
    m_out += '"';
    m_out += key;  // keys are our own ASCII names
    m_out += "\":";
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, QStringView value)
{
    key(k);
    appendJsonString(m_out, value);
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
    m_out += QByteArray::number(value);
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
        appendJsonDouble(m_out, *value);
    else
        m_out += "null";
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const QJsonValue &value)
{
    key(k);
    appendJsonValue(m_out, value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::nullField(const char *k)
{
    key(k);
    m_out += "null";
    return *this;
}

QByteArray JsonObjectWriter::finish()
{
    m_out += '}';
    return std::move(m_out);
}

}  // namespace tavoro
