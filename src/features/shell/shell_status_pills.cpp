/*
 * Decides which status pills the shell shows for server health and for the catalogue rebuild. Both
 * classes listen to a cell and send changed(), after which their getters read the cell afresh. The
 * health pill also keeps a notice flag with a hide timer, so a change is spelled out for a while
 * and then shrinks to a badge or disappears. A container must be set before the form or phase is
 * read.
 */
#include "shell_status_pills.h"

namespace tavoro {

HealthPillForm healthPillFormOf(const std::optional<PlaylistHealthReport> &report, bool noticeVisible)
{
    // A missing or stale report hides the pill even while a notice is still running.
    if (!report || report->stale)
        return HealthPillForm::idle;
    // An outage stays visible as a badge after its notice ends, while a recovery leaves nothing
    // behind.
    if (!report->health.isReachable())
        return noticeVisible ? HealthPillForm::outage : HealthPillForm::outageBadge;
    return noticeVisible ? HealthPillForm::back : HealthPillForm::idle;
}

QString healthPillKey(HealthPillForm form)
{
    switch (form) {
    case HealthPillForm::outage:
        return QStringLiteral("health-outage");
    case HealthPillForm::outageBadge:
        return QStringLiteral("health-outage-badge");
    case HealthPillForm::back:
        return QStringLiteral("health-back");
    case HealthPillForm::idle:
        break;
    }
    return QStringLiteral("health-idle");
}

ShellHealthPill::ShellHealthPill(QObject *parent) : ShellHealthPill(fw::Clock::instance(), parent) {}

ShellHealthPill::ShellHealthPill(fw::Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock) {}

ShellHealthPill::ShellHealthPill(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent)
    : ShellHealthPill(clock, parent)
{
    takeContainer(container);
}

void ShellHealthPill::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.push_back(m_container->listen(playlistHealthMonitorProvider, [this](const std::optional<PlaylistHealthReport> &report) {
        // Before start() reports still send changed() but raise no notice.
        if (m_started)
            announce(report);
        Q_EMIT changed();
    }));
}

HealthPillForm ShellHealthPill::currentForm() const
{
    return healthPillFormOf(m_container->read(playlistHealthMonitorProvider), m_noticeVisible);
}

void ShellHealthPill::start()
{
    if (m_started)
        return;
    m_started = true;
    const auto &report = m_container->read(playlistHealthMonitorProvider);
    // Notices counted so far are taken as seen. Starting at 3, a report that still says 3 stays
    // quiet and one with 4 is announced.
    m_lastNotice = report ? report->notices : 0;
}

void ShellHealthPill::announce(const std::optional<PlaylistHealthReport> &report)
{
    if (!report || report->notices == m_lastNotice)
        return;
    m_lastNotice = report->notices;
    const bool down = !report->health.isReachable();
    // Each new notice starts the timer again with its own duration. No signal is sent here,
    // because the listener sends changed() right after this call.
    m_hideTimer.start(down ? kOutageNoticeFor : kBackNoticeFor, [this] { hideNotice(); }, *m_clock);
    m_noticeVisible = true;
}

void ShellHealthPill::hideNotice()
{
    m_hideTimer.stop();
    // Without a visible notice the form cannot change, so no signal is sent.
    if (!m_noticeVisible)
        return;
    m_noticeVisible = false;
    Q_EMIT changed();
}

ShellRebuildPill::ShellRebuildPill(QObject *parent) : QObject(parent) {}

ShellRebuildPill::ShellRebuildPill(fw::ProviderContainer &container, QObject *parent) : ShellRebuildPill(parent)
{
    takeContainer(container);
}

void ShellRebuildPill::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    // The passed phase is ignored because phase() reads the cell itself.
    m_subscription = container.listen(catalogRebuildPhaseProvider, [this](CatalogRebuildPhase) { Q_EMIT changed(); });
}

QString ShellRebuildPill::phase() const
{
    switch (m_container->read(catalogRebuildPhaseProvider)) {
    case CatalogRebuildPhase::running:
        return QStringLiteral("running");
    case CatalogRebuildPhase::done:
        return QStringLiteral("done");
    case CatalogRebuildPhase::idle:
        break;
    }
    return QStringLiteral("idle");
}

} // namespace tavoro
