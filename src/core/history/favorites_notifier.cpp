/*
 * Keeps the on-screen set of favourites in step with storage and the account. A change is written
 * to FavoritesStore first, then the set is read back and published, and last an upload is started
 * that the caller does not wait for.
 */
#include "favorites_notifier.h"

#include "core/sync_port/tavoro_remote_sync_service.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "favorites_store.h"

#include <QDebug>

namespace tavoro {

namespace {

void favoritesPushInBackground(std::shared_ptr<TavoroRemoteSyncService> service)
{
    if (!service)
        return;
    // The service is a parameter, not a capture: parameters live in the coroutine frame, while
    // captures would vanish with the temporary lambda. Nobody awaits this task, so errors are
    // logged here.
    [](std::shared_ptr<TavoroRemoteSyncService> s) -> QCoro::Task<> {
        try {
            co_await s->pushFavoritesForActiveProfile();
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Sync] pushFavoritesForActiveProfile failed:" << e.what();
        }
    }(std::move(service));
}

} // namespace

QSet<QString> FavoritesNotifier::build()
{
    watchProfileScope(ref());
    const QStringList keys = FavoritesStore(*ref().read(localStorageProvider)).allFavorites();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

QList<qint64> FavoritesNotifier::idsWithPrefix(const QSet<QString> &keys, const QString &prefix)
{
    QList<qint64> ids;
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 id = QStringView(key).mid(prefix.size()).toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

bool FavoritesNotifier::isFavorite(const QString &type, qint64 id) const
{
    // Without a state yet nothing counts as a favourite, so toggle would add.
    const auto *current = stateOrNull();
    return current && current->contains(favoriteKey(type, id));
}

QCoro::Task<> FavoritesNotifier::toggle(QString type, qint64 id)
{
    co_await setFavorite(type, id, !isFavorite(type, id));
}

QCoro::Task<> FavoritesNotifier::setFavorite(QString type, qint64 id, bool favourite)
{
    auto self = retainSelf();
    // The store holds only a reference, so this pointer keeps the storage alive across the awaits.
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    FavoritesStore store(*storage);
    if (favourite)
        co_await store.addFavorite(type, id);
    else
        co_await store.removeFavorite(type, id);
    if (!mounted())
        co_return;
    // Reading back rather than editing the set keeps the state true when the store refused the
    // change, for instance for id 0.
    const QStringList keys = store.allFavorites();
    setState(QSet<QString>(keys.cbegin(), keys.cend()));
    std::shared_ptr<TavoroRemoteSyncService> service;
    try {
        service = ref().read(tavoroRemoteSyncServiceProvider);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Sync] pushFavoritesForActiveProfile failed:" << e.what();
    }
    favoritesPushInBackground(std::move(service));
}

} // namespace tavoro
