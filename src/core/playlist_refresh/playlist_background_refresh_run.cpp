// The body of one background refresh run: the waits around it, the sibling shortcuts and the
// first-catalogue window.
#include "playlist_background_refresh.h"

#include "framework/caught.h"

#include "core/catalog_store/catalog_publication.h"
#include "playlist_refresh_invalidation.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/storage/local_storage_provider.h"
#include "playlist_refresh_labels.h"
#include "refresh_request_pacing.h"

namespace tavoro {

namespace {

// Used for both the result and the invalidation after a sibling's cache was copied. That copy
// answers with a single yes or no, so there is no per-kind list to pass on.
const QSet<QString> kAllKinds{catalogkind::live, catalogkind::movies, catalogkind::series};

} // namespace

// True once the cell is gone or another run has taken over; the waits and the runner treat both as
// cancellation.
std::function<bool()> PlaylistBackgroundRefreshNotifier::runCancelled(int runId)
{
    // handed to work that may outlive the cell (an after-frame invalidation): it asks the weak
    // handle before this object
    return [weak = weak_from_this(), this, runId] { return weak.expired() || !isCurrent(runId); };
}

// Takes its strings and the service by value because the coroutine is suspended several times and
// must own them. Control can be lost at each wait, so the run asks again whether it is current
// before going on. An early exit returns an empty outcome, not an error.
QCoro::Task<PlaylistRefreshOutcome>
PlaylistBackgroundRefreshNotifier::runRefreshAfterDelay(int runId, bool allowCacheReuse, bool awaitInitialCatalog,
                                                        fw::Millis delay, QString profileId,
                                                        std::shared_ptr<XtreamService> service)
{
    fw::ProviderContainer &container = ref().container();
    // More than a test: when the run is no longer current it also clears m_runningProfile, so call
    // it only where the run returns on true.
    const auto stopped = [this, runId] {
        if (isCurrent(runId))
            return false;
        m_runningProfile.reset();
        return true;
    };
    if (delay > fw::Millis(0)) {
        // A local copy, so the handler below asks the same token the delay was given even if
        // m_runWaits is replaced during the wait.
        const fw::CancelToken waits = m_runWaits;
        bool ended = false;
        try {
            co_await fw::Clock::instance().delay(delay, waits);
        } catch (const fw::ClockStopped &) {
            // Only a stop caused by this run's own token ends it quietly; any other stop of the
            // clock goes on to the caller.
            if (!waits.isCancelled())
                throw;
            ended = true;
        }
        if (ended) {
            // A cancelled wait ends the run whatever isCurrent says, so the profile is cleared
            // here and not through stopped().
            m_runningProfile.reset();
            co_return {};
        }
    }
    // With no delay, this gives control back to the caller before any provider is read.
    co_await yieldToEventLoop();
    if (stopped())
        co_return {};
    // a refresh never overlaps a catalogue preferences rebuild
    const std::shared_ptr<CanonicalRebuildTracker> tracker = container.read(canonicalRebuildTrackerProvider);
    if (tracker->inFlight.isValid() && !tracker->inFlight.isDone()) {
        // Awaits a copy of the task, so a new value in the tracker cannot change what this run is
        // waiting for. A rebuild that fails does not stop the refresh.
        const fw::SharedTask<void> rebuild = tracker->inFlight;
        try {
            co_await rebuild;
        } catch (...) {
            // the rebuild reports its own failures; what still escapes it is logged here
            fw::logCaught("tavoro.refresh", "waiting for the catalogue rebuild");
        }
    }
    if (stopped())
        co_return {};
    logCatalogLine(QStringLiteral("refresh run: awaitInitialCatalog=") +
                   (awaitInitialCatalog ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(" allowCacheReuse=") + (allowCacheReuse ? QStringLiteral("true") : QStringLiteral("false")));
    // Taken once, so both sibling shortcuts judge freshness against the same moment although the
    // wait for the first catalogue may lie between them.
    const QDateTime now = fw::Clock::instance().now().toLocalTime();
    // The first shortcut is tried before the catalogue wait. A hit returns an empty outcome, while
    // the copying shortcut below reports all three kinds.
    if (allowCacheReuse && tryAdoptFreshnessFromIdenticalProfile(profileId, now))
        co_return {};
    if (stopped())
        co_return {};

    const PlaylistRefreshWaits waits = container.read(playlistRefreshWaitsProvider);
    const std::function<bool()> isCancelled = runCancelled(runId);
    if (awaitInitialCatalog) {
        onProgress(runId, 0.0, refresh_label::preparingHome);
        co_await waits.initialCatalog(container, isCancelled);
        if (stopped())
            co_return {};
    }
    if (allowCacheReuse && co_await tryReuseCachedPlaylistFromMatchingProfile(runId, profileId, now)) {
        // The run may have been replaced during the copy. The copied kinds are still reported;
        // only the progress and the wait for the home rails are dropped.
        if (isCurrent(runId)) {
            onProgress(runId, 0.96, refresh_label::preparingHome);
            co_await waits.homeRails(container, isCancelled);
        }
        co_return PlaylistRefreshOutcome{kAllKinds, {}};
    }
    if (stopped())
        co_return {};
    // Judged after all the waits, so it describes the profile as the download starts, not as it
    // was when the run was scheduled.
    const bool cold = isColdCatalogProfile(profileId);
    co_return co_await runRefresh(runId, cold, profileId, std::move(service));
}

QCoro::Task<PlaylistRefreshOutcome> PlaylistBackgroundRefreshNotifier::runRefresh(int runId, bool cold, QString profileId,
                                                                                  std::shared_ptr<XtreamService> service)
{
    fw::ProviderContainer &container = ref().container();
    const PlaylistRefreshWaits waits = container.read(playlistRefreshWaitsProvider);
    const std::function<bool()> isCancelled = runCancelled(runId);
    // Opened before the runner starts, so that its first stage marks find an open window; both
    // ways out below close it again.
    if (cold)
        container.read(catalogColdWindowProvider.notifier()).open();

    PlaylistRefreshRunArgs args;
    args.profileId = profileId;
    args.service = std::move(service);
    args.isCancelled = isCancelled;
    // Narrower than isCancelled: a newer run does not make this true, only the loss of the cell
    // does.
    args.cellsGone = [weak = weak_from_this(), this] { return weak.expired() || !mounted(); };
    // Keeps a handle on the shared set before args is moved into the runner. The stage callback
    // fills it and the failure path reads it.
    const std::shared_ptr<QSet<QString>> coldDelivered = args.coldDeliveredKinds;
    if (cold) {
        args.onCategoriesPublished = [this, runId, &container](const QString &kind) {
            if (isCurrent(runId))
                container.read(catalogPublicationProvider.notifier()).categoriesPublished(kind);
        };
        args.onColdStage = [this, runId, &container, coldDelivered](const QString &kind, ColdCatalogStage stage) {
            if (!isCurrent(runId))
                return;
            // Only this stage counts a kind as delivered; other stages just mark the window.
            if (stage == ColdCatalogStage::canonicalReady)
                coldDelivered->insert(kind);
            container.read(catalogColdWindowProvider.notifier()).mark(kind, stage);
        };
    }
    // A cold run squeezes the runner's 0 to 1 into 0 to coldProgressShare, the value reported
    // again when the home rails wait begins.
    const double share = cold ? background_refresh::coldProgressShare : 1.0;
    args.onProgress = [this, runId, share](double progress, const QString &label) {
        onProgress(runId, progress * share, label);
    };

    const auto closeColdWindow = [this, cold, &container] {
        if (cold && mounted())
            container.read(catalogColdWindowProvider.notifier()).close();
    };
    const PlaylistRefreshRunner runner = container.read(playlistRefreshRunnerProvider);
    PlaylistRefreshOutcome outcome;
    // C++ forbids co_await inside a handler, so the exception is kept and the waiting is done
    // after the try block.
    std::exception_ptr failure;
    try {
        outcome = co_await runner(container, std::move(args));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // a first download that delivered some kinds says which ones are missing
        if (cold && !isPlaylistRefreshCancelled(failure) && !coldDelivered->isEmpty() && isCurrent(runId)) {
            // If only live arrived, the list becomes movies, series. A cancelled run, or one that
            // delivered nothing, leaves the earlier list as it was.
            m_undeliveredKinds.clear();
            for (const QString &kind : playlistRefreshKinds)
                if (!coldDelivered->contains(kind))
                    m_undeliveredKinds << kind;
            onProgress(runId, background_refresh::coldProgressShare, refresh_label::preparingHome);
            co_await waits.homeRails(container, isCancelled);
        }
        closeColdWindow();
        std::rethrow_exception(failure);
    }
    // A warm run that changed only live, or nothing, skips the rails wait.
    if (isCurrent(runId) && (cold || outcome.delivered.contains(catalogkind::movies) ||
                             outcome.delivered.contains(catalogkind::series))) {
        onProgress(runId, cold ? background_refresh::coldProgressShare : 0.97, refresh_label::preparingHome);
        co_await waits.homeRails(container, isCancelled);
    }
    closeColdWindow();
    co_return outcome;
}

// Tries the fresh siblings in order and stops at the first whose cache can be copied. False means
// none could, and the caller goes on to a download.
QCoro::Task<bool> PlaylistBackgroundRefreshNotifier::tryReuseCachedPlaylistFromMatchingProfile(int runId, QString id,
                                                                                                 QDateTime now)
{
    fw::ProviderContainer &container = ref().container();
    const std::shared_ptr<LocalStorage> store = container.read(localStorageProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = container.read(playlistCatalogCacheProvider);
    std::optional<Sibling> copied;
    for (const Sibling &sibling : freshSiblingProfiles(id, now)) {
        onProgress(runId, 0.96, refresh_label::saving);
        if (co_await cache->copyPlaylistCatalogCacheFromProfile(sibling.id, id)) {
            copied = sibling;
            break;
        }
    }
    if (!copied)
        co_return false;
    if (mounted()) {
        PlaylistRefreshState facts(*store, *cache);
        // Stores the sibling's refresh time, not the present one, so copying does not make old
        // data look new: lists fetched at 09:00 and copied at 11:00 still count as 09:00. The
        // facts are written before the invalidations below, so readers that load again find them.
        facts.setPlaylistLastSuccessfulRefreshAt(copied->refreshedAt, id);
        if (const std::optional<QString> signature = facts.getPlaylistContentSignature(copied->id))
            facts.setPlaylistContentSignature(*signature, id);
        _invalidateXtreamPlaylistProviders(container, kAllKinds);
        container.invalidate(playlistLastSuccessfulRefreshProvider);
    }
    co_return true;
}

} // namespace tavoro
