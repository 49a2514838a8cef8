#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavoro {

// The normalised title and year by which outside titles are matched to a catalogue title.
// Stored as the array [1, key, year-or-null].
struct CatalogTitleMatchKey {
    QString key;
    std::optional<QString> year;

    QJsonValue toJson() const;
    static std::optional<CatalogTitleMatchKey> fromJson(const QJsonValue &value);

    bool operator==(const CatalogTitleMatchKey &) const = default;
};

}  // namespace tavoro
