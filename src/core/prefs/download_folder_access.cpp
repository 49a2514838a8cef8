/*
 * Identifies a folder by its device and inode numbers and keeps them with its path under three
 * preference keys. Choosing a folder looks it up and writes the record, while a blank choice
 * deletes it. Restoring reads the record, looks up the path again and rewrites the numbers if they
 * changed.
 */
#include "download_folder_access.h"

#include "core/storage/local_storage.h"

#include <QFile>

#include <sys/stat.h>

namespace tavoro {

namespace {
// The three keys form one record: they are written and deleted together, and stored() reports
// nothing if one is missing or has the wrong type.
const QString kPath = QStringLiteral("download_folder_access_path");
const QString kDevice = QStringLiteral("download_folder_access_device");
const QString kInode = QStringLiteral("download_folder_access_inode");
} // namespace

std::optional<DownloadFolderRecord> identifyDownloadFolder(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    // stat() follows symbolic links, so a link to a folder passes and is identified by its target.
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return DownloadFolderRecord{path, static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

std::optional<DownloadFolderRecord> DownloadFolderAccess::stored() const
{
    const auto path = m_storage.readPreference(kPath);
    const auto device = m_storage.readPreference(kDevice);
    const auto inode = m_storage.readPreference(kInode);
    if (!path || !device || !inode)
        return std::nullopt;
    const auto text = path->toText();
    const auto dev = device->toInt();
    const auto ino = inode->toInt();
    if (!text || text->isEmpty() || !dev || !ino)
        return std::nullopt;
    // the numbers are kept as their 64-bit patterns
    return DownloadFolderRecord{*text, static_cast<quint64>(*dev), static_cast<quint64>(*ino)};
}

void DownloadFolderAccess::store(const DownloadFolderRecord &record)
{
    m_storage.writePreference(kPath, BoxValue(record.path));
    // Numbers above the signed range are kept as negatives: 0xFFFFFFFFFFFFFFFF is written as -1,
    // and the cast in stored() restores it.
    m_storage.writePreference(kDevice, BoxValue(static_cast<qint64>(record.device)));
    m_storage.writePreference(kInode, BoxValue(static_cast<qint64>(record.inode)));
}

bool DownloadFolderAccess::persist(const std::optional<QString> &path)
{
    if (!path || path->trimmed().isEmpty()) {
        m_storage.deletePreferences({kPath, kDevice, kInode});
        return true;
    }
    const auto record = identifyDownloadFolder(*path);
    if (!record)
        return false;
    store(*record);
    return true;
}

std::optional<QString> DownloadFolderAccess::restore()
{
    const auto kept = stored();
    if (!kept)
        return std::nullopt;
    // Whether a path is returned depends on a folder being there now; the numbers decide just
    // whether the record is rewritten.
    const auto now = identifyDownloadFolder(kept->path);
    if (!now)
        return std::nullopt;
    if (now->device != kept->device || now->inode != kept->inode)
        store(*now);
    return kept->path;
}

} // namespace tavoro
