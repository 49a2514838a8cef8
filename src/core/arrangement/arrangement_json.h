// Reading stored arrangement JSON leniently.
#pragma once

#include <QJsonValue>
#include <QString>

namespace tavoro {

// A JSON value's text form: strings as they are, whole numbers without a fraction,
// booleans and null spelled out; lists and objects give empty text.
inline QString arrangementTextOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

} // namespace tavoro
