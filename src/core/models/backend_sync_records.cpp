/*
 * Maps history entries, favourites and preferences to and from the backend's JSON. Reading never
 * fails as a whole: each field goes through a lenient text, integer or time conversion, and an
 * unusable value becomes empty text, 0 or none. Writing leaves out the update times, which are
 * only read.
 */
#include "backend_sync_records.h"

#include "core/models/whole_number.h"

#include <QJsonValue>

#include <cmath>

namespace tavoro {

namespace {

// Accepts ids and values sent as text, number or boolean; null, arrays and objects give empty
// text.
QString backendRecordText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers are printed as integers because QString::number on a double keeps six
        // significant digits: 1234567 would become "1.23457e+06". The bound stays below 2^53, up
        // to which a double holds each integer exactly, and keeps the cast in range.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

qint64 backendRecordInt(const QJsonValue &v)
{
    if (v.isDouble())
        return jsonTruncatedWholeNumber(v).value_or(0);
    // Text must be a whole decimal number after trimming: " 42 " gives 42, while "42.5" and empty
    // text give 0.
    bool ok = false;
    const qint64 n = backendRecordText(v).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

std::optional<QDateTime> backendParseTime(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // The time keeps the zone or offset it was written with; toJson converts to UTC when writing.
    return t;
}

QJsonObject BackendHistoryEntry::toJson() const
{
    QJsonObject o{{"type", type},
                  {"item_id", itemId},
                  {"position_seconds", positionSeconds},
                  {"duration_seconds", durationSeconds}};
    if (seriesId && *seriesId > 0)
        o.insert("series_id", QString::number(*seriesId));
    if (watchedAt)
        o.insert("watched_at", watchedAt->toUTC().toString(Qt::ISODateWithMs));
    return o;
}

BackendHistoryEntry BackendHistoryEntry::fromJson(const QJsonObject &json)
{
    BackendHistoryEntry e;
    e.type = backendRecordText(json.value("type"));
    e.itemId = backendRecordText(json.value("item_id"));
    e.positionSeconds = backendRecordInt(json.value("position_seconds"));
    e.durationSeconds = backendRecordInt(json.value("duration_seconds"));
    bool ok = false;
    // Parsed here rather than with backendRecordInt, so that a missing or malformed id stays none
    // instead of turning into 0.
    const qint64 series = backendRecordText(json.value("series_id")).trimmed().toLongLong(&ok);
    if (ok)
        e.seriesId = series;
    e.watchedAt = backendParseTime(json.value("watched_at"));
    e.updatedAt = backendParseTime(json.value("updated_at"));
    return e;
}

QJsonObject BackendFavorite::toJson() const
{
    return QJsonObject{{"type", type}, {"item_id", itemId}};
}

BackendFavorite BackendFavorite::fromJson(const QJsonObject &json)
{
    return {backendRecordText(json.value("type")), backendRecordText(json.value("item_id"))};
}

QJsonObject BackendPreference::toJson() const
{
    return QJsonObject{{"key", key}, {"value", value}};
}

BackendPreference BackendPreference::fromJson(const QJsonObject &json)
{
    BackendPreference p;
    p.key = backendRecordText(json.value("key"));
    p.value = backendRecordText(json.value("value"));
    p.updatedAt = backendParseTime(json.value("updated_at"));
    return p;
}

} // namespace tavoro
