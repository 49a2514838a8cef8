/*
 * Builds the paths of media and artwork files and decides which files may be deleted. Both path
 * builders pass through inside(), which adds link and disk checks to the textual test of
 * isPathWithinOfflineRoot. The two delete functions do their own filtering first and then leave
 * the deletion to deleteFileInsideFolder. No state is kept between calls, so each caller passes
 * the root it means.
 */
#include "offline_paths.h"

#include "core/prefs/offline_download_folder.h"
#include "core/storage/local_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavoro {

namespace {

// Joins and normalises first, so ".." is resolved before the test: root "/d" with "../x.mp4"
// becomes "/x.mp4" and gives none.
std::optional<QString> inside(const QString &root, const QString &name)
{
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The textual test accepts the root itself, which cannot be a file's path, hence the second
    // condition.
    if (!isPathWithinOfflineRoot(path, root) || QDir::cleanPath(root) == path)
        return std::nullopt;
    // a link (even a dangling one) would carry the write elsewhere
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    // links and ".." resolved against the disk when the root exists
    if (QFileInfo(root).isDir() && !isPathInsideFolder(root, path))
        return std::nullopt;
    return path;
}

} // namespace

bool isSafeMediaExtension(const QString &ext)
{
    // \z matches only at the very end, whereas $ would also let "mp4" with a trailing line break
    // through.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9]{1,10}\\z"));
    return re.match(ext).hasMatch();
}

QString offlineMediaRootLocation(const std::optional<QString> &customDirectory)
{
    // A setting of blanks only counts as not set. Without an app data directory the default folder
    // falls under the working directory.
    const QString custom = customDirectory ? customDirectory->trimmed() : QString();
    const QString folder = !custom.isEmpty()
        ? custom
        : QDir(LocalStorage::appDataDirectory().value_or(QDir::currentPath())).filePath(QStringLiteral("offline_media"));
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

std::optional<QString> offlineMediaFilePath(const QString &root, const QString &innerKey, const QString &ext)
{
    // An empty key would give a bare ".mp4", and a slash would place the file in a sub-folder.
    if (!isSafeMediaExtension(ext) || innerKey.isEmpty() || innerKey.contains(QLatin1Char('/')))
        return std::nullopt;
    return inside(root, innerKey + QLatin1Char('.') + ext);
}

std::optional<QString> offlinePosterFilePath(const QString &root, const QString &innerKey)
{
    if (innerKey.isEmpty() || innerKey.contains(QLatin1Char('/')))
        return std::nullopt;
    return inside(root, innerKey + QStringLiteral(".poster"));
}

bool isPathWithinOfflineRoot(const QString &path, const QString &root)
{
    if (root.trimmed().isEmpty() || path.isEmpty())
        return false;
    const QString r = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (p == r)
        return true;
    // The closing slash keeps "/media/offline2" from passing as below "/media/offline". A root of
    // "/" already ends in one and must not get a second.
    return p.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'));
}

bool offlineLocalMediaFolderExists(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return false;
    return QFileInfo(QFileInfo(*path).absolutePath()).isDir();
}

bool offlineLocalMediaFileExists(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return false;
    return QFileInfo(*path).isFile();
}

// A file that is already gone ends the call quietly, so deleting twice does no harm.
void deleteOfflineFile(const QString &root, const std::optional<QString> &path)
{
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return;
    deleteFileInsideFolder(root, *path);
}

// Accepts "vod_12.mp4" but not "holiday.mp4". Keep it in step with the path builders: a name shape
// missing here would never be cleaned up by deleteOrphanOfflineFiles.
bool isOfflineEngineFileName(const QString &name)
{
    // "<inner key>.<ext>", "<inner key>.poster", and what an interrupted atomic write of the
    // artwork leaves ("<inner key>.poster.<6 letters>")
    static const QRegularExpression re(QStringLiteral("\\A(?:vod|ep)_[0-9]{1,19}\\.(?:[A-Za-z0-9]{1,10}|poster\\.[A-Za-z0-9]{6})\\z"));
    return re.match(name).hasMatch();
}

// The named paths must be absolute and normalised, as they are compared as plain strings; a path
// written in another form would not be found, and its file would be deleted.
int deleteOrphanOfflineFiles(const QString &root, const QSet<QString> &named)
{
    const QFileInfo rootInfo(root);
    if (root.trimmed().isEmpty() || !rootInfo.isDir())
        return 0;
    const QString folder = QDir::cleanPath(rootInfo.absoluteFilePath());
    int deleted = 0;
    // the folder's own entries only: no sub-folders, no links (a link is never followed out)
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // QDir::System can also list pipes and sockets, so each entry must still prove to be a
        // regular file.
        if (entry.isSymLink() || !entry.isFile() || !isOfflineEngineFileName(entry.fileName()))
            continue;
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        if (named.contains(path) || QDir::cleanPath(entry.absolutePath()) != folder)
            continue;
        // Only deletions that succeeded are counted.
        if (deleteFileInsideFolder(folder, path))
            ++deleted;
    }
    return deleted;
}

} // namespace tavoro
