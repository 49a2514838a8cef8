#include "profile_playlist_save.h"

#include "backend_profile_sync_poller.h"
#include "backend_session_notifier.h"

#include "core/api/xtream_panel_check.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/storage/local_storage_provider.h"
#include "framework/scrubber.h"

#include <QDebug>

namespace tavoro {

namespace {

// The profile the save is for, fixed before its first wait: the active one may be another by its end.
std::optional<ViewerProfile> ownerOf(fw::ProviderContainer &cells, const PlaylistSaveRequest &request)
{
    return request.profile ? request.profile : cells.read(localStorageProvider)->getActiveViewerProfile();
}

QCoro::Task<PlaylistSaveResult> checkAndSave(fw::ProviderContainer &cells, const PlaylistSaveRequest &request,
                                             std::optional<ViewerProfile> profile)
{
    if (!request.next)
        throw PlaylistSaveRefused(PlaylistSaveRefused::Reason::invalidAddress);
    if (!profile)
        throw PlaylistSaveRefused(PlaylistSaveRefused::Reason::noProfile);
    ActiveProfileSession session(cells);
    const bool wasActive = session.isActive(profile->id);
    const Credential stored = (co_await checkPlaylistCredential(*request.next, request.fallbackLink)).credential;
    if (!cells.read(backendSessionProvider))
        throw PlaylistSaveRefused(PlaylistSaveRefused::Reason::signedOut);
    if (!profile->remoteId || profile->remoteId->isEmpty())
        throw PlaylistSaveRefused(PlaylistSaveRefused::Reason::noProfile);
    co_await accountSyncService(cells)->updateRemoteCredentialsForProfile(*profile, stored);
    // installed only while the profile is still the active one: a switch during the check
    // leaves the next profile's playlist alone
    const bool installed = wasActive && session.replaceCredential(profile->id, stored);
    co_return PlaylistSaveResult{*profile, stored, installed};
}

QCoro::Task<> restoreEdited(fw::ProviderContainer &cells, const PlaylistSaveRequest &request,
                            std::optional<ViewerProfile> owner)
{
    const auto storage = cells.read(localStorageProvider);
    // Signed out (or the profile deleted) during the check: its playlist went with it, and
    // putting it back would hand it to whoever uses this device next.
    if (owner && !storage->getViewerProfile(owner->id))
        co_return;
    const std::optional<QString> ownerId = owner ? std::optional<QString>(owner->id) : std::nullopt;
    try {
        co_await storage->saveCredential(*request.edited, ownerId);
        ActiveProfileSession session(cells);
        session.replaceCredential(ownerId ? ownerId : session.activeProfileId(), *request.edited);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("[Settings] could not put the previous playlist back: ") +
                                    fw::scrubUrlsInText(QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<PlaylistSaveResult> saveProfilePlaylist(fw::ProviderContainer &cells, PlaylistSaveRequest request)
{
    const std::optional<ViewerProfile> owner = ownerOf(cells, request);
    std::exception_ptr failure;
    try {
        co_return co_await checkAndSave(cells, request, owner);
    } catch (...) {
        failure = std::current_exception();
    }
    if (request.edited)
        co_await restoreEdited(cells, request, owner);
    std::rethrow_exception(failure);
}

} // namespace tavoro
