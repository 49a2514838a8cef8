// What every LocalStorage of one application shares (the scoped copies of withProfileScope
// included): the active profile, the history lock and the hooks installed at start-up.
#pragma once

#include "local_storage.h"

namespace tavoro {

struct LocalStorage::Shared {
    mutable AsyncMutex historyLock;
    std::optional<QString> activeProfileId;
    ProfileDownloadsCleaner downloadsCleaner;
    ProfileCatalogCleaner catalogCleaner;
    mutable bool legacySecretMoveRunning{false};
};

} // namespace tavoro
