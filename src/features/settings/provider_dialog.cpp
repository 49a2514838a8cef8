#include "provider_dialog.h"

#include "core/api/xtream_providers.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "shared/dialog_service.h"

#include <QPointer>
#include <QQmlEngine>


namespace tavoro {

std::optional<Credential> providerDialogCredential(fw::ProviderContainer &cells, const std::optional<ViewerProfile> &profile)
{
    if (!profile)
        return cells.read(credentialProvider);
    if (!profile->remoteHasCredentials)
        return std::nullopt;
    if (auto stored = cells.read(localStorageProvider)->getCredential(profile->id))
        return stored;
    if (cells.read(activeProfileIdProvider) == profile->id)
        return cells.read(credentialProvider);
    return std::nullopt;
}

QCoro::Task<> showEditProviderDialog(fw::ProviderContainer &cells, std::optional<ViewerProfile> profile)
{
    // one playlist dialog at a time: a second open replaces the first, as it always has
    static QPointer<ProviderDialogViewModel> current;
    if (current)
        current->dismiss();
    if (!profile)
        profile = cells.read(localStorageProvider)->getActiveViewerProfile();
    auto *dialog = new ProviderDialogViewModel(cells, providerDialogCredential(cells, profile), profile);
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    QPointer<ProviderDialogViewModel> watched = dialog;
    current = dialog;
    co_await DialogService::instance()->open(QStringLiteral("Settings/ProviderDialogPopup.qml"),
                                             {{QStringLiteral("vm"), QVariant::fromValue(dialog)}});
    // cancelled (Escape, the veil, no host) or closed by the form: either way the form is over;
    // deleted later as the dialog may still be going away with it bound
    if (watched) {
        watched->dismiss();
        watched->deleteLater();
    }
}

} // namespace tavoro
