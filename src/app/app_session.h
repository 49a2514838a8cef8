// What one run of the app holds from start-up to exit: the opened storage, the profile gate,
// the state container with the start-up overrides, and the root state.
#pragma once

#include "app_bootstrap.h"
#include "app_entry.h"
#include "framework/cells.h"
#include "framework/secret_store.h"

#include <memory>

namespace tavoro {

class LocalStorage;
class ProfileSessionNotifier;

class TAVORO_APP_EXPORT AppSession {
public:
    // secrets: the lasting secret store start-up installed for this run, if any.
    AppSession(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate,
               std::unique_ptr<fw::InstalledSecretStore> secrets = nullptr);
    ~AppSession();

    LocalStorage &storage() const { return *m_storage; }
    ProfileSessionNotifier &gate() const { return *m_gate; }
    fw::ProviderContainer &container() { return *m_container; }
    AppBootstrap &bootstrap() { return *m_bootstrap; }

private:
    // first: it goes after the storage that reads and writes through it
    std::unique_ptr<fw::InstalledSecretStore> m_secrets;
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<ProfileSessionNotifier> m_gate;
    std::unique_ptr<fw::ProviderContainer> m_container;
    std::vector<fw::Subscription> m_bindings;
    std::unique_ptr<AppBootstrap> m_bootstrap;
};

} // namespace tavoro
