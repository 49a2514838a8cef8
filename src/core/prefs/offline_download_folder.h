// Where downloads go, and the guard that keeps deleting or moving files inside that folder:
// a path that leaves the folder (through "..", a symbolic link or an absolute path) is refused.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

// The absolute, normalised download folder: the trimmed custom folder when not empty (created
// with its parents when missing), else "offline_media" in the application data folder.
QString offlineMediaRootPath(const std::optional<QString> &customDirectory);

// Keeps the host's access to the chosen folder across launches; the desktop build has no host
// channel, so there is nothing to persist.
void persistDownloadFolderAccess(const std::optional<QString> &folder);

// The canonical form of path when it lies inside the canonical folder (or is the folder's own
// child path not yet existing under a canonical parent inside it); none when it leaves it.
std::optional<QString> resolvePathInsideFolder(const QString &folder, const QString &path);
bool isPathInsideFolder(const QString &folder, const QString &path);
// Deletes a file only when it resolves inside the folder; true when it was deleted.
bool deleteFileInsideFolder(const QString &folder, const QString &path);
// Moves a file only when both ends resolve inside the folder; true when it was moved.
bool moveFileInsideFolder(const QString &folder, const QString &from, const QString &to);

// Deletes the file when the path is not empty and the file exists; errors are ignored.
void tryDeleteFile(const QString &path);

} // namespace tavoro
