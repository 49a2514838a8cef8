/*
 * Turns the update status and the published release into the pill's visible state. A status change
 * or the first frame leads to an announcement, which starts the hide timer; a timeout or a tap
 * leads to a dismissal, which is recorded app-wide and blocks later announcements. The container
 * must be taken before any state is read.
 */
#include "shell_update_pill.h"

#include "core/updates/app_update_cells.h"
#include "core/updates/desktop_update_controller.h"
#include "shared/router/app_routes.h"

namespace tavoro {

ShellUpdatePill::ShellUpdatePill(QObject *parent) : ShellUpdatePill(fw::Clock::instance(), parent) {}

ShellUpdatePill::ShellUpdatePill(fw::Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock) {}

ShellUpdatePill::ShellUpdatePill(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent)
    : ShellUpdatePill(clock, parent)
{
    takeContainer(container);
}

void ShellUpdatePill::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.push_back(m_container->listen(appUpdateStatusProvider, [this](const AppUpdateStatus &) {
        if (m_started)
            announce();
    }));
    m_subscriptions.push_back(
        m_container->listen(appReleaseProvider, [this](const fw::AsyncValue<std::optional<AppRelease>> &) { Q_EMIT changed(); }));
}

bool ShellUpdatePill::shown() const
{
    return !m_hidden && !version().isEmpty();
}

QString ShellUpdatePill::version() const
{
    const auto &release = m_container->read(appReleaseProvider);
    const std::optional<AppRelease> *known = release.valueOrNull();
    // A null pointer means the cell has no value, an empty optional a value without a release;
    // both give an empty version, which keeps the pill hidden.
    return known && *known ? (*known)->version : QString();
}

void ShellUpdatePill::start()
{
    if (m_started)
        return;
    m_started = true;
    announce();
}

void ShellUpdatePill::announce()
{
    if (m_container->read(appUpdateStatusProvider) != AppUpdateStatus::updateAvailable || m_container->read(appUpdatePillDismissedProvider))
        return;
    // The 20 s run from the announcement: a version that becomes known 5 s later is visible for 15
    // s.
    m_hideTimer.start(kVisibleFor, [this] { dismiss(); }, *m_clock);
    if (m_hidden) {
        m_hidden = false;
        Q_EMIT changed();
    }
}

void ShellUpdatePill::dismiss()
{
    m_hideTimer.stop();
    if (m_hidden)
        return;
    m_container->read(appUpdatePillDismissedProvider.notifier()).dismiss();
    m_hidden = true;
    Q_EMIT changed();
}

void ShellUpdatePill::startInAppUpdate()
{
    // Read once up front, so the check and the install below use the same version whatever the
    // signal handlers change.
    const QString published = version();
    dismiss();
    Q_EMIT navigate(settingsLocation());
    if (!published.isEmpty())
        m_container->read(desktopUpdateControllerProvider.notifier()).installPublished(published);
}

} // namespace tavoro
