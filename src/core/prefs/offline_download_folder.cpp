/*
 * Picks the download folder and confines deletes and moves to it. Both ends of the comparison are
 * first made canonical, then a target counts as inside when it lies below the folder's path. The
 * delete and move functions act on the resolved path that this check returned, not on the caller's
 * text, so what was checked is what is touched.
 */
#include "offline_download_folder.h"

#include "core/storage/local_storage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavoro {

namespace {

// Canonical path of an existing file or folder; for a missing one, its nearest existing
// ancestor made canonical with the missing tail appended (after "." and ".." are resolved).
std::optional<QString> downloadFolderCanonical(const QString &path)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = absolute;
    QStringList tail;
    // Climbs to the nearest existing ancestor, collecting the missing names in order. With only
    // /data present, /data/a/b.ts first yields the tail "b.ts", then "a", "b.ts", and the result
    // is /data joined with that tail.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        // The root is its own parent; without this stop the loop would never end.
        if (parent == existing)
            return std::nullopt;
        tail.prepend(info.fileName());
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return tail.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + tail.join(QLatin1Char('/')));
}

} // namespace

QString offlineMediaRootPath(const std::optional<QString> &customDirectory)
{
    const QString custom = customDirectory ? customDirectory->trimmed() : QString();
    QString folder;
    // Without a custom folder the base is the application data directory, or the working directory
    // when that is unknown.
    if (!custom.isEmpty())
        folder = custom;
    else
        folder = QDir(LocalStorage::appDataDirectory().value_or(QDir::currentPath())).filePath(QStringLiteral("offline_media"));
    QDir().mkpath(folder);
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void persistDownloadFolderAccess(const std::optional<QString> &) {}

std::optional<QString> resolvePathInsideFolder(const QString &folder, const QString &path)
{
    const auto root = downloadFolderCanonical(folder);
    // The folder itself must exist; unlike the target, it may not be a path still to be created.
    if (!root || !QFileInfo(*root).isDir())
        return std::nullopt;
    // A relative path is taken as relative to the folder, never to the working directory.
    const QString joined = QDir::isAbsolutePath(path) ? path : QDir(*root).filePath(path);
    const auto target = downloadFolderCanonical(joined);
    if (!target)
        return std::nullopt;
    const QString prefix = root->endsWith(QLatin1Char('/')) ? *root : *root + QLatin1Char('/');
    if (!target->startsWith(prefix) || *target == *root)
        return std::nullopt;
    return target;
}

bool isPathInsideFolder(const QString &folder, const QString &path)
{
    return resolvePathInsideFolder(folder, path).has_value();
}

bool deleteFileInsideFolder(const QString &folder, const QString &path)
{
    const auto target = resolvePathInsideFolder(folder, path);
    if (!target) {
        qWarning().noquote() << "[Downloads] refusing to delete a file outside the download folder";
        return false;
    }
    const QFileInfo info(*target);
    // Folders and missing targets are turned down here without a warning.
    if (!info.isFile())
        return false;
    return QFile::remove(*target);
}

bool moveFileInsideFolder(const QString &folder, const QString &from, const QString &to)
{
    const auto source = resolvePathInsideFolder(folder, from);
    const auto target = resolvePathInsideFolder(folder, to);
    if (!source || !target) {
        qWarning().noquote() << "[Downloads] refusing to move a file across the download folder's edge";
        return false;
    }
    // Tested before any folder is made, so a missing source leaves no empty directories behind.
    if (!QFileInfo(*source).isFile())
        return false;
    // QFile::rename does not create parent folders, and it fails when the target already exists.
    QDir().mkpath(QFileInfo(*target).path());
    return QFile::rename(*source, *target);
}

// Takes no folder and does no inside check; it goes by the path alone.
void tryDeleteFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace tavoro
