// One installed application the host offers for a stream file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace tavoro {

struct ExternalPlayerTarget {
    QString packageName;
    QString activityName; // sent back as "appPath"
    QString label;
    std::optional<QByteArray> icon;

    // None unless the value is a map with non-empty "packageName" and "activityName" texts.
    static std::optional<ExternalPlayerTarget> fromPlatform(const QVariant &value);
    bool operator==(const ExternalPlayerTarget &) const = default;
};

} // namespace tavoro
