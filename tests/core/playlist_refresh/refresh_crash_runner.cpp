// Child process of the refresh crash test: one Xtream refresh of a profile's playlist into a data
// folder, printing each progress label as it happens so the test can kill it at a chosen point.
// Arguments: data folder, panel address, user name, password.
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/playlist_refresh/xtream_playlist_refresh.h"
#include "core/storage/local_storage.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace tavoro;

// Exits with 2 when arguments are missing, 0 when the refresh finished and 1 when it threw.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first entry is the program itself, so four real arguments make a size of 5 and are read
    // from index 1 on.
    if (args.size() < 5)
        return 2;
    fw::MemorySecretStore secrets;
    fw::SecretStore::setInstance(&secrets);
    int rc = 1;
    // The lambda captures nothing and takes its arguments as parameters, because the coroutine
    // outlives the temporary lambda. The list is copied into the coroutine; code is a reference to
    // rc, which stays alive while main sits in exec().
    [](QStringList a, int &code) -> QCoro::Task<> {
        co_await LocalStorage::init(a[1]);
        LocalStorage storage;
        const QString profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
        PlaylistCatalogCache cache(storage);
        PlaylistRefreshState state(storage, cache);
        Credential credential;
        credential.serverUrl = a[2];
        credential.username = a[3];
        credential.password = a[4];
        RateLimitPacing pacing([] { return std::optional<QDateTime>(); }, {}, {});
        XtreamRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.store = cache._catalogDiskStore();
        in.onProgress = [](double, const QString &label) {
            std::printf("%s\n", label.toUtf8().constData());
            // Output to a pipe is buffered in blocks, so without the flush the parent would see a
            // label long after its moment had passed.
            std::fflush(stdout);
        };
        in.profileId = profile;
        in.service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
        in.cache = &cache;
        in.refreshState = &state;
        in.credentialFingerprint = playlistCredentialFingerprint(credential);
        XtreamPlaylistRefresh run(std::move(in), pacing);
        try {
            co_await run.run();
            std::printf("done\n");
            code = 0;
        } catch (const std::exception &error) {
            std::printf("failed: %s\n", error.what());
        }
        std::fflush(stdout);
        // Quitting goes through the event loop because the coroutine may end before exec() has
        // started, when a direct quit() would have no effect.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }(args, rc);
    app.exec();
    LocalStorage::shutdown();
    return rc;
}
