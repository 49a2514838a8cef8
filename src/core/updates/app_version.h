// The running application's version, the dotted version comparison and the update status
// derived from it and the backend's published release. Pure functions; the cells are in
// app_update_cells.h.
#pragma once

#include "core/backend/backend_records.h"

#include <QString>

#include <optional>

namespace tavoro {

struct AppVersion {
    QString version;     // dotted marketing version
    QString buildNumber; // may be empty

    // The first dotted part read as a whole number (0 when it is not one) is below 1.
    bool isBeta() const;
    bool operator==(const AppVersion &) const = default;
};

enum class AppUpdateStatus { upToDate, updateAvailable, blocked };

// −1, 0 or 1 when a is older than, equal to or newer than b. Each dotted part counts by the
// digits at its start (3-beta is 3, rc1 is 0); a missing part counts as 0, so 1.2 equals 1.2.0.
int compareAppVersions(const QString &a, const QString &b);

AppUpdateStatus resolveAppUpdateStatus(const QString &runningVersion, const std::optional<AppRelease> &release);

// "2.4+57": the key caches use to notice an update of the application.
QString appBuildKeyOf(const AppVersion &version);

// The maker's public download page (the web site's home page).
QString appUpdateDownloadUri();

} // namespace tavoro
