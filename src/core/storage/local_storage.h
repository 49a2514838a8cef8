// LocalStorage: the single owner of the key-value store. Opens the eight boxes at start-up,
// scopes per-profile data by the active viewer profile (or one named for a task), and keeps
// provider passwords, account tokens and the TMDB key in the secure store, never in box files.
// Operation families (history, favourites, caches, preferences) are further members of this
// class, each family in its own local_storage_<family>.cpp beside this file.
#pragma once

#include "async_mutex.h"
#include "box_file.h"
#include "box_value.h"
#include "core/models/backend_session.h"
#include "core/models/credential.h"
#include "core/models/viewer_profile.h"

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

    // ---- start-up
    // Once per process before any box is used; the platform's application data folder.
    static QCoro::Task<> init();
    // Same, with the given application data folder.
    static QCoro::Task<> init(QString appDataFolder);
    static bool isInitialized();
    // Closes every box (end of the process, or between tests); init may run again.
    static void shutdown();
    static std::optional<QString> appDataDirectory();
    static QString storeDirectory();
    // Throws BoxError when the box is not open.
    static BoxFile &box(const QString &name);

    // ---- profile scope
    void setActiveProfileScope(const std::optional<QString> &profileId);
    std::optional<QString> activeProfileId() const;
    // Runs action(scoped) where every operation of `scoped` uses profileId as the profile in
    // scope; concurrent tasks can each work on their own profile.
    template<typename Action, typename TaskType = std::invoke_result_t<Action &, LocalStorage &>>
    TaskType withProfileScope(std::optional<QString> profileId, Action action)
    {
        LocalStorage scoped(*this, std::move(profileId));
        co_return co_await action(scoped);
    }
    std::optional<QString> _scopedProfileId() const;
    std::optional<QString> _profilePreferenceKey(const QString &key) const;
    std::optional<QString> _profilePreferenceKey(const QString &key, const std::optional<QString> &profileId) const;
    std::optional<QString> _scopedStoreKey(const QString &innerKey) const;
    QString _readProfileRaw(const QString &key) const;
    void _writeProfileRaw(const QString &key, const QString &text);

    // ---- plain preference access (box "app_preferences") for the operation families
    std::optional<BoxValue> readPreference(const QString &key) const;
    void writePreference(const QString &key, const BoxValue &value);
    void deletePreference(const QString &key);
    // Profile in scope; nothing is read or written without one.
    std::optional<BoxValue> readProfilePreference(const QString &key) const;
    bool writeProfilePreference(const QString &key, const BoxValue &value);
    // Named profile.
    std::optional<BoxValue> readProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key) const;
    bool writeProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key, const BoxValue &value);
    void deleteProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key);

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

    QStringList _readIdList(const QString &key) const;
    static bool fitsStoreStringKey(const QString &text);

    // Serialises every read-modify-write of the box "watch_history".
    AsyncMutex &_historyLock() const;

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
    QCoro::Task<> _migrateViewerProfilesIfNeeded();

    // The download records of a profile and their files belong to the downloads subsystem;
    // it installs how they are removed when a profile's data is deleted.
    using ProfileDownloadsCleaner = std::function<QCoro::Task<>(QString profileId)>;
    static void setProfileDownloadsCleaner(ProfileDownloadsCleaner cleaner);
    static const ProfileDownloadsCleaner &profileDownloadsCleaner();

    // ---- start-up steps
    static QCoro::Task<> _openBoxOrReset(QString name);
    static QCoro::Task<> deleteUnreadableBox(QString name, QString storeFolder);
    void _migrateLegacyPlaybackBufferDefault();
    void _dropRetiredPreferences();
    // Moves secrets written into box entries by earlier versions to the secure store and
    // compacts the boxes so the old frames leave the disk.
    QCoro::Task<> _moveLegacySecrets();
    // Secure-store item names: box, key and field.
    static QString secretName(const QString &box, const QString &key, const QString &field);

private:
    struct Shared;
    LocalStorage(const LocalStorage &parent, std::optional<QString> scopeOverride);
    QCoro::Task<> storeCredentialAt(QString key, Credential credential);
    QCoro::Task<> deleteCredentialAt(QString key);

    std::shared_ptr<Shared> m_shared;
    bool m_hasScopeOverride{false};
    std::optional<QString> m_scopeOverride;
};

} // namespace tavoro
