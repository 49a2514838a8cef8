#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

// One episode of a series detail answer.
struct Episode {
    QString id;
    qint64 episodeNum{0};
    QString title;
    std::optional<QString> containerExtension;
    std::optional<QString> plot;
    std::optional<QString> duration;
    std::optional<QString> image;
    std::optional<QString> added;
    std::optional<qint64> season;
    std::optional<QString> directUrl;

    static Episode fromJson(const QJsonObject &json);
    // The duration is not written.
    QJsonObject toJson() const;
    QByteArray toJsonText() const;

    bool operator==(const Episode &) const = default;
};

// Same episode across sources: equal trimmed ids, or ids that are the same whole number.
bool episodeIdsMatch(QStringView a, QStringView b);

}  // namespace tavoro
