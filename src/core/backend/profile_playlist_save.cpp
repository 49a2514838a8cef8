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

QCoro::Task<PlaylistSaveResult> checkAndSave(fw::ProviderContainer &cells, const PlaylistSaveRequest &request)
{
    if (!request.next)
        throw PlaylistSaveRefused(PlaylistSaveRefused::Reason::invalidAddress);
    const auto storage = cells.read(localStorageProvider);
    const std::optional<ViewerProfile> profile = request.profile ? request.profile : storage->getActiveViewerProfile();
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

QCoro::Task<> restoreEdited(fw::ProviderContainer &cells, const PlaylistSaveRequest &request)
{
    const auto storage = cells.read(localStorageProvider);
    const std::optional<ViewerProfile> owner = request.profile ? request.profile : storage->getActiveViewerProfile();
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
    std::exception_ptr failure;
    try {
        co_return co_await checkAndSave(cells, request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (request.edited)
        co_await restoreEdited(cells, request);
    std::rethrow_exception(failure);
}

} // namespace tavoro
