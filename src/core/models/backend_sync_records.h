// The account's records of a profile's watch history, favourites and synced preferences, as
// the backend sends and receives them.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

struct BackendHistoryEntry {
    QString type;
    QString itemId;
    qint64 positionSeconds{0};
    qint64 durationSeconds{0};
    std::optional<qint64> seriesId;
    std::optional<QDateTime> watchedAt;
    std::optional<QDateTime> updatedAt; // read only

    // "series_id" only when above 0, "watched_at" only when present; never "updated_at".
    QJsonObject toJson() const;
    static BackendHistoryEntry fromJson(const QJsonObject &json);
    friend bool operator==(const BackendHistoryEntry &, const BackendHistoryEntry &) = default;
};

struct BackendFavorite {
    QString type;
    QString itemId;

    QJsonObject toJson() const;
    static BackendFavorite fromJson(const QJsonObject &json);
    friend bool operator==(const BackendFavorite &, const BackendFavorite &) = default;
};

struct BackendPreference {
    QString key;
    QString value;
    std::optional<QDateTime> updatedAt; // read only

    QJsonObject toJson() const;
    static BackendPreference fromJson(const QJsonObject &json);
    friend bool operator==(const BackendPreference &, const BackendPreference &) = default;
};

// A time from the backend's JSON text; none when missing or unparsable.
std::optional<QDateTime> backendParseTime(const QJsonValue &value);

} // namespace tavoro
