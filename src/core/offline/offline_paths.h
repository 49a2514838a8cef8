// Where downloaded files go and the checks every write or delete passes: the container
// extension is a short plain word, and a file path stays inside its download folder.
#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

// A provider's container extension that may name a file: 1 to 10 ASCII letters or digits.
bool isSafeMediaExtension(const QString &ext);

// The download folder for the stored setting, absolute and normalised, without creating it:
// checks must not bring back a folder the user deleted.
QString offlineMediaRootLocation(const std::optional<QString> &customDirectory);

// "<root>/<inner key>.<ext>"; none when the extension is not safe or the path leaves the root.
std::optional<QString> offlineMediaFilePath(const QString &root, const QString &innerKey, const QString &ext);
// "<root>/<inner key>.poster"; none when the path leaves the root.
std::optional<QString> offlinePosterFilePath(const QString &root, const QString &innerKey);

// Textual test after normalising both: the root itself or below "<root>/".
bool isPathWithinOfflineRoot(const QString &path, const QString &root);

// Whether the folder that should hold the file exists (an unplugged drive, a deleted folder).
bool offlineLocalMediaFolderExists(const std::optional<QString> &path);
bool offlineLocalMediaFileExists(const std::optional<QString> &path);

// Deletes a record's file only when it lies inside the root; errors are ignored.
void deleteOfflineFile(const QString &root, const std::optional<QString> &path);

// Whether a file name is one the engine writes into the download folder (media, artwork, an
// interrupted artwork write); nothing else there is ever touched.
bool isOfflineEngineFileName(const QString &name);

// Deletes the engine's files directly in the folder (not below it, never through a link) that
// no record names; the user's own files in a chosen folder stay. Gives how many went.
int deleteOrphanOfflineFiles(const QString &root, const QSet<QString> &named);

} // namespace tavoro
