// The account sync as local notifiers see it: the uploads they start right after a local change
// of the active profile's favourites, history or synced preferences. The account backend
// library overrides the cell at start-up with its service; until then it holds none.
#pragma once

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class TavoroRemoteSyncService {
public:
    virtual ~TavoroRemoteSyncService();
    // Coalesced: calls made while one runs share it and cause one follow-up run.
    virtual QCoro::Task<> pushPreferencesForActiveProfile() = 0;
    // Uploads the active profile's favourites; marks the profile unsynced when that fails.
    virtual QCoro::Task<> pushFavoritesForActiveProfile() { co_return; }
    // Uploads the active profile's watch history, then (by default) its preferences.
    virtual QCoro::Task<> pushHistoryForActiveProfile(bool includePreferences = true) { co_return; }
};

inline const auto tavoroRemoteSyncServiceProvider = fw::Provider<std::shared_ptr<TavoroRemoteSyncService>>(
    [](fw::Ref &) { return std::shared_ptr<TavoroRemoteSyncService>(); }, {.name = "tavoroRemoteSyncServiceProvider"});

} // namespace tavoro
