// The account sync as the preference cells see it: a coalesced push of the active profile's
// preferences. The cell holds no service until the account sync is wired in.
#pragma once

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class TavoroRemoteSyncService {
public:
    virtual ~TavoroRemoteSyncService() = default;
    virtual QCoro::Task<> pushPreferencesForActiveProfile() = 0;
    // Uploads the active profile's favourites; marks the profile unsynced when that fails.
    virtual QCoro::Task<> pushFavoritesForActiveProfile() { co_return; }
};

inline const auto tavoroRemoteSyncServiceProvider = fw::Provider<std::shared_ptr<TavoroRemoteSyncService>>(
    [](fw::Ref &) { return std::shared_ptr<TavoroRemoteSyncService>(); }, {.name = "tavoroRemoteSyncServiceProvider"});

} // namespace tavoro
