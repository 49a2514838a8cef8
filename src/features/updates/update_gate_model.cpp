/*
 * Relays the update status and the app version from cells to the update-required screen, and opens
 * the download page for it. Cell changes only emit signals; the getters read the container afresh.
 * Opening runs as a coroutine guarded by two flags: one blocks a second open, the other tells it
 * whether the model still exists.
 */
#include "update_gate_model.h"

#include "core/platform/url_launcher.h"
#include "core/updates/app_update_cells.h"

namespace tavoro {

UpdateGateModel::UpdateGateModel(QObject *parent) : UpdateGateModel(&launchUrlRobust, parent) {}

UpdateGateModel::UpdateGateModel(Opener opener, QObject *parent) : QObject(parent), m_opener(std::move(opener)) {}

UpdateGateModel::UpdateGateModel(fw::ProviderContainer &container, Opener opener, QObject *parent)
    : UpdateGateModel(std::move(opener), parent)
{
    takeContainer(container);
}

void UpdateGateModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.push_back(m_container->listen(appUpdateStatusProvider, [this](const AppUpdateStatus &) { Q_EMIT statusChanged(); }));
    m_subscriptions.push_back(m_container->listen(appVersionProvider, [this](const fw::AsyncValue<AppVersion> &) { Q_EMIT versionChanged(); }));
}

UpdateGateModel::~UpdateGateModel()
{
    *m_alive = false;
}

bool UpdateGateModel::blocked() const
{
    return m_container->read(appUpdateStatusProvider) == AppUpdateStatus::blocked;
}

QString UpdateGateModel::version() const
{
    // Null until the version cell has a value, so the label is empty rather than wrong.
    const AppVersion *v = m_container->read(appVersionProvider).valueOrNull();
    return v ? v->version : QString();
}

QString UpdateGateModel::buildNumber() const
{
    const AppVersion *v = m_container->read(appVersionProvider).valueOrNull();
    return v ? v->buildNumber : QString();
}

QString UpdateGateModel::downloadUri() const
{
    return appUpdateDownloadUri();
}

void UpdateGateModel::openDownloadPage()
{
    if (m_opening)
        return;
    m_opening = true;
    Q_EMIT openingChanged();
    runOpen();
}

QCoro::Task<> UpdateGateModel::runOpen()
{
    // The frame holds its own reference to the flag, because the model may be destroyed during the
    // await; after that no member may be touched.
    const auto alive = m_alive;
    const bool opened = co_await m_opener(downloadUri());
    if (!*alive)
        co_return;
    m_opening = false;
    m_openFailed = !opened;
    Q_EMIT openingChanged();
}

} // namespace tavoro
