/*
 * Reads the account fields of a panel's authenticate reply, accepting several key names and both
 * number and text forms. fromAuthenticatePayload picks the object that holds the fields and passes
 * each value to the date or count reader. A value that cannot be read becomes none, so one bad
 * field does not spoil the others. The day count is worked out later from the stored UTC instant.
 */
#include "xtream_account_info.h"

#include "json_read.h"
#include "text_utils.h"
#include "whole_number.h"

#include "framework/clock.h"

#include <QTimeZone>


namespace tavoro {

namespace {

std::optional<QDateTime> accountEpochInstant(double value)
{
    const auto whole = truncatedWholeNumber(value);
    // Zero and negative numbers mean no date, and the upper bound keeps the value in a range that
    // can be read as milliseconds.
    if (!whole || *whole < 1 || *whole > qint64(9e15))
        return std::nullopt;
    const qint64 n = *whole;
    // Below ten billion the number counts seconds, otherwise milliseconds: 1700000000 becomes
    // 1700000000000, while 1700000000000 stays as it is.
    const qint64 ms = n < 10000000000LL ? n * 1000 : n;
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

std::optional<qint64> accountCount(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.isDouble()) {
        const auto n = jsonTruncatedWholeNumber(v);
        if (!n || *n < 0)
            return std::nullopt;
        return n;
    }
    const auto text = jsonText(v);
    qint64 n = 0;
    if (!text || !textutil::parseDecimalInt(*text, &n) || n < 0)
        return std::nullopt;
    return n;
}

}  // namespace

std::optional<QDateTime> XtreamAccountInfo::parseExpirationDate(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isDouble())
        return accountEpochInstant(value.toDouble());
    const auto raw = jsonText(value);
    if (!raw)
        return std::nullopt;
    QString text = textutil::trimmedString(*raw);
    const QString lower = text.toLower();
    if (text.isEmpty() || lower == u"null" || lower == u"none" || lower == u"unlimited" || lower == u"never")
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Numeric text takes the same path as a JSON number, so "0" gives none and "1700000000" is
    // read as seconds.
    if (ok)
        return accountEpochInstant(number);
    // ISO parsing needs a T between date and time: "2030-01-31 12:00:00" becomes
    // "2030-01-31T12:00:00". Text without an offset is read as local time, then converted to UTC.
    if (text.contains(u' ') && !text.contains(u'T'))
        text[text.indexOf(u' ')] = u'T';
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return dt.toUTC();
}

XtreamAccountInfo XtreamAccountInfo::fromAuthenticatePayload(const QJsonObject &payload)
{
    QJsonValue block = payload.value(QLatin1String("user_info"));
    if (block.isUndefined() || block.isNull())
        block = payload.value(QLatin1String("userInfo"));
    const QJsonObject account =
        (block.isUndefined() || block.isNull()) ? payload : asJsonMap(block);
    XtreamAccountInfo info;
    info.expiration =
        parseExpirationDate(jsonFirstPresent(account, {"exp_date", "expiration", "expires_at", "expiry_date"}));
    info.maxConnections = accountCount(jsonFirstPresent(account, {"max_connections", "maxConnections"}));
    info.activeConnections =
        accountCount(jsonFirstPresent(account, {"active_cons", "active_connections", "activeConnections"}));
    return info;
}

std::optional<qint64> XtreamAccountInfo::daysUntilExpiration() const
{
    return daysUntilExpiration(fw::Clock::instance().now());
}

std::optional<qint64> XtreamAccountInfo::daysUntilExpiration(const QDateTime &now) const
{
    if (!expiration)
        return std::nullopt;
    // Comparing dates, not elapsed hours, makes 23:30 today to 00:30 tomorrow count as 1 day.
    const QDate today = now.toLocalTime().date();
    const QDate expiryDay = expiration->toLocalTime().date();
    return today.daysTo(expiryDay);
}

}  // namespace tavoro
