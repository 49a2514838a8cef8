// The active profile's download records. The records themselves come with the downloads
// screens; until then the cell only reloads when the download folder changes.
#pragma once

#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "framework/cells.h"

namespace tavoro {

inline const auto offlineDownloadsProvider = fw::Provider<int>(
    [](fw::Ref &ref) {
        watchProfileScope(ref);
        ref.watch(offlineDownloadDirectoryProvider);
        return 0;
    },
    {.name = "offlineDownloadsProvider"});

// Whether this device holds at least one finished download, whichever profile made it. No
// download store exists on this build yet, so the device holds none until one overrides this.
inline const auto deviceHasDownloadsProvider =
    fw::Provider<bool>([](fw::Ref &) { return false; }, {.name = "deviceHasDownloadsProvider"});

} // namespace tavoro
