// The application's LocalStorage as a state cell. Start-up overrides it with the instance it
// created after LocalStorage::init; the default is a fresh, unconfigured instance.
#pragma once

#include "framework/cells.h"

#include <memory>

namespace tavoro {

class LocalStorage;

// A fresh, unconfigured instance; defined beside the cell so this header needs only the name.
std::shared_ptr<LocalStorage> makeUnconfiguredLocalStorage();

// This cell's code is compiled once, in local_storage_provider.cpp: most files include this
// header, and each compiled it again.
extern template class fw::detail::ValueNode<std::shared_ptr<LocalStorage>>;
extern template class fw::detail::FnNode<std::shared_ptr<LocalStorage>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FnNode<std::shared_ptr<LocalStorage>, void>>;
extern template class fw::Provider<std::shared_ptr<LocalStorage>>;

inline const auto localStorageProvider = fw::Provider<std::shared_ptr<LocalStorage>>(
    [](fw::Ref &) { return makeUnconfiguredLocalStorage(); }, {.name = "localStorageProvider"});

} // namespace tavoro
