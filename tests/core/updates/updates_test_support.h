// A fake backend, a LocalStorage over a temporary folder and a state container on both, with a
// chosen running version; error reports are collected by the storage fixture.
#pragma once

#include "core/backend/backend_configuration.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/storage/local_storage_provider.h"
#include "fake_tavoro_backend.h"
#include "framework/cells.h"
#include "local_storage_fixture.h"

#include <memory>

namespace tavoro::testing {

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
        container.reset();
        storage.reset();
        LocalStorageFixture::TearDown();
    }

    fw::ProviderContainer &makeContainer(const QString &runningVersion, std::vector<fw::Override> extra = {})
    {
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(storage),
            tavoroBackendBaseUrlProvider.overrideWithValue(backend.baseUrl()),
            appVersionInfoProvider.overrideWithValue(AppVersionInfo{runningVersion, QStringLiteral("57")}),
        };
        for (auto &o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        return *container;
    }

    fakes::FakeTavoroBackend backend;
    std::shared_ptr<LocalStorage> storage;
    std::unique_ptr<fw::ProviderContainer> container;
};

} // namespace tavoro::testing
