/*
 * Holds the parts of the preference cells that need no template: starting a sync push that nobody
 * waits for, and turning a set of ids into a comparable text.
 */
#include "preference_cell.h"

#include "core/sync_port/tavoro_remote_sync_service.h"

#include <QDebug>

#include <algorithm>

namespace tavoro {

void pushActivePreferences(fw::Ref &ref)
{
    std::shared_ptr<TavoroRemoteSyncService> service;
    try {
        service = ref.read(tavoroRemoteSyncServiceProvider);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Sync] pushPreferencesForActiveProfile failed:" << e.what();
        return;
    }
    if (!service)
        return;
    // The service is a parameter, not a capture: the lambda object dies with this statement, while
    // parameters live in the coroutine frame until the push ends.
    [](std::shared_ptr<TavoroRemoteSyncService> s) -> QCoro::Task<> {
        try {
            co_await s->pushPreferencesForActiveProfile();
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Sync] pushPreferencesForActiveProfile failed:" << e.what();
        }
    }(std::move(service));
}

QString hiddenCategoriesStamp(const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    // QSet has no fixed iteration order; sorting makes equal sets give equal text.
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(','));
}

} // namespace tavoro
