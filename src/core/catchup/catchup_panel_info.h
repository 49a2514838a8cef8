// What the panel's sign-in answer says about catch-up: its time zone, its clock measured
// against UTC, and the output formats the account may play.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace tavoro {

struct CatchupPanelInfo {
    std::optional<QString> timeZone;
    std::optional<qint64> clockOffsetSeconds; // panel wall clock minus UTC, whole quarter hours
    QStringList allowedFormats;               // trimmed, lower-cased

    static CatchupPanelInfo fromAuthenticatePayload(const QJsonObject &payload);
    // The panel's wall-clock fields of an instant, held as a UTC value. A known zone wins over the offset.
    QDateTime wallClockAt(const QDateTime &instant) const;
    // Extensions to try, "ts" first.
    QStringList streamFormats() const;
    bool operator==(const CatchupPanelInfo &) const = default;
};

// time_now (panel wall clock text) and timestamp_now (epoch seconds) to an offset in seconds.
std::optional<qint64> catchupClockOffsetSeconds(const QJsonValue &timeNow, const QJsonValue &timestampNow);

} // namespace tavoro
