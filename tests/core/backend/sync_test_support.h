// A signed-in device with the account's profile "Anna" active, its sync service and cells.
#pragma once

#include "backend_test_support.h"

#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_sync_service.h"
#include "core/history/favorites_store.h"
#include "core/history/history_sync.h"
#include "core/history/watch_history_store.h"
#include "core/profiles/active_profile.h"

namespace tavoro::testing {

// For tests that look at one device from both sides: the local stores through storage, the account
// through the fake backend. Another device is played by changing the backend directly.
class SyncTest : public BackendTest {
protected:
    void SetUp() override
    {
        // Comes first, as the backend, storage and client used below are the base fixture's.
        BackendTest::SetUp();
        // The profile must be on the account before the hydrate below, which copies it to the
        // device; at(0) relies on that.
        remoteId = backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a02"));
        cells = makeCells({backendSyncServiceOverride()});
        service = std::dynamic_pointer_cast<BackendSyncService>(cells->read(tavoroRemoteSyncServiceProvider));
        signIn();
        run(service->hydrateRemoteProfiles());
        profile = storage->getViewerProfiles().at(0);
        cells->read(activeProfileIdProvider.notifier()).activate(profile.id, *storage);
    }
    void TearDown() override
    {
        // Reference first, then the container, and both before the base fixture takes down what
        // they use.
        service.reset();
        cells.reset();
        BackendTest::TearDown();
    }

    QStringList localFavorites() const { return FavoritesStore(*storage).allFavorites(); }
    QStringList remoteFavorites() const
    {
        QStringList out;
        for (const QJsonValue &v : backend.favoritesOf(remoteId))
            out.append(v.toObject().value("type").toString() + QLatin1Char('_') + v.toObject().value("item_id").toString());
        out.sort();
        return out;
    }
    // Goes through the client and past the sync service, so the device learns of it only by
    // pulling.
    void putRemoteFavorites(const QList<BackendFavorite> &favorites) { run(client->putFavorites(remoteId, favorites)); }
    bool dirty() const { return HistorySync(*storage).getDirtyRemoteProfileIds().contains(profile.id); }
    // Counts uploads of one part of the profile: "favorites" counts PUTs to /profiles/, the remote
    // id, then /favorites.
    int puts(const char *what) const
    {
        return backend.requestsTo(QStringLiteral("PUT"), QStringLiteral("/profiles/") + remoteId + QLatin1Char('/') + QString::fromLatin1(what));
    }

    QString remoteId;
    ViewerProfile profile;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::shared_ptr<BackendSyncService> service;
};

} // namespace tavoro::testing
