// The profile screens' logic on cells of their own: the storage and the fake backend of the
// backend tests, a signed-in account, the application's moves and toasts recorded.
#pragma once

#include "backend_test_support.h"

#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "features/profiles/profile_app_hooks.h"
#include "shared/toast_service.h"

#include <QElapsedTimer>

#include <QSignalSpy>

namespace tavoro::testing {

class ProfilesTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        gate = std::make_shared<ProfileSessionNotifier>();
        cells = makeCells({profileSessionGateProvider.overrideWithValue(gate)});
        auto hooks = cells->read(profileAppHooksProvider);
        hooks->go = [this](const QString &location) { wentTo.append(location); };
        hooks->push = [this](const QString &location) { pushed.append(location); };
        hooks->startPlaylistRefresh = [this](fw::ProviderContainer &, std::chrono::milliseconds delay) {
            refreshStarts.append(delay.count());
        };
        ToastService::instance()->clear();
        snacks = std::make_unique<QSignalSpy>(ToastService::instance(), &ToastService::requested);
    }
    void TearDown() override
    {
        // background steps of the last activation (the sync after an open) finish before the
        // cells and the storage go: the backend has been quiet for a while, however slow the
        // machine, so no answer comes to a later test's event loop
        QElapsedTimer quiet;
        quiet.start();
        waitUntil([&] {
            if (backend.inFlight() > 0)
                quiet.restart();
            return quiet.elapsed() >= 200;
        }, std::chrono::seconds(10));
        snacks.reset();
        ToastService::instance()->clear();
        cells.reset();
        BackendTest::TearDown();
    }

    // Signs in and takes the account's profiles as the device's list.
    QList<ViewerProfile> signInWithProfiles()
    {
        signIn();
        cells->read(backendSessionProvider.notifier()).reloadFromStorage();
        auto list = run(accountSyncService(*cells)->hydrateRemoteProfiles());
        cells->invalidate(viewerProfilesProvider);
        return list;
    }
    ViewerProfile profileNamed(const QString &name) const
    {
        for (const ViewerProfile &p : storage->getViewerProfiles())
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no profile " << name.toStdString();
        return {};
    }
    std::optional<QString> activeId() { return cells->read(activeProfileIdProvider); }
    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(0).toString(); }

    static FakeBackendPlaylist playlistAt(const QString &url, const QString &user = QStringLiteral("anna"))
    {
        FakeBackendPlaylist p;
        p.xtreamUrl = url;
        p.xtreamUsername = user;
        p.xtreamPassword = QStringLiteral("secret-pass");
        return p;
    }

    std::shared_ptr<ProfileSessionNotifier> gate;
    std::unique_ptr<fw::ProviderContainer> cells;
    QStringList wentTo;
    QStringList pushed;
    QList<qint64> refreshStarts;
    std::unique_ptr<QSignalSpy> snacks;
};

} // namespace tavoro::testing
