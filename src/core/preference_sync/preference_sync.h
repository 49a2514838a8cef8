// The local side of the account sync of a profile's preferences: the snapshot of syncable
// values, per-key hashes of what was last in step with the account (the profile's sync state),
// the choice of what to upload, and applying downloaded values where no newer local change
// is pending. Runs on the storage's scoped profile.
#pragma once

#include "core/models/backend_sync_records.h"
#include "core/storage/local_storage.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

struct PreferenceSyncRecord {
    std::optional<qint64> localAt;
    qint64 observed{0};
    qint64 synced{0};
    // The synced value itself, kept for the keys merged member by member.
    std::optional<QString> base;
    friend bool operator==(const PreferenceSyncRecord &, const PreferenceSyncRecord &) = default;
};

// Records in the order they were first seen (the order they are written in).
struct PreferenceSyncState {
    QStringList order;
    QHash<QString, PreferenceSyncRecord> records;

    void set(const QString &key, const PreferenceSyncRecord &record)
    {
        if (!records.contains(key))
            order.append(key);
        records.insert(key, record);
    }
};

class PreferenceSync {
public:
    static const QStringList groupKeys;
    // Values shared by every profile of the device.
    static const QSet<QString> deviceKeys;
    // Sets merged member by member against the last synced value, so that what two devices
    // add or remove at the same time is all kept.
    static const QSet<QString> memberMergedKeys;

    explicit PreferenceSync(LocalStorage &storage) : m_storage(storage) {}

    QList<BackendPreference> getBackendPreferencesSnapshot() const;
    // Pending key to the local time of its change.
    QMap<QString, qint64> refreshPendingPreferenceChanges();
    QList<BackendPreference> preferencesToPush(const QList<BackendPreference> &snapshot);
    void markPreferencesSynced(const QList<BackendPreference> &entries);
    // The keys skipped because a newer local change is pending.
    QCoro::Task<QSet<QString>> applyBackendPreferences(QList<BackendPreference> downloaded);

    // 64-bit FNV-1a over the UTF-16 units and a final line feed, as a signed number.
    static qint64 _preferenceValueHash(const QString &value);
    PreferenceSyncState _readPreferenceSyncState() const;
    void _writePreferenceSyncState(const PreferenceSyncState &state);

private:
    // Device values belong to the profile in use: another profile's sync neither applies nor
    // counts them.
    bool ownsDeviceValues() const;
    bool tracks(const QString &key) const;
    QCoro::Task<> applyOne(const BackendPreference &preference);

    LocalStorage &m_storage;
};

} // namespace tavoro
