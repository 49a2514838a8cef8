// Reading stored arrangement JSON leniently.
#pragma once

#include "core/models/whole_number.h"
#include "framework/utf8_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavoro {

// A JSON value's text form: strings as they are, whole numbers without a fraction,
// booleans and null spelled out; lists and objects give empty text.
inline QString arrangementTextOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const auto n = exactWholeNumber(v.toDouble());
        return n ? QString::number(*n) : QString::number(v.toDouble());
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

// The stored text as a JSON object; none for blank text, broken JSON or another kind.
inline std::optional<QJsonObject> arrangementJsonObject(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace tavoro
