/*
 * Carries out one refresh for a profile and returns the kinds it changed. It gathers the
 * credential, settings and stores from the container, then hands them to the Xtream or the M3U
 * refresh, depending on the credential. Both paths meet again at a cancellation check, after which
 * the refresh time is stored and the readers are invalidated. An exception on the way skips those
 * last steps, so a failed run leaves the stored time alone.
 */
#include "playlist_background_refresh.h"

#include "core/api/xtream_providers.h"
#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/lifecycle/app_foreground.h"
#include "core/observability/report_error.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/storage/local_storage_provider.h"
#include "m3u_playlist_refresh.h"
#include "playlist_refresh_invalidation.h"
#include "refresh_request_pacing.h"
#include "xtream_playlist_refresh.h"

#include <QThread>

#include <stdexcept>

namespace tavoro {

QCoro::Task<PlaylistRefreshOutcome> _refreshXtreamPlaylistFromRef(fw::ProviderContainer &container,
                                                                   PlaylistRefreshRunArgs args)
{
    if (args.profileId.isEmpty())
        throw std::logic_error("No active profile");
    const std::shared_ptr<LocalStorage> storage = container.read(localStorageProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = container.read(playlistCatalogCacheProvider);
    PlaylistRefreshState facts(*storage, *cache);
    // The profile's own stored credential comes first; the container's current one is only a
    // fallback.
    std::optional<Credential> credential = storage->getCredential(args.profileId);
    if (!credential)
        credential = container.read(credentialProvider);

    // Hidden sets and preferences are copied before the download, so one run works with one set of
    // settings even if the user changes them meanwhile.
    const HiddenCategoriesByKind hidden{{catalogkind::live, container.read(hiddenLiveCategoryIdsProvider)},
                                        {catalogkind::movies, container.read(hiddenVodCategoryIdsProvider)},
                                        {catalogkind::series, container.read(hiddenSeriesCategoryIdsProvider)}};
    const std::optional<CatalogDiskStore> store = container.read(catalogDiskStoreProvider);
    const CatalogProfilePreferences preferences = container.read(catalogProfilePreferencesProvider);
    std::optional<QString> fingerprint;
    if (credential)
        fingerprint = playlistCredentialFingerprint(*credential);

    PlaylistRefreshOutcome outcome;
    // A missing credential also takes this path, since the service can do the work; the
    // fingerprint then stays unset.
    if (!credential || !credential->isM3u()) {
        if (!args.service)
            throw std::logic_error("No playlist service");
        // Shared by two callbacks: pacing knows only the time left, so its label is shown with the
        // last progress the refresh reported, such as 0.4 during a pause at 0.4.
        auto tracked = std::make_shared<double>(0.0);
        const auto onProgress = args.onProgress;
        const std::shared_ptr<XtreamService> service = args.service;
        RateLimitPacing pacing([service] { return service->rateLimitedUntil(); },
                               [tracked, onProgress](fw::Millis left) {
                                   if (onProgress)
                                       onProgress(*tracked, rateLimitedPlaylistRefreshLabel(left));
                               },
                               args.isCancelled);
        XtreamRefreshInputs in;
        in.preferences = preferences;
        in.store = store;
        in.foregroundGate = container.read(appForegroundGateProvider);
        in.hidden = hidden;
        in.isCancelled = args.isCancelled;
        in.onCategoriesPublished = args.onCategoriesPublished;
        in.onColdStage = args.onColdStage;
        in.onProgress = [tracked, onProgress](double progress, const QString &label) {
            *tracked = progress;
            if (onProgress)
                onProgress(progress, label);
        };
        in.profileId = args.profileId;
        in.service = service;
        // The cache and refreshState pointers are borrowed. They stay valid because this
        // coroutine's frame holds both owners until the awaited run ends.
        in.cache = cache.get();
        in.refreshState = &facts;
        in.credentialFingerprint = fingerprint;
        in.processorCount = QThread::idealThreadCount();
        XtreamPlaylistRefresh run(std::move(in), pacing);
        const XtreamRefreshResult result = co_await run.run();
        if (pacing.pauses() > 0)
            reportError(rateLimitedRefreshCompletedText(pacing.pauses(), pacing.waited()), {},
                        QStringLiteral("playlist refresh"), true);
        // Only changed kinds count as delivered, so readers of an unchanged kind are not
        // invalidated.
        outcome.delivered = result.changed;
        outcome.partial = result.partial;
    } else {
        M3uRefreshInputs in;
        in.preferences = preferences;
        in.credentialFingerprint = fingerprint.value_or(QString());
        in.store = store;
        in.hidden = hidden;
        in.isCancelled = args.isCancelled;
        in.playlistUrl = credential->m3uUrl.value_or(QString());
        in.onProgress = args.onProgress;
        in.profileId = args.profileId;
        in.cache = cache.get();
        in.refreshState = &facts;
        // On false, delivered stays empty, but the run still goes on to store its refresh time.
        if (co_await refreshM3uPlaylistCache(std::move(in)))
            outcome.delivered = {catalogkind::live, catalogkind::movies, catalogkind::series};
    }

    // the session may have closed while the lists downloaded
    if ((args.cellsGone && args.cellsGone()) || (args.isCancelled && args.isCancelled()))
        throw PlaylistRefreshCancelled();
    // Stored even if nothing changed, as an unchanged playlist is still a successful refresh. It
    // must come before the invalidation of playlistLastSuccessfulRefreshProvider below, so that a
    // new read finds this time.
    facts.setPlaylistLastSuccessfulRefreshAt(fw::Clock::instance().now().toLocalTime(), args.profileId);
    // Runs after the next frame, when this coroutine may have ended, so the callback holds its own
    // copy of isCancelled and asks it again then. With no delivered kinds nothing is scheduled.
    invalidateXtreamPlaylistProvidersAfterFrame(container, outcome.delivered, *args.coldDeliveredKinds,
                                                [isCancelled = args.isCancelled] { return !isCancelled || !isCancelled(); });
    container.invalidate(playlistLastSuccessfulRefreshProvider);
    co_return outcome;
}

} // namespace tavoro
