// A fake backend, a LocalStorage over a temporary folder and a state container on both, with a
// chosen running version; error reports are collected by the storage fixture.
#pragma once

#include "core/backend/backend_configuration.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/storage/local_storage_provider.h"
#include "core/updates/desktop_update_installer.h"
#include "fake_tavoro_backend.h"
#include "framework/cells.h"
#include "framework/http_error.h"
#include "local_storage_fixture.h"

#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <memory>

namespace tavoro::testing {

// Owns everything a test needs for one app start: backend and storage last for the whole test,
// while the container can be replaced to start again.
class UpdatesTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage = std::make_shared<LocalStorage>();
    }
    void TearDown() override
    {
        // The container's overrides share the storage, so it goes first; the storage is then
        // released before the base fixture tears down.
        container.reset();
        storage.reset();
        LocalStorageFixture::TearDown();
    }

    // The reference is valid until the next call or TearDown, since the fixture keeps a single
    // container.
    fw::ProviderContainer &makeContainer(const QString &runningVersion, std::vector<fw::Override> extra = {})
    {
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(storage),
            tavoroBackendBaseUrlProvider.overrideWithValue(backend.baseUrl()),
            appVersionInfoProvider.overrideWithValue(AppVersionInfo{runningVersion, QStringLiteral("57")}),
        };
        // Extra overrides follow the three defaults in the list.
        for (auto &o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        return *container;
    }

    fakes::FakeTavoroBackend backend;
    std::shared_ptr<LocalStorage> storage;
    std::unique_ptr<fw::ProviderContainer> container;
};

// An installer that reports progress 50 of 200, then an unknown total, and fails or holds as told.
class ScriptedInstaller : public DesktopUpdateInstaller {
public:
    // Each call is recorded and reports progress before it holds, fails or returns, so a listener
    // sees the same first steps in every case.
    QCoro::Task<QString> download(QString version, fw::CancelToken cancel, Progress progress) override
    {
        downloads.append(version);
        progress(50, 200);
        progress(100, 0);
        if (hold) {
            // Waits at most 200 times 10 ms, about two seconds, and stops early once cancelled;
            // either way it ends with a cancel error.
            for (int i = 0; i < 200 && !cancel.isCancelled(); ++i)
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            throw fw::HttpError(fw::HttpFailureKind::cancel, fw::HttpRequest{});
        }
        if (downloadFailure)
            throw DesktopUpdateException(*downloadFailure);
        co_return QStringLiteral("/tmp/archive.tar.gz");
    }
    QCoro::Task<> install(QString archivePath) override
    {
        // Recorded before the failure check, so a refused install is listed as well.
        installed.append(archivePath);
        if (installFailure)
            throw DesktopUpdateException(*installFailure);
        co_return;
    }
    QStringList downloads;
    QStringList installed;
    std::optional<QString> downloadFailure;
    std::optional<QString> installFailure;
    bool hold{false};
};

} // namespace tavoro::testing
