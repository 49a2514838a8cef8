/*
 * Joins two asynchronous reads, the running version and the published release, into one update
 * status. A failed release fetch ends as an empty value and a missing running version ends the
 * status early, so a prompt or a block needs both values to be known.
 */
#include "app_update_cells.h"

#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"

#include <QDebug>

namespace tavoro {

QCoro::Task<AppVersion> readAppVersion(fw::Ref &ref)
{
    const AppVersionInfo info = ref.read(appVersionInfoProvider);
    co_return AppVersion{info.version.trimmed(), info.buildNumber.trimmed()};
}

QCoro::Task<std::optional<AppRelease>> fetchPublishedRelease(fw::Ref &ref)
{
    const std::shared_ptr<TavoroBackendClient> client = ref.read(tavoroBackendClientProvider);
    try {
        co_return co_await client->fetchAppRelease();
    } catch (const std::exception &e) {
        // an unreachable backend never blocks the app: the status stays upToDate
        qInfo().noquote() << "[UPDATE] release not known:" << e.what();
        co_return std::nullopt;
    }
}

AppUpdateStatus watchAppUpdateStatus(fw::Ref &ref)
{
    // Both cells are watched before the early return, so the status depends on the release too
    // while the version is still loading.
    const fw::AsyncValue<AppVersion> &version = ref.watch(appVersionProvider);
    const fw::AsyncValue<std::optional<AppRelease>> &release = ref.watch(appReleaseProvider);
    if (!version.hasValue() || version.hasError())
        return AppUpdateStatus::upToDate;
    const std::optional<AppRelease> *known = release.valueOrNull();
    return resolveAppUpdateStatus(version.value().version, known ? *known : std::nullopt);
}

QCoro::Task<std::optional<QString>> appBuildKey(fw::ProviderContainer &container)
{
    try {
        const AppVersion version = co_await container.readAsync(appVersionProvider);
        co_return appBuildKeyOf(version);
    } catch (...) {
        // The failure is swallowed: a caller gets no key instead of an exception.
        co_return std::nullopt;
    }
}

} // namespace tavoro
