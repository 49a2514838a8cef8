#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

// One provider category of live channels, movies or series.
struct Category {
    QString categoryId;
    QString categoryName;
    std::optional<qint64> parentId;

    static Category fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;

    bool operator==(const Category &) const = default;
};

}  // namespace tavoro
