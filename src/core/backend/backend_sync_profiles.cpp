// Account profiles and playlist credentials of BackendSyncService: create, rename and delete the
// account profile behind a viewer profile, replace the local list with the account's, and keep
// each linked profile's provider credential equal to the account's.
#include "backend_sync_service.h"

#include "backend_errors.h"
#include "framework/clock.h"
#include "framework/scrubber.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"

#include <QDebug>

namespace tavoro {

namespace {

const QString kSignInFirst = QStringLiteral("Sign in to your TavoroTV account first");
// A prefetched playlist serves an open that comes this soon after it was asked for.
constexpr fw::Millis kCredentialPrefetchFresh{10'000};

// Backend ids become local ids (file names and key prefixes): only the form local ids have is
// taken over, anything else gets a new local id.
QString localIdFor(const std::optional<ViewerProfile> &match, const QString &remoteId)
{
    if (match)
        return match->id;
    return profileids::isViewerProfileId(remoteId) ? remoteId : ViewerProfile::newId();
}

} // namespace

// Falls back in three steps: the account's avatar, the given fallback, then a fixed default, so
// the result is never empty. A blank avatar counts as none, and a long one is cut to 8 UTF-16
// units: "abcdefghij" becomes "abcdefgh".
QString BackendSyncService::remoteAvatarToEmoji(const std::optional<QString> &remoteAvatar, const QString &fallback)
{
    const QString remote = remoteAvatar.value_or(QString()).trimmed();
    if (!remote.isEmpty())
        return remote.left(8);
    if (!fallback.isEmpty())
        return fallback;
    return QStringLiteral("a01");
}

// Does not retain the service itself; callers hold a shared_ptr to it across the await.
QCoro::Task<Credential> BackendSyncService::downloadCredential(QString remoteId)
{
    const BackendCredentials remote = co_await m_client->getProfileCredentials(remoteId);
    co_return remote.toCredential();
}

void BackendSyncService::prefetchRemoteCredentials(const ViewerProfile &profile)
{
    // isLinked() has to pass before remoteId is dereferenced, here and in the other methods.
    if (!hasSession() || !isLinked(profile) || !profile.remoteHasCredentials)
        return;
    auto download = [](std::shared_ptr<BackendSyncService> self, QString remoteId) -> QCoro::Task<Credential> {
        co_return co_await self->downloadCredential(remoteId);
    };
    // There is a single slot, so a new prefetch replaces the one before, whichever profile that
    // was for. The start time is monotonic, so a change of the system clock does not affect its
    // age.
    m_credentialPrefetch = CredentialPrefetch{*profile.remoteId, fw::Clock::instance().monotonic(),
                                              SharedTask<Credential>::start(download(shared_from_this(), *profile.remoteId))};
}

QCoro::Task<Credential> BackendSyncService::prefetchedOrDownloadedCredential(QString remoteId)
{
    // The slot is emptied before any await, so a prefetch serves at most one open, and one that is
    // too old or for another profile is discarded. Started at 2,000 ms, it is used up to 11,999
    // ms; from 12,000 ms on the credential is downloaded anew.
    std::optional<CredentialPrefetch> prefetch = std::exchange(m_credentialPrefetch, std::nullopt);
    if (prefetch && prefetch->remoteId == remoteId && fw::Clock::instance().monotonic() - prefetch->started < kCredentialPrefetchFresh)
        co_return co_await prefetch->download;
    co_return co_await downloadCredential(remoteId);
}

QCoro::Task<bool> BackendSyncService::saveRemoteCredential(QString profileId, Credential credential)
{
    const auto stored = m_storage->getCredential(profileId);
    // Must be worked out before the save, after which both fingerprints would be the same. Having
    // nothing stored counts as a change.
    const bool changed = !stored || playlistCredentialFingerprint(*stored) != playlistCredentialFingerprint(credential);
    co_await m_storage->saveCredential(credential, profileId);
    // The credential is saved in either case, but the cached playlist is marked invalid only on a
    // change, so an unchanged credential does not cost a reload. The mark comes after the save: if
    // saving throws, the cache keeps its status.
    if (changed) {
        PlaylistCatalogCache cache(*m_storage);
        PlaylistRefreshState(*m_storage, cache).setPlaylistCacheInvalidated(true, profileId);
    }
    co_return changed;
}

// A profile that is not linked or has no playlist on the account gives a default result and leaves
// local data alone. Unlike in reconcileAllProfileCredentials(), a failed download reaches the
// caller.
QCoro::Task<ProfileCredentialSyncResult> BackendSyncService::reconcileActiveProfileCredential(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile) || !profile.remoteHasCredentials)
        co_return ProfileCredentialSyncResult{};
    const Credential credential = co_await downloadCredential(*profile.remoteId);
    const bool changed = co_await saveRemoteCredential(profile.id, credential);
    co_return ProfileCredentialSyncResult{changed, false, credential};
}

