// A derived JSON value stored in its own file together with the key of its inputs; a reader
// asking with another key gets nothing.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavoro {

// Writes {"key": key, "value": value} through path + ".tmp" and replaceFile; failures are
// ignored. The folder is not created.
void writeKeyedDerivedValue(const QString &path, const QString &key, const QJsonValue &value);
std::optional<QJsonValue> readKeyedDerivedValue(const QString &path, const QString &key);

} // namespace tavoro
