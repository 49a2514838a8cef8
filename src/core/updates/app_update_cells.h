// The application-wide update cells: the running version (read once), the backend's published
// release (fetched on first use and after every update check; any failure gives none) and the
// update status derived from both, which stays upToDate until both are known.
#pragma once

#include "app_version.h"
#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

QCoro::Task<AppVersion> readAppVersion(fw::Ref &ref);
inline const auto appVersionProvider = fw::FutureProvider<AppVersion>(&readAppVersion, {.name = "appVersionProvider"});

QCoro::Task<std::optional<AppRelease>> fetchPublishedRelease(fw::Ref &ref);
inline const auto appReleaseProvider =
    fw::FutureProvider<std::optional<AppRelease>>(&fetchPublishedRelease, {.name = "appReleaseProvider"});

AppUpdateStatus watchAppUpdateStatus(fw::Ref &ref);
inline const auto appUpdateStatusProvider = fw::Provider<AppUpdateStatus>(&watchAppUpdateStatus, {.name = "appUpdateStatusProvider"});

// "version+build", or none when the version cannot be read.
QCoro::Task<std::optional<QString>> appBuildKey(fw::ProviderContainer &container);

} // namespace tavoro