QCoro::Task<ProfileCredentialSyncResult> BackendSyncService::reconcileAllProfileCredentials(std::optional<QString> focusProfileId)
{
    auto self = shared_from_this();
    ProfileCredentialSyncResult focus;
    if (!hasSession())
        co_return focus;
    // Goes through the profiles one after another. Unlinked ones are skipped, since their
    // playlists exist only on this device and have nothing on the account to match.
    for (const ViewerProfile &profile : m_storage->getViewerProfiles()) {
        if (!isLinked(profile))
            continue;
        const bool isFocus = focusProfileId && *focusProfileId == profile.id;
        try {
            const auto local = m_storage->getCredential(profile.id);
            // Decided by the stored flag; no profile list is fetched here. With a playlist on the
            // account the local credential is overwritten, without one a local playlist is
            // deleted, and with neither nothing happens.
            if (profile.remoteHasCredentials) {
                const Credential credential = co_await downloadCredential(*profile.remoteId);
                const bool changed = co_await saveRemoteCredential(profile.id, credential);
                // Filled in only after download and save have both succeeded, so a failure on the
                // focused profile leaves the default result.
                if (isFocus) {
                    focus.credential = credential;
                    focus.credentialChanged = changed;
                }
            } else if (local) {
                co_await m_storage->deletePlaylistForProfile(profile.id);
                if (isFocus)
                    focus.credentialRemoved = true;
            }
        } catch (const std::exception &e) {
            // One failing profile is logged and the loop goes on, so it does not keep the others
            // from being reconciled.
            qWarning().noquote() << QStringLiteral("[Sync] reconcile credentials failed for ") + profile.id + QStringLiteral(": ") +
                                        backendFailureText(e);
        }
    }
    co_return focus;
}

QCoro::Task<std::optional<Credential>> BackendSyncService::loadRemoteCredentials(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile))
        co_return std::nullopt;
    // The only reader of the prefetch. Here remoteHasCredentials is not checked, so the backend is
    // asked even when the local flag says there is no playlist.
    const Credential credential = co_await prefetchedOrDownloadedCredential(*profile.remoteId);
    // A first credential is saved directly: saveRemoteCredential() would take the empty slot for a
    // change and mark the playlist cache invalid.
    if (!m_storage->getCredential(profile.id))
        co_await m_storage->saveCredential(credential, profile.id);
    else
        co_await saveRemoteCredential(profile.id, credential);
    co_return credential;
}

// Only reads: nothing is stored on this device and a waiting prefetch is left untouched.
QCoro::Task<std::optional<Credential>> BackendSyncService::fetchRemoteCredential(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile) || !profile.remoteHasCredentials)
        co_return std::nullopt;
    co_return co_await downloadCredential(*profile.remoteId);
}

QCoro::Task<> BackendSyncService::updateRemoteCredentialsForProfile(ViewerProfile profile, Credential credential)
{
    auto self = shared_from_this();
    if (!hasSession())
        throw BackendApiException(kSignInFirst);
    if (!isLinked(profile))
        throw BackendApiException(QStringLiteral("Save this profile to your TavoroTV account before adding a playlist"));
    // The account goes first: if this call throws, nothing on the device has changed yet.
    const BackendProfile reply = co_await m_client->updateProfile(*profile.remoteId, {.credential = credential});
    // from here the account holds the new playlist: a failure on this device is told apart
    QString deviceFailure;
    try {
        m_storage->upsertViewerProfile(profile.copyWith({.remoteHasCredentials = reply.hasCredentials}));
        co_await m_storage->saveCredential(credential, profile.id);
    } catch (const std::exception &e) {
        deviceFailure = fw::scrubUrlsInText(QString::fromUtf8(e.what()));
        // An empty string means success below, so a failure without a message needs a placeholder
        // or it would go unnoticed.
        if (deviceFailure.isEmpty())
            deviceFailure = QStringLiteral("unknown error");
    }
    if (!deviceFailure.isEmpty())
        throw PlaylistKeptOnAccountOnly(fw::scrubSecretValues(deviceFailure, {credential.password, credential.username}));
}

