#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace tavoro {

// The panel account's status as the authenticate call returns it.
struct XtreamAccountInfo {
    std::optional<QDateTime> expiration;  // UTC; none for unlimited accounts
    std::optional<qint64> maxConnections;
    std::optional<qint64> activeConnections;

    static XtreamAccountInfo fromAuthenticatePayload(const QJsonObject &payload);
    static std::optional<QDateTime> parseExpirationDate(const QJsonValue &value);

    // Whole local days from today to the expiry day; negative once expired.
    std::optional<qint64> daysUntilExpiration() const;
    std::optional<qint64> daysUntilExpiration(const QDateTime &now) const;

    bool operator==(const XtreamAccountInfo &) const = default;
};

}  // namespace tavoro
