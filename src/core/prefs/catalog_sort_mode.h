// The catalogue sort modes and the first-catalogue window, as the preference cells use them.
#pragma once

#include "core/catalog/catalog_cold_window.h"

#include <QString>

#include <optional>

namespace tavoro {

enum class CatalogSortMode { provider, newest, oldest, rating, title };
QString catalogSortModeName(CatalogSortMode mode);
// The mode whose name equals the text exactly; `provider` otherwise.
CatalogSortMode catalogSortModeFromName(const std::optional<QString> &name);

} // namespace tavoro
