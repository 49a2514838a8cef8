// The catalogue sort modes and the first-catalogue window, as the preference cells use them.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <optional>

namespace tavoro {

enum class CatalogSortMode { provider, newest, oldest, rating, title };
QString catalogSortModeName(CatalogSortMode mode);
// The mode whose name equals the text exactly; `provider` otherwise.
CatalogSortMode catalogSortModeFromName(const std::optional<QString> &name);

// Open while a profile's first catalogue is being built.
struct CatalogColdWindowState {
    bool open{false};
    bool operator==(const CatalogColdWindowState &) const = default;
};

class CatalogColdWindowNotifier : public fw::Notifier<CatalogColdWindowState> {
public:
    CatalogColdWindowState build() override { return {}; }
    void open() { setState({.open = true}); }
    void close() { setState({.open = false}); }
};
inline const auto catalogColdWindowProvider = fw::NotifierProvider<CatalogColdWindowNotifier>({.name = "catalogColdWindowProvider"});

} // namespace tavoro
