// The catalogue sort modes and their stored names.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

enum class CatalogSortMode { provider, newest, oldest, rating, title };
QString catalogSortModeName(CatalogSortMode mode);
// The mode whose name equals the text exactly; `provider` otherwise.
CatalogSortMode catalogSortModeFromName(const std::optional<QString> &name);

} // namespace tavoro
