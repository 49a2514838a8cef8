// BackendSyncService: the account sync behind TavoroRemoteSyncService. The only component that
// moves favourites, watch history, synced preferences, account profiles and playlist credentials
// between LocalStorage and the backend. It owns no timer: the poller pulls, local notifiers push
// after their changes, screens call the profile and credential operations.
//
// A profile is never uploaded piecemeal before this service pulled or merged its remote state:
// until then a push only marks the profile dirty, and the next dirty flush merges it and uploads
// it whole, so another device's favourites and history are never overwritten by this one's.
#pragma once

#include "core/models/viewer_profile.h"
#include "framework/clock.h"
#include "core/storage/local_storage.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "profile_sync_records.h"
#include "shared_task.h"
#include "tavoro_backend_client.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class BackendSyncService final : public TavoroRemoteSyncService, public std::enable_shared_from_this<BackendSyncService> {
public:
    BackendSyncService(std::shared_ptr<LocalStorage> storage, std::shared_ptr<TavoroBackendClient> client);

    bool hasSession() const;
    LocalStorage &storage() const { return *m_storage; }
    TavoroBackendClient &client() const { return *m_client; }
    // A push of this device is running or a preferences follow-up is due: a pull must wait.
    bool isBusy() const;

    // ---- favourites, history and preferences
    // Full pull without `since`, incremental with it.
    QCoro::Task<ProfileStateSyncResult> pullProfileState(ViewerProfile profile, std::optional<QDateTime> since = std::nullopt);
    QCoro::Task<> pushPreferencesForActiveProfile() override;
    QCoro::Task<> pushHistoryForActiveProfile(bool includePreferences = true) override;
    QCoro::Task<> pushFavoritesForActiveProfile() override;
    // Merges and uploads every dirty profile; the active profile's changes.
    QCoro::Task<ProfileStateChanges> flushDirtyProfiles();
    QCoro::Task<ProfileStateChanges> mergeProfileStateBeforePush(ViewerProfile profile);
    QCoro::Task<> pushProfileSnapshot(ViewerProfile profile);
    QCoro::Task<> clearProfileDataAndSync(ViewerProfile profile);
    // What uploads merged into a profile's local state from the account (another device's
    // changes taken in before an upload), not yet shown; taking them forgets them.
    ProfileStateChanges takeMergedChanges(const QString &profileId);

    // ---- account profiles and playlist credentials
    QCoro::Task<ProfileCredentialSyncResult> reconcileActiveProfileCredential(ViewerProfile profile);
    QCoro::Task<ProfileCredentialSyncResult> reconcileAllProfileCredentials(std::optional<QString> focusProfileId);
    QCoro::Task<std::optional<Credential>> loadRemoteCredentials(ViewerProfile profile);
    // Starts downloading the profile's playlist from the account ahead of its open (while the
    // picker's lift plays); the next loadRemoteCredentials of the profile within a few seconds
    // takes that download, its answer or its failure, instead of asking again.
    void prefetchRemoteCredentials(const ViewerProfile &profile);
    QCoro::Task<std::optional<Credential>> fetchRemoteCredential(ViewerProfile profile);
    QCoro::Task<> updateRemoteCredentialsForProfile(ViewerProfile profile, Credential credential);
    QCoro::Task<> removeRemoteCredentialsForProfile(ViewerProfile profile);
    QCoro::Task<ViewerProfile> saveProfileToAccount(ViewerProfile profile);
    QCoro::Task<QList<ViewerProfile>> hydrateRemoteProfiles();
    // The same from an already fetched list of the account's profiles.
    QList<ViewerProfile> applyRemoteProfiles(const QList<BackendProfile> &remote);
    QCoro::Task<> deleteRemoteProfile(ViewerProfile profile);

    static QString remoteAvatarToEmoji(const std::optional<QString> &remoteAvatar, const QString &fallback);
    static QString historySignature(QList<BackendHistoryEntry> entries);
    static QString preferencesSignature(QList<BackendPreference> preferences);
    static bool isLinked(const ViewerProfile &profile) { return profile.remoteId && !profile.remoteId->isEmpty(); }

private:
    using Step = std::function<QCoro::Task<QSet<QString>>(LocalStorage &scoped)>;
    QCoro::Task<ProfileStateChanges> applyTracked(LocalStorage &scoped, Step step, bool favorites, bool history, bool preferences);
    QCoro::Task<> drainPreferencesPushes();
    QCoro::Task<> pushPreferencesOnce();
    QCoro::Task<> pushHistoryOnce(bool includePreferences);
    QCoro::Task<> drainFavoritesPushes(ViewerProfile profile);
    QCoro::Task<> pushFavoritesOf(ViewerProfile profile);
    QCoro::Task<bool> saveRemoteCredential(QString profileId, Credential credential);
    QCoro::Task<Credential> downloadCredential(QString remoteId);
    // The prefetched download of that account profile when it is fresh, else a new one.
    QCoro::Task<Credential> prefetchedOrDownloadedCredential(QString remoteId);
    void markDirty(const QString &profileId);

    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<TavoroBackendClient> m_client;
    SharedTask<void> m_historyPush;
    SharedTask<void> m_preferencesPush;
    SharedTask<void> m_favoritesPush;
    struct CredentialPrefetch {
        QString remoteId;
        fw::Millis started{0};
        SharedTask<Credential> download;
    };
    std::optional<CredentialPrefetch> m_credentialPrefetch;
    bool m_preferencesPushAgain{false};
    bool m_favoritesPushAgain{false};
    QHash<QString, ProfileStateChanges> m_mergedChanges;
    qint64 m_pushGeneration{0};
    QHash<QString, QString> m_lastHistorySignature;
    QHash<QString, QString> m_lastPreferencesSignature;
    QSet<QString> m_pulledProfileIds;
};

} // namespace tavoro
