/*
 * Combines two cells, whether downloads exist and whether the backend is reachable, into one flag
 * for QML. follow() watches the first cell for good; onDownloads() opens and closes the watch on
 * the second, and update() works out the flag from both.
 */
#include "offline_login_notice_model.h"

#include "auth_cells.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/offline/offline_library_data.h"
#include "framework/qml_container.h"

namespace tavoro {

OfflineLoginNoticeModel::OfflineLoginNoticeModel(QObject *parent) : QObject(parent) {}

void OfflineLoginNoticeModel::classBegin()
{
    // an engine given no cells (a layout test) leaves it without
    m_cells = fw::containerOf(this);
    follow();
}

OfflineLoginNoticeModel::OfflineLoginNoticeModel(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(&cells)
{
    follow();
}

OfflineLoginNoticeModel::~OfflineLoginNoticeModel() = default;

void OfflineLoginNoticeModel::follow()
{
    if (!m_cells)
        return;
    m_bridge = std::make_unique<fw::QmlCellBridge>(*m_cells);
    m_bridge->bind(deviceHasDownloadsProvider, [this](bool present) { onDownloads(present); });
    onDownloads(m_bridge->readOr(deviceHasDownloadsProvider, false));
}

void OfflineLoginNoticeModel::onDownloads(bool present)
{
    // m_hasDownloads starts false, so a first reading of false opens no subscription. The check
    // also keeps a repeated true from subscribing again.
    if (present == m_hasDownloads)
        return;
    m_hasDownloads = present;
    if (present)
        m_reachable = m_cells->listen(backendReachableProvider, [this](const fw::AsyncValue<bool> &) { update(); });
    else
        m_reachable.close();
    // Called directly as well as from the subscription, because losing the downloads must hide the
    // notice and the closed subscription can no longer report it.
    update();
}

void OfflineLoginNoticeModel::update()
{
    bool unreachable = false;
    if (m_hasDownloads) {
        // not yet probed counts as reachable: the notice never flashes on a working connection
        const fw::AsyncValue<bool> reachable = m_cells->read(backendReachableProvider);
        const bool *value = reachable.valueOrNull();
        // Only a known false counts: a null value or true leaves the notice hidden.
        unreachable = value && !*value;
    }
    const bool shown = m_hasDownloads && unreachable;
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace tavoro
