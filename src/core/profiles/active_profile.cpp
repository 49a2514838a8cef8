#include "active_profile.h"

#include <QDebug>

namespace tavoro {

void ActiveProfileIdNotifier::activate(const QString &profileId, LocalStorage &storage)
{
    storage.setActiveProfileScope(profileId);
    setState(profileId);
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
    if (storage->hasBackendSession())
        profiles.removeIf([](const ViewerProfile &p) { return !p.remoteId || p.remoteId->isEmpty(); });
    return profiles;
}

} // namespace tavoro
