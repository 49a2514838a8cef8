// The application's LocalStorage as a state cell. Start-up overrides it with the instance it
// created after LocalStorage::init; the default is a fresh, unconfigured instance.
#pragma once

#include "framework/cells.h"
#include "local_storage.h"

#include <memory>

namespace tavoro {

inline const auto localStorageProvider = fw::Provider<std::shared_ptr<LocalStorage>>(
    [](fw::Ref &) { return std::make_shared<LocalStorage>(); }, {.name = "localStorageProvider"});

} // namespace tavoro