QCoro::Task<> BackendSyncService::removeRemoteCredentialsForProfile(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession())
        throw BackendApiException(kSignInFirst);
    if (!isLinked(profile))
        throw BackendApiException(QStringLiteral("Save this profile to your TavoroTV account before removing its playlist"));
    const auto reply = co_await m_client->clearProfileCredentials(*profile.remoteId);
    // The reply may be absent; name and emoji then keep their local values, while the playlist
    // flag is cleared regardless. The local credential is deleted last, once the account has given
    // its playlist up.
    const QString name = reply ? reply->name.trimmed() : QString();
    m_storage->upsertViewerProfile(profile.copyWith({.name = name.isEmpty() ? profile.name : name,
                                                     .emoji = remoteAvatarToEmoji(reply ? reply->avatar : std::nullopt, profile.emoji),
                                                     .remoteHasCredentials = false}));
    co_await m_storage->deleteCredential(profile.id);
}

QCoro::Task<ViewerProfile> BackendSyncService::saveProfileToAccount(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession())
        throw BackendApiException(kSignInFirst);
    BackendProfile reply;
    const bool linked = isLinked(profile);
    // A linked profile is updated in place; an unlinked one is created on the account and gets its
    // link from the reply.
    if (linked)
        reply = co_await m_client->updateProfile(*profile.remoteId, {.name = profile.name, .avatar = profile.emoji, .accentColor = profile.accentColor});
    else
        reply = co_await m_client->createProfile(profile.accentColor, profile.emoji, profile.name);
    const QString name = reply.name.trimmed();
    ViewerProfile::Changes changes{.name = name.isEmpty() ? profile.name : name,
                                   .emoji = remoteAvatarToEmoji(reply.avatar, profile.emoji),
                                   .remoteHasCredentials = reply.hasCredentials};
    // Storing the new remote id is what makes the next save an update; without it that save would
    // create a second account profile. The local id stays the same.
    if (!linked)
        changes.remoteId = std::optional<QString>(reply.id);
    const ViewerProfile saved = profile.copyWith(changes);
    m_storage->upsertViewerProfile(saved);
    co_return saved;
}

// The account's list replaces the local one, in the account's order. Local profiles with no
// counterpart drop out, and an empty account list leaves an empty local list.
QList<ViewerProfile> BackendSyncService::applyRemoteProfiles(const QList<BackendProfile> &remote)
{
    const QList<ViewerProfile> stored = m_storage->getViewerProfiles();
    QList<ViewerProfile> next;
    for (const BackendProfile &account : remote) {
        std::optional<ViewerProfile> match;
        for (const ViewerProfile &p : stored) {
            // A profile matches through its link or through a local id equal to the account's id,
            // which is the case when localIdFor() took that id over. The first match in stored
            // order wins.
            if ((p.remoteId && *p.remoteId == account.id) || p.id == account.id) {
                match = p;
                break;
            }
        }
        // Starts from a blank profile: only the id, and as fallbacks the accent color and emoji,
        // are taken from the match.
        ViewerProfile p;
        p.id = localIdFor(match, account.id);
        const QString name = account.name.trimmed();
        p.name = name.isEmpty() ? QStringLiteral("Profile") : name;
        p.accentColor = account.accentColor ? *account.accentColor
                                            : (match ? match->accentColor : ViewerProfile::kFirstProfileAccentColor);
        p.emoji = remoteAvatarToEmoji(account.avatar, match ? match->emoji : QString());
        p.remoteId = account.id;
        p.remoteHasCredentials = account.hasCredentials;
        next.append(p);
    }
    m_storage->saveViewerProfiles(next);
    // The remembered profile may be among those dropped; forgetting it avoids pointing at a
    // profile no longer in the list.
    if (const auto last = m_storage->getLastActiveProfileId()) {
        const bool kept = std::any_of(next.cbegin(), next.cend(), [&](const ViewerProfile &p) { return p.id == *last; });
        if (!kept)
            m_storage->setLastActiveProfileId(std::nullopt);
    }
    return next;
}

QCoro::Task<QList<ViewerProfile>> BackendSyncService::hydrateRemoteProfiles()
{
    auto self = shared_from_this();
    // Signed out, the local list is returned as it is. Signed in, a failed request throws before
    // anything is replaced.
    if (!hasSession())
        co_return m_storage->getViewerProfiles();
    const QList<BackendProfile> remote = co_await m_client->listProfiles();
    co_return applyRemoteProfiles(remote);
}

QCoro::Task<> BackendSyncService::deleteRemoteProfile(ViewerProfile profile)
{
    auto self = shared_from_this();
    // Affects the account only; the local profile is left to the caller. Without a session or link
    // this quietly does nothing, where saving would throw.
    if (hasSession() && isLinked(profile))
        co_await m_client->deleteProfile(*profile.remoteId);
}

} // namespace tavoro
