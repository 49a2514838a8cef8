// Keeps the chosen download folder across launches by its path and the device and inode it had
// when chosen, so a folder replaced at the same path is noticed and its record refreshed. A check
// only looks: it never creates the folder.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

class LocalStorage;

struct DownloadFolderRecord {
    QString path;
    quint64 device{0};
    quint64 inode{0};
};

// The device and inode of an existing folder; none for a missing path or one that is not a folder.
std::optional<DownloadFolderRecord> identifyDownloadFolder(const QString &path);

class DownloadFolderAccess {
public:
    explicit DownloadFolderAccess(LocalStorage &storage) : m_storage(storage) {}

    // Keeps the folder exactly as chosen (not trimmed); none or a blank text forgets any kept
    // folder. False only when the folder cannot be identified, leaving the old record in place.
    bool persist(const std::optional<QString> &path);
    // The kept folder's path; none when nothing is kept or the folder is gone (the record stays
    // for a later launch). A folder replaced at the same path has its record refreshed.
    std::optional<QString> restore();

    std::optional<DownloadFolderRecord> stored() const;

private:
    void store(const DownloadFolderRecord &record);

    LocalStorage &m_storage;
};

} // namespace tavoro
