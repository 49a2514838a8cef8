// Reading and editing the loosely typed map values of the history and favourites boxes.
#pragma once

#include "core/storage/box_value.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro::historyvalues {

// An integer as is, another number truncated, decimal text parsed, anything else 0.
qint64 readInt(const std::optional<BoxValue> &value);
// A real as is, another number converted, decimal text parsed, anything else 0.
double readDouble(const std::optional<BoxValue> &value);
// Text as is, numbers in decimal; empty for anything else.
QString readText(const std::optional<BoxValue> &value);
// Replaces the member in place, or appends it, keeping the map's order.
void setMember(BoxMap &map, const QString &key, const BoxValue &value);
QVariantMap toVariantMap(const BoxMap &map);
// Round halves away from zero, as the account expects whole seconds.
qint64 roundHalfAway(double value);

} // namespace tavoro::historyvalues
