/*
 * Switches the active profile in storage and in its cell, and builds the profile list from
 * storage. Both switches set the storage scope before the state. The explicit instantiations at
 * the end answer the extern declarations in the header: a cell type declared extern there needs
 * its line here, or linking fails.
 */
#include "active_profile.h"

#include "core/storage/local_storage.h"

#include <QDebug>

namespace tavoro {

void ActiveProfileIdNotifier::activate(const QString &profileId, LocalStorage &storage)
{
    // Anything that reacts to the new state must already find storage on this profile.
    storage.setActiveProfileScope(profileId);
    setState(profileId);
    // A failed write is only logged, as the switch itself is already done.
    try {
        storage.setLastActiveProfileId(profileId);
        storage.recordProfileUsage(profileId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Profiles] recording the active profile failed:" << e.what();
    }
}

void ActiveProfileIdNotifier::deactivate(LocalStorage &storage)
{
    storage.setActiveProfileScope(std::nullopt);
    setState(std::nullopt);
}

QList<ViewerProfile> buildViewerProfiles(fw::Ref &ref)
{
    const auto &storage = ref.read(localStorageProvider);
    QList<ViewerProfile> profiles = storage->getViewerProfiles();
    // Profiles without a remoteId leave only this local list, not storage.
    if (storage->hasBackendSession())
        profiles.removeIf([](const ViewerProfile &p) { return !p.remoteId || p.remoteId->isEmpty(); });
    return profiles;
}

template class fw::detail::ValueNode<std::optional<QString>>;
template class fw::detail::NotifierNode<ActiveProfileIdNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<ActiveProfileIdNotifier, void>>;
template class fw::detail::ValueNode<std::uint64_t>;
template class fw::detail::NotifierNode<ProfileDataReloadNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<ProfileDataReloadNotifier, void>>;
template class fw::detail::ValueNode<ProfileDataScope>;
template class fw::detail::FnNode<ProfileDataScope, void>;
template class fw::detail::SingleProvider<fw::detail::FnNode<ProfileDataScope, void>>;
template class fw::detail::ValueNode<QList<ViewerProfile>>;
template class fw::detail::FnNode<QList<ViewerProfile>, void>;
template class fw::detail::SingleProvider<fw::detail::FnNode<QList<ViewerProfile>, void>>;

} // namespace tavoro
