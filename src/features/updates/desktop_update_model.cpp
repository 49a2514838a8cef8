/*
 * Presents the update controller's state to QML as plain strings, numbers and flags. Nothing is
 * cached: each state getter reads the container afresh, and the listeners set up in takeContainer
 * only tell QML when to read again. The actions go the other way, through the notifiers of the
 * same providers. The container has to be handed over before any getter except supported() is
 * used, since the pointer is null until then.
 */
#include "desktop_update_model.h"

#include "core/updates/desktop_update_controller.h"
#include "core/updates/release_notes_prompt.h"

namespace tavoro {

namespace {
// The failed case leaves the switch and shares the final return, so a value outside the enum also
// reads as "failed". Without a default, the compiler can warn when a new stage is not handled.
QString stageName(DesktopUpdateStage stage)
{
    switch (stage) {
    case DesktopUpdateStage::idle:
        return QStringLiteral("idle");
    case DesktopUpdateStage::checking:
        return QStringLiteral("checking");
    case DesktopUpdateStage::available:
        return QStringLiteral("available");
    case DesktopUpdateStage::upToDate:
        return QStringLiteral("upToDate");
    case DesktopUpdateStage::downloading:
        return QStringLiteral("downloading");
    case DesktopUpdateStage::launching:
        return QStringLiteral("launching");
    case DesktopUpdateStage::failed:
        break;
    }
    return QStringLiteral("failed");
}
} // namespace

DesktopUpdateModel::DesktopUpdateModel(QObject *parent) : QObject(parent) {}

DesktopUpdateModel::DesktopUpdateModel(fw::ProviderContainer &container, QObject *parent) : DesktopUpdateModel(parent)
{
    takeContainer(container);
}

void DesktopUpdateModel::takeContainer(fw::ProviderContainer &container)
{
    // Held as a plain pointer and not owned, so the container must outlive its use here.
    m_container = &container;
    // One signal stands for all the properties taken from the update state, so a single change
    // makes QML read them all again.
    m_subscriptions.push_back(m_container->listen(desktopUpdateControllerProvider, [this](const DesktopUpdateState &) { Q_EMIT stateChanged(); }));
    m_subscriptions.push_back(
        m_container->listen(releaseNotesHistoryRequestProvider, [this](const ReleaseNotesHistoryRequest::State &) { Q_EMIT releaseNotesLoadingChanged(); }));
}

bool DesktopUpdateModel::supported() const
{
    return desktopSelfUpdateSupported;
}

QString DesktopUpdateModel::stage() const
{
    return stageName(m_container->read(desktopUpdateControllerProvider).stage);
}

bool DesktopUpdateModel::busy() const
{
    return m_container->read(desktopUpdateControllerProvider).busy();
}

QString DesktopUpdateModel::version() const
{
    return m_container->read(desktopUpdateControllerProvider).version.value_or(QString());
}

double DesktopUpdateModel::progress() const
{
    // Zero would look like a download that has just begun, so an unknown share is given as -1,
    // outside the range of real values.
    return m_container->read(desktopUpdateControllerProvider).progress.value_or(-1.0);
}

QString DesktopUpdateModel::error() const
{
    return m_container->read(desktopUpdateControllerProvider).error.value_or(QString());
}

bool DesktopUpdateModel::offersInstall() const
{
    const DesktopUpdateState &state = m_container->read(desktopUpdateControllerProvider);
    // Both parts count: a version can still be known in another stage, such as after a failed
    // install, and the button then checks again instead of installing.
    return state.stage == DesktopUpdateStage::available && state.version;
}

QString DesktopUpdateModel::statusKey() const
{
    // Idle, available and downloading have no status line and fall through to the empty key.
    const DesktopUpdateState &state = m_container->read(desktopUpdateControllerProvider);
    switch (state.stage) {
    case DesktopUpdateStage::checking:
        return QStringLiteral("appUpdateChecking");
    case DesktopUpdateStage::upToDate:
        return QStringLiteral("appUpdateUpToDate");
    case DesktopUpdateStage::launching:
        return QStringLiteral("appUpdateLaunching");
    case DesktopUpdateStage::failed:
        // a known release means the install failed, not the check
        return state.version ? QStringLiteral("appUpdateInstallFailed") : QStringLiteral("appUpdateCheckFailed");
    case DesktopUpdateStage::idle:
    case DesktopUpdateStage::available:
    case DesktopUpdateStage::downloading:
        break;
    }
    return {};
}

bool DesktopUpdateModel::releaseNotesLoading() const
{
    return m_container->read(releaseNotesHistoryRequestProvider).loading;
}

void DesktopUpdateModel::activate()
{
    auto &controller = m_container->read(desktopUpdateControllerProvider.notifier());
    // Decided from the state at the moment of the press, not from what the button last showed.
    if (offersInstall())
        controller.install();
    else
        controller.check();
}

void DesktopUpdateModel::check()
{
    m_container->read(desktopUpdateControllerProvider.notifier()).check();
}

void DesktopUpdateModel::showReleaseNotes()
{
    // This only places the request. ReleaseNotesModel listens to the same provider, loads the
    // notes and answers with loaded() once the history is open.
    m_container->read(releaseNotesHistoryRequestProvider.notifier()).request();
}

} // namespace tavoro
