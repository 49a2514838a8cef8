// The local side of the account sync of watch history and favourites: upload records from the
// boxes, merges of downloaded records that honour the history tombstones, removal of entries
// deleted on another device, the history metadata text and the set of unsynced profiles.
// Runs on the storage's scoped profile (the sync uses withProfileScope for the synced profile).
#pragma once

#include "core/models/backend_sync_records.h"
#include "core/storage/local_storage.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

struct HistoryRemoteSeen {
    qint64 at{0};
    std::optional<QStringList> keys;
};

class HistorySync {
public:
    explicit HistorySync(LocalStorage &storage) : m_storage(storage) {}

    // ---- history
    QList<BackendHistoryEntry> getBackendHistorySnapshot() const;
    static std::optional<BackendHistoryEntry> _historyMapToBackendEntry(const QVariantMap &entry);
    QString _backendHistoryMetadataSnapshot() const;
    QCoro::Task<> _applyBackendHistoryMetadata(QString text);
    QCoro::Task<> upsertHistoryFromBackend(QList<BackendHistoryEntry> records);
    QCoro::Task<> replaceHistoryFromBackend(QList<BackendHistoryEntry> records);
    HistoryRemoteSeen _historyRemoteSeen() const;
    void _writeHistoryRemoteSeen(const QStringList &innerKeys);
    static QString _fallbackHistoryName(const QString &type, qint64 id);

    // ---- favourites
    QList<BackendFavorite> getBackendFavoritesSnapshot() const;
    static std::optional<BackendFavorite> _favoriteKeyToBackendFavorite(const QString &innerKey);
    // Adds the downloaded favourites that are missing, except those removed here and not yet
    // uploaded; deletes nothing.
    QCoro::Task<> mergeFavoritesFromBackend(QList<BackendFavorite> records);
    // The account's complete list merged against the last synced one: what either side added is
    // kept, what either side removed goes. The account's list becomes the synced one. Before any
    // sync was recorded the account's list is taken as it is, or, with keepBothWithoutBase (an
    // upload follows), joined with the local one. Whether the result still differs from the
    // account's list (local changes it has not acknowledged).
    QCoro::Task<bool> replaceFavoritesFromBackend(QList<BackendFavorite> records, bool keepBothWithoutBase = false);
    // The favourites last known to be on the account (none before the first sync of this version).
    std::optional<QSet<QString>> _favoritesSyncedBase() const;
    void _writeFavoritesSyncedBase(const QSet<QString> &innerKeys);
    // The account acknowledged this upload.
    void markFavoritesSynced(const QList<BackendFavorite> &uploaded);
    // Local favourites differ from what the account last acknowledged.
    bool hasUnsyncedFavorites() const;

    // ---- profiles with changes not uploaded yet (device-wide)
    QSet<QString> getDirtyRemoteProfileIds() const;
    void markRemoteProfileDirty(const QString &profileId);
    void clearRemoteProfileDirty(const QString &profileId);

    static bool _isValidSyncType(const QString &type);
    static QString _toBackendSyncType(const QString &localType);
    static QString _fromBackendSyncType(const QString &backendType);

private:
    // The merge itself; the caller holds the history lock.
    void upsertLocked(const QList<BackendHistoryEntry> &records, const QHash<QString, qint64> &tombstones);
    void writeDirtySet(const QSet<QString> &ids);

    LocalStorage &m_storage;
};

} // namespace tavoro
