// The cover a show borrows from the other catalogue entries of the same show when it has none
// of its own (or its own fails to load): the official poster of the first few of them, else the
// provider cover of any of them. Kept per series id for the application's lifetime.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <optional>

namespace tavoro {

extern const fw::FutureProviderFamily<std::optional<QString>, qint64> seriesVariantCoverProvider;

} // namespace tavoro
