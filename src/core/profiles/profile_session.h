// Whether a profile was opened in this run (the session gate the router waits on) and the
// start-up profile: a profile the picker opens by itself, once per run.
#pragma once

#include "core/storage/local_storage.h"
#include "profile_session_gate.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

// Start-up gives this cell its value; reading it without one is a programming error.
inline const auto profileSessionGateProvider = fw::Provider<std::shared_ptr<ProfileSessionNotifier>>(
    [](fw::Ref &) -> std::shared_ptr<ProfileSessionNotifier> {
        throw std::logic_error("profileSessionGateProvider must be given its value at start-up");
    },
    {.name = "profileSessionGateProvider"});

// The start-up profile belongs to the account that chose it: under another account (or one
// signed in after it was chosen without an account) there is none, and the picker shows.
std::optional<QString> getStartupProfileId(const LocalStorage &storage);
void setStartupProfileId(LocalStorage &storage, const std::optional<QString> &profileId);

class StartupProfileNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return getStartupProfileId(*ref().read(localStorageProvider)); }
    void setProfileId(const std::optional<QString> &profileId);
};
inline const auto startupProfileIdProvider = fw::NotifierProvider<StartupProfileNotifier>({.name = "startupProfileIdProvider"});

// Pending once per container, so the picker opens the start-up profile by itself only once.
class StartupProfileLatch {
public:
    bool consume()
    {
        const bool was = m_pending;
        m_pending = false;
        return was;
    }

private:
    bool m_pending{true};
};
inline const auto startupProfileLatchProvider = fw::Provider<std::shared_ptr<StartupProfileLatch>>(
    [](fw::Ref &) { return std::make_shared<StartupProfileLatch>(); }, {.name = "startupProfileLatchProvider"});

} // namespace tavoro
