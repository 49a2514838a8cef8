// The one reader and writer of the box "offline_downloads": one entry per (profile, download)
// under "<profile id>|<inner key>". A record that cannot be read is left out (and counted), so
// one damaged entry never hides the others.
#pragma once

#include "offline_download_record.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

class LocalStorage;

class OfflineDownloadRepository {
public:
    explicit OfflineDownloadRepository(LocalStorage &storage) : m_storage(storage) {}

    // Newest first; empty without a profile id.
    QList<OfflineDownloadRecord> listForProfile(const QString &profileId) const;
    // Completed records of every profile, one per inner key (the newest), newest first.
    QList<OfflineDownloadRecord> listCompletedOnDevice() const;
    std::optional<OfflineDownloadRecord> get(const QString &profileId, const QString &innerKey) const;
    void put(const QString &profileId, const QString &innerKey, const OfflineDownloadRecord &record);
    void remove(const QString &profileId, const QString &innerKey);
    // Removes the completed record of this key from every profile; other states stay.
    void deleteCompletedOnDevice(const QString &innerKey);
    void deleteAllForProfile(const QString &profileId);
    // Whether another profile than `except` holds a record naming this file.
    bool fileNamedByOtherProfile(const QString &except, const QString &innerKey) const;

    // The media and artwork files every profile's records name (absolute paths); none when some
    // record cannot be read, since its files cannot be told apart from leftovers then.
    std::optional<QSet<QString>> filesNamedOnDevice() const;

    static QString recordKey(const QString &profileId, const QString &innerKey);

private:
    LocalStorage &m_storage;
};

} // namespace tavoro
