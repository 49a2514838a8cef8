// LocalStorage: the one gateway to the key-value store. Opens the eight boxes at start-up,
// scopes per-profile data by the active viewer profile (or one named for a task), and keeps
// provider passwords, account tokens and the TMDB key in the secure store, never in box files.
// Callers reach stored data only through it: preferences by key, a profile's entries of a
// shared box, or the entries of a cache box. Each concern is in its own local_storage_*.cpp.
#pragma once

#include "async_mutex.h"
#include "box_entries.h"
#include "box_value.h"
#include "core/models/backend_session.h"
#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "profile_entries.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tavoro {

namespace storagebox {
inline const QString credentials = QStringLiteral("credentials");
inline const QString favorites = QStringLiteral("favorites");
inline const QString watchHistory = QStringLiteral("watch_history");
inline const QString offlineDownloads = QStringLiteral("offline_downloads");
inline const QString tmdbEnrichmentCache = QStringLiteral("tmdb_enrichment_cache");
inline const QString playlistCatalogCache = QStringLiteral("playlist_catalog_cache");
inline const QString paletteColorCache = QStringLiteral("palette_color_cache");
inline const QString appPreferences = QStringLiteral("app_preferences");
QStringList all();
} // namespace storagebox

// Another instance of the app holds the store open; the second one must stop.
class AppAlreadyRunningError : public std::runtime_error {
public:
    AppAlreadyRunningError()
        : std::runtime_error("TavoroTV is already running. Close the other window before starting it again.")
    {
    }
};

// A secret could not be kept in the secure store, so the value was not saved.
class SecretStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalStorage {
public:
    static constexpr const char *kStoreFolderName = "boxes";

    LocalStorage();
    LocalStorage(const LocalStorage &) = delete;
    LocalStorage &operator=(const LocalStorage &) = delete;

    // ---- start-up: the boxes are one set per process, since each file is locked by it
    // Once per process before any box is used; the platform's application data folder.
    static QCoro::Task<> init();
    // Same, with the given application data folder.
    static QCoro::Task<> init(QString appDataFolder);
    static bool isInitialized();
    // Closes every box (end of the process, or between tests); init may run again.
    static void shutdown();
    static std::optional<QString> appDataDirectory();
    static QString storeDirectory();

    // ---- profile scope
    void setActiveProfileScope(const std::optional<QString> &profileId);
    std::optional<QString> activeProfileId() const;
    // The profile every per-profile operation of this instance uses: the active one, or the one
    // named for withProfileScope.
    std::optional<QString> scopedProfileId() const;
    // Runs action(scoped) where every operation of `scoped` uses profileId as the profile in
    // scope; concurrent tasks can each work on their own profile.
    template<typename Action, typename TaskType = std::invoke_result_t<Action &, LocalStorage &>>
    TaskType withProfileScope(std::optional<QString> profileId, Action action)
    {
        LocalStorage scoped(*this, std::move(profileId));
        co_return co_await action(scoped);
    }

    // ---- preferences (box "app_preferences")
    std::optional<BoxValue> readPreference(const QString &key) const;
    void writePreference(const QString &key, const BoxValue &value);
    void deletePreference(const QString &key);
    // Text keys starting with prefix, in key order.
    QStringList preferenceKeysWithPrefix(const QString &prefix) const;
    // In one write.
    void deletePreferences(const QStringList &keys);
    // A stored JSON array of ids, trimmed, without empties and repeats; empty when unreadable.
    QStringList readIdList(const QString &key) const;

