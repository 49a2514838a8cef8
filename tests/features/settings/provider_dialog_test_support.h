// The provider dialog on cells of its own: the storage and fake backend of the backend tests, a
// fake panel, refreshes recorded instead of run, and the window's snack bars recorded. No log
// line or failure text may carry the panel's password. Without a window a stand-in dialog host
// records each open and ends it when its view model closes, as the window's popup does.
#pragma once

#include "backend_test_support.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/profiles/active_profile.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "features/settings/provider_dialog.h"
#include "shared/dialog_service.h"
#include "shared/toast_service.h"

#include <qcoro/qcorotimer.h>

#include <stdexcept>

namespace tavoro::testing {

class ProviderDialogTest : public BackendTest {
protected:
    struct Snack {
        QString text;
        int durationMs;
    };

    void SetUp() override
    {
        BackendTest::SetUp();
        extraSecrets << panel.password();
        PlaylistRefreshRunner runner = [this](fw::ProviderContainer &, PlaylistRefreshRunArgs args)
            -> QCoro::Task<PlaylistRefreshOutcome> {
            refreshedProfiles << args.profileId;
            if (holdRefresh && args.onProgress)
                args.onProgress(0.4, QStringLiteral("Loading movies..."));
            while (holdRefresh)
                co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            if (failRefresh)
                throw std::runtime_error("panel went away");
            co_return PlaylistRefreshOutcome{};
        };
        PlaylistRefreshWaits waits;
        waits.initialCatalog = [](fw::ProviderContainer &, std::function<bool()>) -> QCoro::Task<> { co_return; };
        waits.homeRails = waits.initialCatalog;
        cells = makeCells({playlistRefreshRunnerProvider.overrideWithValue(runner),
                           playlistRefreshWaitsProvider.overrideWithValue(waits)});
        ToastService::instance()->clear();
        toastsSeen = QObject::connect(ToastService::instance(), &ToastService::requested,
                                      [this](const QString &text, const QString &, const QString &, int ms) { snacks.push_back({text, ms}); });
        dialogHost = std::make_unique<QObject>();
        QObject::connect(DialogService::instance(), &DialogService::openRequested, dialogHost.get(),
                         [this](int id, const QUrl &url, const QVariantMap &arguments) { recordOpen(id, url, arguments); });
        if (!windowHosted())
            DialogService::instance()->attachHost(dialogHost.get());
    }
    // Whether a window's DialogHost shows the dialogs instead of the stand-in.
    virtual bool windowHosted() const { return false; }
    void recordOpen(int id, const QUrl &url, const QVariantMap &arguments)
    {
        openedUrls << url;
        auto *dialog = qobject_cast<ProviderDialogViewModel *>(arguments.value(QStringLiteral("vm")).value<QObject *>());
        lastDialog = dialog;
        if (dialog && !windowHosted())
            QObject::connect(dialog, &ProviderDialogViewModel::closed, dialogHost.get(),
                             [id] { DialogService::instance()->finish(id, {}); });
    }
    void TearDown() override
    {
        holdRefresh = false;
        if (lastDialog)
            lastDialog->dismiss();
        // background steps of the last submit finish before the cells go
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        cells.reset();
        dialogHost.reset();
        QObject::disconnect(toastsSeen);
        ToastService::instance()->clear();
        BackendTest::TearDown();
    }

    Credential panelCredential() const { return credentialOf(panel); }
    FakeBackendPlaylist panelPlaylist() const
    {
        FakeBackendPlaylist p;
        p.xtreamUrl = panel.baseUrl();
        p.xtreamUsername = panel.username();
        p.xtreamPassword = panel.password();
        return p;
    }
    // Signs in with the account's profiles "Anna" (whose playlist is the fake panel's) and "Kids"
    // (none), and makes Anna active with her playlist.
    void signInAsAnna(bool annaHasPlaylist = true)
    {
        backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                           annaHasPlaylist ? panelPlaylist() : FakeBackendPlaylist{});
        backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Kids"));
        signIn();
        cells->read(backendSessionProvider.notifier()).reloadFromStorage();
        run(accountSyncService(*cells)->hydrateRemoteProfiles());
        cells->invalidate(viewerProfilesProvider);
        const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
        cells->read(activeProfileIdProvider.notifier()).activate(anna.id, *storage);
        if (annaHasPlaylist) {
            run(storage->saveCredential(panelCredential(), anna.id));
            cells->read(credentialProvider.notifier()).set(panelCredential());
        }
    }
    ViewerProfile profileNamed(const QString &name) const
    {
        for (const ViewerProfile &p : storage->getViewerProfiles())
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no profile " << name.toStdString();
        return {};
    }

    // Opens the dialog as the profile flows do; the dialog is the host's until it closes.
    ProviderDialogViewModel *open(std::optional<ViewerProfile> profile)
    {
        lastDialog = nullptr;
        opened = start(showEditProviderDialog(*cells, std::move(profile)));
        return lastDialog;
    }
    // Types the fake panel's address and user name, and the password given (the panel's own by default).
    void typePanelCredentials(ProviderDialogViewModel *dialog, std::optional<QString> password = std::nullopt)
    {
        dialog->setServerText(panel.baseUrl());
        dialog->setUsernameText(panel.username());
        dialog->setPasswordText(password.value_or(panel.password()));
    }
    // Submits and waits until the dialog closed or went back to editing.
    void submitAndSettle(ProviderDialogViewModel *dialog)
    {
        QPointer<ProviderDialogViewModel> watched = dialog;
        watched->submit();
        ASSERT_TRUE(waitUntil([&] { return !watched || !watched->shown() || !watched->busy(); }, std::chrono::seconds(30)));
    }
    QString lastSnack() const { return snacks.empty() ? QString() : snacks.back().text; }

    fakes::FakeXtreamPanel panel;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::shared_ptr<Started> opened;
    QStringList refreshedProfiles;
    // a refresh runs until this is cleared
    bool holdRefresh{false};
    bool failRefresh{false};
    std::vector<Snack> snacks;
    QMetaObject::Connection toastsSeen;
    // the stand-in host (or, in a window, the observer of opens)
    std::unique_ptr<QObject> dialogHost;
    QList<QUrl> openedUrls;
    QPointer<ProviderDialogViewModel> lastDialog;
};

} // namespace tavoro::testing
