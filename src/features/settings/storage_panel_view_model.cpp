/*
 * Shows and changes the download folder and empties the app's caches, working through the
 * container's providers. The folder is not stored here: the getters read their cells anew, and the
 * subscriptions just emit changed. Opening the folder and clearing the cache are coroutines that
 * may outlast the object, so each copies m_alive before it waits and checks the copy afterwards.
 * The container must be in place before a getter or an action runs.
 */
#include "storage_panel_view_model.h"

#include "app_cache_reset.h"
#include "core/observability/report_error.h"
#include "core/offline/offline_downloads.h"
#include "core/platform/url_launcher.h"
#include "core/prefs/refresh_preferences.h"
#include "l10n/language_controller.h"
#include "shared/toast_service.h"

#include <QUrl>

namespace tavoro {

namespace {

void toast(const QString &key)
{
    ToastService::instance()->show({.text = LanguageController::instance()->message(key, {})});
}

} // namespace

StoragePanelViewModel::StoragePanelViewModel(QObject *parent) : QObject(parent) {}

StoragePanelViewModel::StoragePanelViewModel(fw::ProviderContainer &cells, QObject *parent) : QObject(parent)
{
    takeContainer(cells);
}

void StoragePanelViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // listening keeps the folder in use worked out while the panel is shown
    m_subscriptions.push_back(m_cells->listen(offlineDownloadDirectoryProvider, [this](const auto &) { Q_EMIT changed(); }));
    m_subscriptions.push_back(m_cells->listen(offlineDownloadEffectivePathProvider, [this](const auto &) { Q_EMIT changed(); }));
}

StoragePanelViewModel::~StoragePanelViewModel()
{
    *m_alive = false;
}

QString StoragePanelViewModel::effectivePath() const
{
    const fw::AsyncValue<QString> path = m_cells->read(offlineDownloadEffectivePathProvider);
    // Loading and failure both give an empty text, which openFolderTask takes as nothing to open.
    return path.isLoading() || path.hasError() ? QString() : path.valueOr(QString());
}

bool StoragePanelViewModel::ownFolder() const
{
    // An empty optional stands for the default folder; it is what useDefaultFolder passes on.
    return m_cells->read(offlineDownloadDirectoryProvider).has_value();
}

void StoragePanelViewModel::openFolder()
{
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine
    // frame, while captures would vanish with the temporary lambda at the end of this statement,
    // possibly with the task still waiting.
    [](StoragePanelViewModel *self) -> QCoro::Task<> { co_await self->openFolderTask(); }(this);
}

QCoro::Task<> StoragePanelViewModel::openFolderTask()
{
    const QString path = effectivePath();
    if (path.isEmpty())
        co_return;
    // The copy keeps the flag readable after the object, and m_alive with it, is gone.
    const auto alive = m_alive;
    // the user's own download folder may be shown in the file browser
    addLaunchableFolder(path);
    const bool opened = co_await launchUrlRobust(QUrl::fromLocalFile(path).toString());
    if (!opened && *alive)
        toast(QStringLiteral("offlineDownloadsOpenFolderFailed"));
}

void StoragePanelViewModel::chooseFolder(const QString &choice)
{
    const QUrl url(choice);
    const QString path = url.isLocalFile() ? url.toLocalFile() : choice;
    // Trimming serves the blank check only; the path is passed on with its spaces.
    if (path.trimmed().isEmpty())
        return;
    setFolder(path, QStringLiteral("offlineDownloadsFolderUpdated"));
}

void StoragePanelViewModel::useDefaultFolder()
{
    setFolder(std::nullopt, QStringLiteral("offlineDownloadsFolderReset"));
}

void StoragePanelViewModel::setFolder(const std::optional<QString> &folder, const QString &doneKey)
{
    // Must come before the invalidation, or the records could be read against the old folder.
    m_cells->read(offlineDownloadDirectoryProvider.notifier()).setDirectory(folder);
    // the download records are read again against the new folder
    m_cells->invalidate(offlineDownloadsProvider);
    toast(doneKey);
}

void StoragePanelViewModel::clearCache()
{
    if (m_clearing)
        return;
    [](StoragePanelViewModel *self) -> QCoro::Task<> { co_await self->clearCacheTask(); }(this);
}

QCoro::Task<> StoragePanelViewModel::clearCacheTask()
{
    // Checked here too because the task is public and can be started without clearCache. Nothing
    // waits between this check and setting the flag, so a second call on the same thread cannot
    // slip in.
    if (m_clearing)
        co_return;
    const auto alive = m_alive;
    m_clearing = true;
    Q_EMIT clearingChanged();
    // Keeps the exception past the handler, so success and failure share the alive check and the
    // reset of the flag below.
    std::exception_ptr failure;
    try {
        // Held in a local, which lives in the coroutine frame, so the callable lasts as long as
        // the wait on it.
        const AppCacheReset reset = m_cells->read(appCacheResetProvider);
        co_await reset();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // Reset after a failure as well; otherwise the guard would refuse every later attempt.
    m_clearing = false;
    Q_EMIT clearingChanged();
    if (failure) {
        // what was emptied before the failing step stays empty; nothing claims success
        reportException(failure, {}, QStringLiteral("clear_app_cache"));
        co_return;
    }
    toast(QStringLiteral("appCacheCleared"));
}

} // namespace tavoro
