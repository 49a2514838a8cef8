/*
 * Moves the app between profile sessions by changing cells reached through m_cells, and gives work
 * tied to a session a token that tells when it is over. Opening a different profile or ending the
 * session cancels that token as the last step; opening the same profile again only reloads its
 * data and leaves the token alone. Removing a playlist drops its credential if it is the active
 * one and invalidates the cells built from playlist data.
 */
#include "active_profile_session.h"

#include "framework/caught.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/playlist_refresh_invalidation.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/storage/local_storage_provider.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace tavoro {

namespace {

// The token of the profile session under way; a session's end cancels it once the next
// session's state is whole, since the waits it ends resume at once.
class ProfileSessionEnds {
public:
    fw::CancelToken current() const { return m_token; }
    // The fresh token is in place before the old one is cancelled, so code that resumes during
    // cancel() and asks for current() gets the new session's token, not the cancelled one.
    void end() { std::exchange(m_token, fw::CancelToken()).cancel(); }

private:
    fw::CancelToken m_token;
};
const auto profileSessionEndsProvider = fw::Provider<std::shared_ptr<ProfileSessionEnds>>(
    [](fw::Ref &) { return std::make_shared<ProfileSessionEnds>(); }, {.name = "profileSessionEndsProvider"});

} // namespace

std::optional<QString> ActiveProfileSession::activeProfileId() const
{
    return m_cells.read(activeProfileIdProvider);
}

void ActiveProfileSession::activate(const QString &profileId)
{
    // Has to be asked before activate(), which makes the answer true for this id in any case.
    const bool again = isActive(profileId);
    m_cells.read(activeProfileIdProvider.notifier()).activate(profileId, *m_cells.read(localStorageProvider));
    // opening the open profile again still reads its data afresh
    if (again)
        reloadProfileData();
    else
        m_cells.read(profileSessionEndsProvider)->end();
}

void ActiveProfileSession::end()
{
    try {
        if (const auto gate = m_cells.read(profileSessionGateProvider))
            gate->resetSession();
    } catch (const std::logic_error &) {
        // tools and tests run without a profile gate
        fw::logCaught("tavoro.profiles", "resetting the profile session gate");
    }
    m_cells.read(activeProfileIdProvider.notifier()).deactivate(*m_cells.read(localStorageProvider));
    m_cells.read(credentialProvider.notifier()).set(std::nullopt);
    // Cancelled only after the profile and credential are cleared, so waits that resume here no
    // longer see the old session's values.
    m_cells.read(profileSessionEndsProvider)->end();
}

fw::CancelToken ActiveProfileSession::sessionEnds() const
{
    return m_cells.read(profileSessionEndsProvider)->current();
}

bool ActiveProfileSession::replaceCredential(const std::optional<QString> &profileId, std::optional<Credential> credential)
{
    // Guards against a late result for a profile that has since been left; the return value tells
    // the caller whether the credential was replaced.
    if (activeProfileId() != profileId)
        return false;
    m_cells.read(credentialProvider.notifier()).set(std::move(credential));
    return true;
}

void ActiveProfileSession::playlistRemoved(const QString &profileId)
{
    // Does nothing when another profile is active, but the invalidations below run either way.
    replaceCredential(profileId, std::nullopt);
    invalidateXtreamPlaylistViewProviders(m_cells);
    m_cells.invalidate(viewerProfilesProvider);
    m_cells.invalidate(playlistRefreshFrequencyProvider);
    m_cells.invalidate(playlistLastSuccessfulRefreshProvider);
    m_cells.invalidate(playlistBackgroundRefreshProvider);
}

void ActiveProfileSession::reloadProfileData()
{
    m_cells.read(profileDataReloadProvider.notifier()).reload();
}

} // namespace tavoro
