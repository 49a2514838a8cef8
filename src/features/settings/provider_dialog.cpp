#include "provider_dialog.h"

#include "core/api/xtream_providers.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "framework/signal_wait.h"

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
    if (!profile)
        profile = cells.read(localStorageProvider)->getActiveViewerProfile();
    auto *dialog = new ProviderDialogViewModel(cells, providerDialogCredential(cells, profile), profile);
    QPointer<ProviderDialogViewModel> watched = dialog;
    ProviderDialogHost::instance()->present(dialog);
    if (watched && watched->shown())
        co_await fw::signalOrGone(watched.data(), &ProviderDialogViewModel::closed);
    // deleted only now: the wait above resumes from the event loop and needs its sender
    if (watched)
        watched->deleteLater();
}

ProviderDialogHost *ProviderDialogHost::instance()
{
    static ProviderDialogHost *host = new ProviderDialogHost();
    return host;
}

ProviderDialogHost *ProviderDialogHost::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ProviderDialogHost::present(ProviderDialogViewModel *dialog)
{
    if (m_dialog)
        m_dialog->dismiss();
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(this);
    m_dialog = dialog;
    connect(dialog, &ProviderDialogViewModel::closed, this, [this, dialog] {
        if (m_dialog == dialog) {
            m_dialog = nullptr;
            Q_EMIT dialogChanged();
        }
    });
    Q_EMIT dialogChanged();
}

} // namespace tavoro
