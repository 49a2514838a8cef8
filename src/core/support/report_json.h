// JSON lines whose keys keep the order they were given in (QJsonObject would sort them).
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

namespace tavoro {

using OrderedJson = QList<std::pair<QString, QJsonValue>>;

// One compact JSON object, keys in order, without a line break.
QByteArray orderedJsonObject(const OrderedJson &fields);

} // namespace tavoro
