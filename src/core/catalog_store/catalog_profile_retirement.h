// Profiles whose catalogue files were deleted with the profile: a refresh or build still running
// for one of them may not leave a file behind. Every write of the catalogue store asks here
// before it creates a folder, a draft or a published file. Ids are random and never reused, so
// a retired id stays retired for the rest of the run.
#pragma once

#include <QString>

namespace tavoro {

void retireCatalogProfile(const QString &profileId);
// Whether a path names a file or folder of a retired profile (a path component that begins
// with "<id>__").
bool isRetiredCatalogPath(const QString &path);
// Throws FileSystemError for a path of a retired profile.
void ensureCatalogPathNotRetired(const QString &path);

} // namespace tavoro
