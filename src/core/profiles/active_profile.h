// Which viewer profile is active in this run (none at every start), and the profile list cell.
#pragma once

#include "core/models/viewer_profile.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <optional>

namespace tavoro {

class ActiveProfileIdNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    // Switches the storage scope and the state in one step; the last active id and the usage
    // order are written afterwards, without the caller waiting on them.
    void activate(const QString &profileId, LocalStorage &storage);
    // Leaves every profile; the last active id stays.
    void deactivate(LocalStorage &storage);
};

inline const auto activeProfileIdProvider = fw::NotifierProvider<ActiveProfileIdNotifier>({.name = "activeProfileIdProvider"});

// The stored profiles; with an account session only those linked to the account. Subscribes to
// nothing: writers of the profile list invalidate it.
QList<ViewerProfile> buildViewerProfiles(fw::Ref &ref);
inline const auto viewerProfilesProvider = fw::Provider<QList<ViewerProfile>>(&buildViewerProfiles, {.name = "viewerProfilesProvider"});

} // namespace tavoro
