/*
 * Turns changes of settings, hidden categories, active profile and background refresh into rebuild
 * runs that do not overlap. Changes pass through schedule() and its delay, while the end of a
 * refresh goes directly to start(), which starts a run, puts it off or marks a rerun.
 * rebuildStaleKinds() then collects the inputs, awaits the rebuild and invalidates what depends on
 * the changed kinds. The phase notifier shows this as running, then done for a while, then idle.
 * The task in flight is kept in a tracker taken from the container.
 */
#include "catalog_preferences_rebuilder.h"

#include "catalog_preferences_rebuild.h"
#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/home/home_genre_rows.h"
#include "core/observability/report_error.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "playlist_background_refresh.h"
#include "playlist_refresh_invalidation.h"
#include "refresh_request_pacing.h"

namespace tavoro {

void CatalogRebuildPhaseNotifier::running()
{
    // A return to idle still pending from the previous run would otherwise end the running phase
    // too early.
    m_timer.stop();
    setState(CatalogRebuildPhase::running);
}

void CatalogRebuildPhaseNotifier::finished(bool changed)
{
    m_timer.stop();
    // A run that changed nothing skips the done phase.
    if (!changed) {
        setState(CatalogRebuildPhase::idle);
        return;
    }
    setState(CatalogRebuildPhase::done);
    // The timer holds only a weak reference, and the callback tests it before touching this, as
    // the notifier may be gone by then.
    std::weak_ptr<NotifierBase> weak = retainSelf();
    m_timer.start(doneShownFor, [this, weak] {
        if (!weak.expired() && mounted())
            setState(CatalogRebuildPhase::idle);
    });
}

CatalogPreferencesRebuilder::CatalogPreferencesRebuilder(fw::ProviderContainer &container)
    : m_container(container), m_tracker(container.read(canonicalRebuildTrackerProvider))
{
}

CatalogPreferencesRebuilder::~CatalogPreferencesRebuilder()
{
    dispose();
}

// The object must be owned by a shared_ptr, because start() calls shared_from_this().
void CatalogPreferencesRebuilder::attach()
{
    const auto again = [this](const auto &) { schedule(); };
    m_subscriptions.push_back(m_container.listen(catalogProfilePreferencesProvider, again));
    m_subscriptions.push_back(m_container.listen(hiddenVodCategoryIdsProvider, again));
    m_subscriptions.push_back(m_container.listen(hiddenSeriesCategoryIdsProvider, again));
    m_subscriptions.push_back(m_container.listen(hiddenLiveCategoryIdsProvider, again));
    m_subscriptions.push_back(m_container.listen(activeProfileIdProvider, again));
    m_subscriptions.push_back(m_container.listen(
        playlistBackgroundRefreshProvider, [this](const PlaylistRefreshRunState *previous, const PlaylistRefreshRunState &next) {
            // Only the step out of refreshing counts, not other state updates. A refresh that did
            // not complete passes no delivered kinds but still leads to a start.
            if (previous && previous->phase == PlaylistRefreshPhase::refreshing &&
                next.phase != PlaylistRefreshPhase::refreshing)
                onRefreshEnded(next.phase == PlaylistRefreshPhase::completed ? next.deliveredKinds : QSet<QString>());
        }));
    // One run is scheduled without any change, so settings that were already stale before the
    // listeners existed are picked up.
    schedule();
}

void CatalogPreferencesRebuilder::schedule()
{
    if (m_disposed)
        return;
    m_settle.start(settleDelay, [this] { start(false); });
}

void CatalogPreferencesRebuilder::onRefreshEnded(const QSet<QString> &deliveredKinds)
{
    // Added up rather than replaced: if a run is in flight, the kinds of several refreshes wait
    // here until the next run takes them.
    m_refreshedKinds += deliveredKinds;
    // A settings change held back during the refresh makes this a full run; without one only the
    // repair is started.
    const bool deferred = std::exchange(m_deferredDuringRefresh, false);
    start(!deferred);
}

// Does not cancel a run in flight: that run holds its own reference, sees the flag when it next
// asks whether to go on, and then leaves the phase alone. Calling it again, as the destructor
// does, changes nothing.
void CatalogPreferencesRebuilder::dispose()
{
    m_disposed = true;
    m_settle.stop();
    m_subscriptions.clear();
}

void CatalogPreferencesRebuilder::start(bool repairOnly)
{
    if (m_disposed)
        return;
    if (m_container.read(playlistBackgroundRefreshProvider).phase == PlaylistRefreshPhase::refreshing) {
        // a repair-only start is dropped: the end of the refresh starts one anyway
        if (!repairOnly)
            m_deferredDuringRefresh = true;
        return;
    }
    // Only one run at a time: a request made meanwhile is kept as a flag, so several of them lead
    // to a single rerun.
    if (m_tracker->inFlight.isValid() && !m_tracker->inFlight.isDone()) {
        (repairOnly ? m_pendingRepairRerun : m_pendingFullRerun) = true;
        return;
    }
    ++m_runsStarted;
    // self and repair are parameters, not captures: parameters are copied into the coroutine
    // frame, whereas captures would die with the temporary lambda at the first suspension. self
    // keeps the rebuilder alive until the run ends.
    m_tracker->inFlight = fw::SharedTask<void>::start(
        [](std::shared_ptr<CatalogPreferencesRebuilder> self, bool repair) -> QCoro::Task<> {
            co_await self->rebuildStaleKinds(repair);
            // Must come before the reruns below: start() would otherwise find this run still in
            // flight and only set the flag again.
            self->m_tracker->inFlight.reset();
            if (self->m_disposed)
                co_return;
            // A full run includes the repair, so it settles both flags.
            if (self->m_pendingFullRerun) {
                self->m_pendingFullRerun = false;
                self->m_pendingRepairRerun = false;
                self->start(false);
            } else if (std::exchange(self->m_pendingRepairRerun, false)) {
                self->start(true);
            }
        }(shared_from_this(), repairOnly));
    // a run with nothing to wait for has ended already
    if (m_tracker->inFlight.isDone())
        m_tracker->inFlight.reset();
}

QCoro::Task<> CatalogPreferencesRebuilder::rebuildStaleKinds(bool repairOnly)
{
    // Taken before the first await, so kinds delivered while this run is going are left for the
    // next one.
    const QSet<QString> refreshed = std::exchange(m_refreshedKinds, {});
    const std::optional<QString> id = m_container.read(activeProfileIdProvider);
    const std::optional<CatalogDiskStore> store = m_container.read(catalogDiskStoreProvider);
    if (!id || id->isEmpty() || !store)
        co_return;
    const std::shared_ptr<LocalStorage> storage = m_container.read(localStorageProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = m_container.read(playlistCatalogCacheProvider);
    // Lives in this frame, as do the two shared pointers behind it, because the rebuild uses it
    // through a plain pointer across its awaits.
    PlaylistRefreshState facts(*storage, *cache);
    const QString profileId = *id;
    bool announced = false;

    CatalogRebuildInputs in{.profileId = profileId, .store = *store};
    in.preferences = m_container.read(catalogProfilePreferencesProvider);
    in.hidden = {{catalogkind::movies, m_container.read(hiddenVodCategoryIdsProvider)},
                 {catalogkind::series, m_container.read(hiddenSeriesCategoryIdsProvider)},
                 {catalogkind::live, m_container.read(hiddenLiveCategoryIdsProvider)}};
    in.refreshState = &facts;
    // Compares with the id read at the start, so a profile switch during the run stops further
    // builds and keeps the results from being announced for the wrong profile.
    const auto sameProfile = [this, profileId] {
        return !m_disposed && m_container.read(activeProfileIdProvider) == profileId;
    };
    // A settings change does not stop the run; it goes through schedule() and leads to another
    // one.
    in.shouldContinue = [this, sameProfile] {
        return sameProfile() &&
               m_container.read(playlistBackgroundRefreshProvider).phase != PlaylistRefreshPhase::refreshing;
    };
    // Capturing the local by reference works because the callback is called only while this frame
    // awaits the rebuild.
    in.announce = [this, &announced] {
        announced = true;
        if (!m_disposed)
            m_container.read(catalogRebuildPhaseProvider.notifier()).running();
    };
    // Once the refresh phase reads refreshing, shouldContinue turns false and the remaining
    // repairs of this run are left out.
    in.requestForcedRefresh = [this, sameProfile] {
        if (sameProfile())
            m_container.read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis(0));
    };
    in.refreshedKinds = refreshed;

    QSet<QString> changed;
    try {
        const CatalogRebuildOutcome outcome = co_await rebuildStaleCatalogKinds(std::move(in), repairOnly);
        changed = outcome.changed();
        if (!changed.isEmpty() && sameProfile()) {
            // The stored genre rows go first, so that cells computed again after the invalidation
            // do not meet rows of the old catalogue.
            co_await deleteHomeGenreDiskCache(store, profileId);
            invalidateXtreamPlaylistProvidersAfterFrame(m_container, changed);
        }
    } catch (const fw::ClockStopped &) {
        // the program ends while a repair waits for its turn: nothing to report
    } catch (...) {
        reportError(refreshErrorText(std::current_exception()), {}, QStringLiteral("catalog preferences rebuild"));
    }
    // Only a run that announced itself has set the running phase, so only such a run ends it. If
    // the rebuild threw, changed is empty and the phase goes straight to idle.
    if (announced && !m_disposed)
        m_container.read(catalogRebuildPhaseProvider.notifier()).finished(!changed.isEmpty());
}

std::shared_ptr<CatalogPreferencesRebuilder> buildCatalogPreferencesRebuilder(fw::Ref &ref)
{
    auto rebuilder = std::make_shared<CatalogPreferencesRebuilder>(ref.container());
    rebuilder->attach();
    // A weak pointer, so that the dispose callback does not itself keep the rebuilder alive.
    ref.onDispose([weak = std::weak_ptr<CatalogPreferencesRebuilder>(rebuilder)] {
        if (auto r = weak.lock())
            r->dispose();
    });
    return rebuilder;
}

} // namespace tavoro
