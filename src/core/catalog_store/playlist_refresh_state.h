// Per-profile facts that decide when a playlist is downloaded again (content signature, last
// successful refresh, forced-refresh flag) and the one playlist archive that keeps a signed-out account's catalogue for a
// later profile with the same playlist.
#pragma once

#include "playlist_catalog_cache.h"

#include "core/models/credential.h"
#include "core/storage/local_storage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class PlaylistRefreshState {
public:
    // Secure-store name of the random key behind the archive fingerprint. (The provider pause
    // lives in LocalStorage, keyed by the throttle's hashed account key.)
    static const QString kFingerprintKeySecret;
    static const QString kArchiveProfileId;

    PlaylistRefreshState(LocalStorage &storage, PlaylistCatalogCache &cache);

    using OptId = std::optional<QString>;
    std::optional<QString> getPlaylistContentSignature(OptId profileId = {}) const;
    void setPlaylistContentSignature(const QString &signature, OptId profileId = {});
    // Local time.
    std::optional<QDateTime> getPlaylistLastSuccessfulRefreshAt(OptId profileId = {}) const;
    // Also clears the profile's invalidated flag.
    void setPlaylistLastSuccessfulRefreshAt(const QDateTime &time, OptId profileId = {});
    bool isPlaylistCacheInvalidated(OptId profileId = {}) const;
    void setPlaylistCacheInvalidated(bool flag, OptId profileId = {});
    void markPlaylistCacheInvalidatedForKnownProfiles();

    QCoro::Task<> invalidatePlaylistCatalogCacheAfterAccountLogout();
    QCoro::Task<bool> playlistArchiveMatchesCredential(Credential credential);
    bool hasProfilePlaylistCatalog(const QString &profileId) const;
    QCoro::Task<bool> adoptArchivedPlaylistForProfile(QString profileId);

    // HMAC-SHA-256 of the credential's identity text under the secret key, lower-case hex.
    QCoro::Task<QString> _playlistFingerprintHashHex(Credential credential);
    QStringList _knownProfileIdsForPlaylistInvalidation() const;

private:
    QCoro::Task<> _archiveActivePlaylistThenClearCatalog();
    QCoro::Task<> _clearPlaylistArchive();
    QCoro::Task<QByteArray> secretKey();

    LocalStorage &m_storage;
    PlaylistCatalogCache &m_cache;
};

} // namespace tavoro
