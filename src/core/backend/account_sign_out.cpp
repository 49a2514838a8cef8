#include "account_sign_out.h"

#include "backend_session_notifier.h"

#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"

namespace tavoro {

QCoro::Task<> signOutOfAccount(fw::ProviderContainer &cells)
{
    ActiveProfileSession(cells).end();
    co_await cells.read(backendSessionProvider.notifier()).logout();
    co_await cells.read(localStorageProvider)->deleteAllCredentials();
    // nothing may have installed a playlist while the account data went
    ActiveProfileSession(cells).end();
    cells.invalidate(viewerProfilesProvider);
}

} // namespace tavoro
