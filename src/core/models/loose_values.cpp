/*
 * Reads numbers, booleans and lists out of values whose type is not fixed, falling back to 0,
 * false or an empty result instead of reporting an error. Numbers are taken by their variant type
 * first and as text second. Lists are tried as JSON first and split at commas otherwise, then
 * cleaned by normalizeCategoryIdList, while the set reader applies looser rules of its own.
 */
#include "loose_values.h"

#include "whole_number.h"

#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace tavoro {

namespace {

QString jsonElementText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The bound lies below 2 to the 53rd, so the conversion is exact. Going through qint64
        // gives plain digits, 1000000 and not an exponent form, so an id matches its text
        // spelling.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

} // namespace

qint64 readIntValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        return truncatedWholeNumber(value.toDouble()).value_or(0);
    }
    default: break;
    }
    bool ok = false;
    // Text must be a whole integer: "12" gives 12 but "12.5" gives 0, whereas the number 12.5 is
    // truncated to 12.
    const qint64 n = value.isValid() ? value.toString().toLongLong(&ok) : 0;
    return ok ? n : 0;
}

double readDoubleValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toDouble();
    default: break;
    }
    bool ok = false;
    // The decimal sign is a point whatever the user's locale, so "7,5" gives 0.
    const double d = value.isValid() ? value.toString().trimmed().toDouble(&ok) : 0;
    return ok ? d : 0;
}

// Numbers do not count as truth values: "1" gives false, and so does blank text.
bool readBoolValue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("false"))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(QByteArray("[") + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return false;
    return doc.array().at(0) == QJsonValue(true);
}

QStringList normalizeCategoryIdList(const QVariantList &values)
{
    QStringList out;
    QSet<QString> seen;
    for (const QVariant &v : values) {
        if (!v.isValid() || v.isNull())
            continue;
        // Comparing texts makes the number 7 and the text " 7 " the same id: [7, " 7 ", null, "",
        // 8] gives "7", "8".
        const QString id = jsonElementText(v).trimmed();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out.append(id);
    }
    return out;
}

QStringList readStringListValue(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8(), &error);
    // Text that parses as something other than a list falls through to the comma split, so a bare
    // "5" gives one id.
    if (error.error == QJsonParseError::NoError && doc.isArray())
        return normalizeCategoryIdList(doc.array().toVariantList());
    if (text.trimmed().isEmpty())
        return {};
    QVariantList parts;
    for (const QString &p : text.split(QLatin1Char(',')))
        parts.append(p);
    return normalizeCategoryIdList(parts);
}

QSet<QString> readStringSetValue(const QString &text)
{
    QSet<QString> out;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isArray()) {
        for (const QVariant &v : doc.array().toVariantList())
            out.insert(v.isNull() ? QStringLiteral("null") : jsonElementText(v));
        return out;
    }
    if (text.trimmed().isEmpty())
        return out;
    for (const QString &p : text.split(QLatin1Char(','))) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out.insert(t);
    }
    return out;
}

} // namespace tavoro
