#include "json_read.h"

namespace tavoro::jsonread {

std::optional<QString> optString(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

QString string(const QJsonValue &v, const QString &fallback)
{
    return optString(v).value_or(fallback);
}

std::optional<qint64> optInt(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d != d || d > 9.2e18 || d < -9.2e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        if (ok && d == d && d < 9.2e18 && d > -9.2e18)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

qint64 integer(const QJsonValue &v, qint64 fallback)
{
    return optInt(v).value_or(fallback);
}

std::optional<double> optDouble(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

double number(const QJsonValue &v, double fallback)
{
    return optDouble(v).value_or(fallback);
}

std::optional<bool> optBool(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"1")
            return true;
        if (s == u"false" || s == u"0")
            return false;
    }
    return std::nullopt;
}

bool boolean(const QJsonValue &v, bool fallback)
{
    return optBool(v).value_or(fallback);
}

}  // namespace tavoro::jsonread