    // ---- preferences of one profile; nothing is read or written without a profile
    std::optional<BoxValue> readProfilePreference(const QString &key) const;
    bool writeProfilePreference(const QString &key, const BoxValue &value);
    std::optional<BoxValue> readProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key) const;
    bool writeProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key, const BoxValue &value);
    void deleteProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key);
    // The scoped profile's text; empty when absent or of another kind.
    QString readProfileText(const QString &key) const;
    void writeProfileText(const QString &key, const QString &text);
    QStringList readProfileIdList(const QString &key) const;
    // Ids of the profiles that have the preference stored, in key order.
    QStringList profilesWithPreference(const QString &key) const;

    // ---- entries of the other boxes
    // The scoped (or named) profile's entries of a box shared by all profiles.
    ProfileEntries profileEntries(const QString &boxName) const;
    ProfileEntries profileEntriesFor(const QString &boxName, const std::optional<QString> &profileId) const;
    // A cache box's entries; none when it is not open. Credentials and preferences have their
    // own operations and are never handed out. Cache boxes are one set per process and not
    // scoped by profile, so code that outlives its caller (a prune, a static cache) asks here.
    static std::optional<BoxEntries> cacheEntries(const QString &boxName);
    // Serialises every read-modify-write of the box "watch_history".
    AsyncMutex &historyLock() const;
    // Text keys the store can hold (under 256 UTF-8 bytes).
    static bool fitsStoreStringKey(const QString &text);

    // ---- credentials (box "credentials")
    std::optional<Credential> getCredential(const std::optional<QString> &profileId = std::nullopt) const;
    QCoro::Task<> saveCredential(Credential credential, std::optional<QString> profileId = std::nullopt);
    QCoro::Task<> deleteCredential(QString profileId);
    QCoro::Task<> deleteAllCredentials();
    QCoro::Task<> deletePlaylistForProfile(QString profileId);

    // ---- account session
    QCoro::Task<> saveBackendSession(std::optional<BackendSession> session);
    std::optional<BackendSession> getBackendSession() const;
    bool hasBackendSession() const;

    // ---- TMDB API key
    QCoro::Task<> setTmdbApiKey(QString key);
    std::optional<QString> getTmdbApiKey() const;

    QString getOrCreateRemoteDeviceId();

    // ---- Xtream rate-limit pause ("xtream_paused_until_" + account key, epoch ms UTC)
    // None when absent, not a positive integer, or unreadable.
    std::optional<QDateTime> getXtreamPausedUntil(const QString &accountKey) const;
    QCoro::Task<> setXtreamPausedUntil(QString accountKey, QDateTime until);

    // ---- viewer profiles (box "app_preferences")
    QList<ViewerProfile> getViewerProfiles() const;
    std::optional<ViewerProfile> getViewerProfile(const QString &id) const;
    std::optional<ViewerProfile> getActiveViewerProfile() const;
    void saveViewerProfiles(const QList<ViewerProfile> &profiles);
    void upsertViewerProfile(const ViewerProfile &profile);
    QCoro::Task<bool> removeViewerProfile(QString id);
    QCoro::Task<> deleteAllDataForProfile(QString id);
    std::optional<QString> getLastActiveProfileId() const;
    void setLastActiveProfileId(const std::optional<QString> &id);
    void recordProfileUsage(const QString &id);
    QStringList getProfileUsageOrderIds() const;

    // The download records of a profile and their files belong to the downloads subsystem;
    // it installs how they are removed when a profile's data is deleted.
    using ProfileDownloadsCleaner = std::function<QCoro::Task<>(QString profileId)>;
    void setProfileDownloadsCleaner(ProfileDownloadsCleaner cleaner);
    // A profile's catalogue files and cached lists belong to the catalogue store; it installs
    // how they are removed (profileRemoved: the profile itself is being deleted, so nothing of
    // it may be written again).
    using ProfileCatalogCleaner = std::function<QCoro::Task<>(QString profileId, bool profileRemoved)>;
    void setProfileCatalogCleaner(ProfileCatalogCleaner cleaner);

private:
    struct Shared;
    LocalStorage(const LocalStorage &parent, std::optional<QString> scopeOverride);

    // start-up steps (local_storage_startup.cpp)
    static QCoro::Task<> openBoxOrReset(QString name);
    static QCoro::Task<> deleteUnreadableBox(QString name, QString storeFolder);
    void migrateLegacyPlaybackBufferDefault();
    void dropRetiredPreferences();
    QCoro::Task<> migrateViewerProfilesIfNeeded();

    // credentials (local_storage_credentials.cpp)
    QCoro::Task<> storeCredentialAt(QString key, Credential credential);
    QCoro::Task<> deleteCredentialAt(QString key);

    // secrets (local_storage_secrets.cpp): moves secrets written into box entries by earlier
    // versions to the secure store and compacts the boxes so the old frames leave the disk.
    QCoro::Task<> moveLegacySecrets();
    // A secret found inside a box entry is moved out in the background; the reader has it.
    void scheduleLegacySecretMove() const;

    // per-profile keys (local_storage.cpp)
    std::optional<QString> profilePreferenceKey(const QString &key, const std::optional<QString> &profileId) const;

    std::shared_ptr<Shared> m_shared;
    bool m_hasScopeOverride{false};
    std::optional<QString> m_scopeOverride;
};

} // namespace tavoro
