/*
 * Checks codes bound for backend queries and reads single JSON values leniently. httpsUrl() and
 * dateTime() build on trimmed(), and the value readers answer unusable input with an empty text,
 * none or 0. Only checkedSportsQueryCode() and arrayAt() throw here, for a refused code and for a
 * value that is present but no array.
 */
#include "sports_json.h"

#include "core/models/json_read.h"
#include "core/models/text_utils.h"
#include "core/models/whole_number.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace tavoro {

bool isSportsQueryCode(QStringView code)
{
    if (code.isEmpty() || code.size() > 32)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, because QChar's own letter test would also let through accented and
        // non-Latin letters.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The result refers to the caller's own string, so it must not be kept longer than that string
// lives, for example when a temporary was passed.
const QString &checkedSportsQueryCode(const QString &code)
{
    if (!isSportsQueryCode(code))
        throw SportsCodeRefused("sports code refused");
    return code;
}

} // namespace tavoro

namespace tavoro::sportsjson {

std::optional<QString> textForm(const QJsonValue &value)
{
    return jsonText(value);
}

QString trimmed(const QJsonValue &value)
{
    const auto text = jsonText(value);
    return text ? text->trimmed() : QString();
}

QString httpsUrl(const QJsonValue &value)
{
    QString text = trimmed(value);
    return text.startsWith(QLatin1String("https://")) ? text : QString();
}

std::optional<QDateTime> dateTime(const QJsonValue &value)
{
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QString text = trimmed(value);
    if (text.isEmpty())
        return std::nullopt;
    const auto m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    // The fraction is padded and cut to three digits, not rounded: "5" becomes 500 ms and "123987"
    // becomes 123 ms.
    if (m.capturedLength(7) > 0)
        ms = m.captured(7).leftJustified(3, u'0').left(3).toInt();
    const QTime time(m.capturedLength(4) > 0 ? m.capturedView(4).toInt() : 0, m.capturedLength(5) > 0 ? m.capturedView(5).toInt() : 0,
                     m.capturedLength(6) > 0 ? m.capturedView(6).toInt() : 0, ms);
    // The pattern checks only the digit count, so an hour of 24 or a second of 60 is refused here.
    if (!time.isValid())
        return std::nullopt;
    const QStringView zone = m.capturedView(8);
    if (zone.isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        return local.toUTC();
    }
    int offsetSeconds = 0;
    if (zone != u"Z" && zone != u"z") {
        const int sign = zone.front() == u'-' ? -1 : 1;
        const QString digits = zone.mid(1).toString().remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (hours * 3600 + minutes * 60);
    }
    // The offset is how far the zone is ahead of UTC, so it is subtracted: 20:00+02:00 gives 7200
    // seconds and 18:00 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

qint64 lenientInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        if (const auto n = wholenumber::jsonInteger(value))
            return *n;
        // A JSON number never reaches the text parse below; without a truncated value it reads as
        // 0.
        return truncatedWholeNumber(value.toDouble()).value_or(0);
    }
    const auto text = jsonText(value);
    qint64 n = 0;
    if (text && textutil::parseDecimalInt(*text, &n))
        return n;
    return 0;
}

double lenientDouble(const QJsonValue &value)
{
    const auto d = jsonDecimal(value);
    // "nan" and "inf" read as numbers in Qt; a table cell cannot show them
    return d && std::isfinite(*d) ? *d : 0.0;
}

QJsonArray arrayAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    // Tested before isArray(), since a missing key or null is no array either and would otherwise
    // throw.
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        throw SportsPayloadTypeError(QStringLiteral("\"%1\" is not a list").arg(key).toStdString());
    return v.toArray();
}

} // namespace tavoro::sportsjson
