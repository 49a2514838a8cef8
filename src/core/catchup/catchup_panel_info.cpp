/*
 * Turns a panel's sign-in reply into its time zone, clock offset and allowed stream formats, and
 * uses them to express an instant in the panel's own clock. A usable named zone wins, since it
 * follows daylight saving; otherwise the fixed offset applies, and without either the result is
 * UTC.
 */
#include "catchup_panel_info.h"

#include "core/models/json_read.h"

#include <QJsonArray>
#include <QTimeZone>

#include <cmath>

namespace tavoro {

namespace {

std::optional<QTimeZone> catchupZoneNamed(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QByteArray id = name->toUtf8();
    const QString lower = name->toLower();
    // Maps the usual short names, in any case, to one zone id; other names are looked up as
    // written.
    if (lower == QLatin1String("utc") || lower == QLatin1String("gmt") || lower == QLatin1String("z"))
        id = "Etc/UTC";
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return std::nullopt;
    QTimeZone zone(id);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

} // namespace

std::optional<qint64> catchupClockOffsetSeconds(const QJsonValue &timeNow, const QJsonValue &timestampNow)
{
    const auto stampText = jsonText(timestampNow);
    const QString time = jsonTextOr(timeNow).trimmed();
    if (!stampText || time.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 stamp = stampText->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    QString iso = time;
    const qsizetype space = iso.indexOf(QLatin1Char(' '));
    if (space >= 0)
        iso[space] = QLatin1Char('T');
    // Reads the panel's local time as if it were UTC, so its distance from the real timestamp is
    // the panel's offset.
    iso += QLatin1Char('Z');
    const QDateTime reading = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!reading.isValid())
        return std::nullopt;
    const qint64 d = reading.toSecsSinceEpoch() - stamp;
    // Rounds to whole quarter hours to absorb small differences between the two readings: 7203
    // seconds is 8.003 quarters and becomes 7200.
    return qint64(std::round(double(d) / 900.0)) * 900;
}

CatchupPanelInfo CatchupPanelInfo::fromAuthenticatePayload(const QJsonObject &payload)
{
    const QJsonObject server = payload.value(QStringLiteral("server_info")).toObject();
    const QJsonObject user = payload.value(QStringLiteral("user_info")).toObject();
    CatchupPanelInfo info;
    const QString zone = jsonTextOr(server.value(QStringLiteral("timezone"))).trimmed();
    if (!zone.isEmpty())
        info.timeZone = zone;
    info.clockOffsetSeconds =
        catchupClockOffsetSeconds(server.value(QStringLiteral("time_now")), server.value(QStringLiteral("timestamp_now")));
    const QJsonValue formats = user.value(QStringLiteral("allowed_output_formats"));
    if (formats.isArray()) {
        for (const QJsonValue &v : formats.toArray()) {
            const QString f = jsonTextOr(v).trimmed();
            if (!f.isEmpty())
                info.allowedFormats.append(f.toLower());
        }
    }
    return info;
}

QDateTime CatchupPanelInfo::wallClockAt(const QDateTime &instant) const
{
    if (const auto zone = catchupZoneNamed(timeZone)) {
        const QDateTime local = instant.toTimeZone(*zone);
        // Carries the zone's local date and time under a UTC label, so it is for formatting and
        // not a true instant.
        return QDateTime(local.date(), local.time(), Qt::UTC);
    }
    return instant.toUTC().addSecs(clockOffsetSeconds.value_or(0));
}

QStringList CatchupPanelInfo::streamFormats() const
{
    QStringList out;
    // An empty list means the panel named no restriction.
    if (allowedFormats.isEmpty() || allowedFormats.contains(QStringLiteral("ts")))
        out << QStringLiteral("ts");
    if (allowedFormats.isEmpty() || allowedFormats.contains(QStringLiteral("m3u8")) ||
        allowedFormats.contains(QStringLiteral("hls")))
        out << QStringLiteral("m3u8");
    // If only other formats are listed, such as "rtmp", both are offered rather than none.
    if (out.isEmpty())
        out << QStringLiteral("ts") << QStringLiteral("m3u8");
    return out;
}

} // namespace tavoro
