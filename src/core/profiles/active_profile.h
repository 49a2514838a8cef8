// Which viewer profile is active in this run (none at every start), and the profile list cell.
#pragma once

#include "core/models/viewer_profile.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <cstdint>
#include <optional>

namespace tavoro {

class LocalStorage;

class ActiveProfileIdNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    // Switches the storage scope and the state in one step; the last active id and the usage
    // order are written afterwards, without the caller waiting on them.
    void activate(const QString &profileId, LocalStorage &storage);
    // Leaves every profile; the last active id stays.
    void deactivate(LocalStorage &storage);
};

// The cells of this header are compiled once, in active_profile.cpp: nearly every file includes
// it, and each compiled their code again.
extern template class fw::detail::ValueNode<std::optional<QString>>;
extern template class fw::detail::NotifierNode<ActiveProfileIdNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<ActiveProfileIdNotifier, void>>;

inline const auto activeProfileIdProvider = fw::NotifierProvider<ActiveProfileIdNotifier>({.name = "activeProfileIdProvider"});

// Raised when the active profile's stored data was replaced underneath its cells (an account
// pull, a reset), so they read it again without a switch.
class ProfileDataReloadNotifier : public fw::Notifier<std::uint64_t> {
public:
    std::uint64_t build() override { return 0; }
    void reload() { setState(state() + 1); }
};
extern template class fw::detail::ValueNode<std::uint64_t>;
extern template class fw::detail::NotifierNode<ProfileDataReloadNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<ProfileDataReloadNotifier, void>>;
inline const auto profileDataReloadProvider = fw::NotifierProvider<ProfileDataReloadNotifier>({.name = "profileDataReloadProvider"});

// Whose stored data the profile-scoped cells serve. Every such cell watches this (through
// watchProfileScope) or is a family keyed by profile id, so a switch reaches each one by itself.
struct ProfileDataScope {
    std::optional<QString> profileId;
    std::uint64_t reload{0};
    bool operator==(const ProfileDataScope &) const = default;
};
extern template class fw::detail::ValueNode<ProfileDataScope>;
extern template class fw::detail::FnNode<ProfileDataScope, void>;
extern template class fw::detail::SingleProvider<fw::detail::FnNode<ProfileDataScope, void>>;
inline const auto profileDataScopeProvider = fw::Provider<ProfileDataScope>(
    [](fw::Ref &ref) { return ProfileDataScope{ref.watch(activeProfileIdProvider), ref.watch(profileDataReloadProvider)}; },
    {.name = "profileDataScopeProvider"});

// The first call in the build of a cell made from the active profile's stored data.
inline std::optional<QString> watchProfileScope(fw::Ref &ref)
{
    return ref.watch(profileDataScopeProvider).profileId;
}

// The stored profiles; with an account session only those linked to the account. Subscribes to
// nothing: writers of the profile list invalidate it.
QList<ViewerProfile> buildViewerProfiles(fw::Ref &ref);
extern template class fw::detail::ValueNode<QList<ViewerProfile>>;
extern template class fw::detail::FnNode<QList<ViewerProfile>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FnNode<QList<ViewerProfile>, void>>;
inline const auto viewerProfilesProvider = fw::Provider<QList<ViewerProfile>>(&buildViewerProfiles, {.name = "viewerProfilesProvider"});

} // namespace tavoro
