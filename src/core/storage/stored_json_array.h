// A preference stored as the JSON text of an array (id lists, id sets).
#pragma once

#include "box_value.h"

#include <QJsonArray>

#include <functional>
#include <optional>

namespace tavoro {

// The array read runs; empty when the read throws, nothing is stored, or the text is no array.
QJsonArray readStoredJsonArray(const std::function<std::optional<BoxValue>()> &read);

} // namespace tavoro
