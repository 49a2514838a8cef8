#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

// One programme of the provider's short guide; not persisted.
struct ShortEpgListing {
    QString title;
    std::optional<QString> description;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QDateTime> startTimestamp;
    std::optional<QDateTime> stopTimestamp;

    static ShortEpgListing fromJson(const QJsonObject &json);
    // Epoch seconds above 0 as a UTC instant; anything else none.
    static std::optional<QDateTime> readEpochSeconds(const QJsonValue &value);
};

}  // namespace tavoro
