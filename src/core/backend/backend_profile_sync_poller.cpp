/*
 * Keeps the active profile in step with the account, one pass at a time. The timer calls tickSoon,
 * which runs tick; unless a pass, playback or back-off prevents it, syncPass uploads local changes
 * or pulls remote ones. Incoming changes gather in m_pendingChanges through queueChanges and reach
 * the providers only when flushPendingIfQuiet hands them to applyChanges. The poller must be owned
 * by a shared_ptr, since its timers and coroutines take references from it. m_containerGone is
 * tested again after awaits, because the container may end in the meantime.
 */
#include "backend_profile_sync_poller.h"

#include "backend_errors.h"
#include "backend_session_notifier.h"
#include "core/api/xtream_providers.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/history/favorites_notifier.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/history_sync.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"

#include <QDebug>

#include <algorithm>

namespace tavoro {

using namespace syncpoller;

namespace {

// Intervals are measured on a monotonic clock, so a change of the system time neither stretches
// nor shortens them.
fw::Millis pollerNow()
{
    return fw::Clock::instance().monotonic();
}

std::chrono::milliseconds since(fw::Millis t)
{
    return pollerNow() - t;
}

// Compares position by position, so a changed order counts as a difference too. Only these fields
// decide whether the profile list is refreshed; a field added to ViewerProfile has to be added
// here to be noticed.
bool sameProfiles(const QList<ViewerProfile> &a, const QList<ViewerProfile> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ViewerProfile &x = a[i];
        const ViewerProfile &y = b[i];
        if (x.id != y.id || x.name != y.name || x.emoji != y.emoji || x.accentColor != y.accentColor || x.remoteId != y.remoteId ||
            x.remoteHasCredentials != y.remoteHasCredentials)
            return false;
    }
    return true;
}

} // namespace

fw::Override backendSyncServiceOverride()
{
    // The provider is typed with the base class but holds a BackendSyncService here;
    // accountSyncService and service() depend on this when they cast it back.
    return tavoroRemoteSyncServiceProvider.overrideWith([](fw::Ref &ref) -> std::shared_ptr<TavoroRemoteSyncService> {
        return std::make_shared<BackendSyncService>(ref.watch(localStorageProvider), ref.watch(tavoroBackendClientProvider));
    });
}

std::shared_ptr<BackendSyncService> accountSyncService(fw::ProviderContainer &cells)
{
    if (auto running = std::dynamic_pointer_cast<BackendSyncService>(cells.read(tavoroRemoteSyncServiceProvider)))
        return running;
    // With another implementation in the provider, each call makes a separate service that is not
    // registered anywhere, so its state is not shared with the poller.
    return std::make_shared<BackendSyncService>(cells.read(localStorageProvider), cells.read(tavoroBackendClientProvider));
}

std::shared_ptr<TavoroProfileSyncPoller> buildTavoroProfileSyncPoller(fw::Ref &ref)
{
    auto poller = std::make_shared<TavoroProfileSyncPoller>(ref.container());
    // The callback holds a shared_ptr, which keeps the poller alive until the provider is
    // disposed. A suspended pass may hold another and outlive that moment, so the poller is told
    // that its container is gone.
    ref.onDispose([poller] { poller->containerGone(); });
    return poller;
}

TavoroProfileSyncPoller::TavoroProfileSyncPoller(fw::ProviderContainer &container, ProfileSyncPollerHooks hooks)
    : m_container(container), m_hooks(std::move(hooks))
{
}

TavoroProfileSyncPoller::~TavoroProfileSyncPoller() = default;

std::shared_ptr<BackendSyncService> TavoroProfileSyncPoller::service() const
{
    // Null when the provider holds some other implementation; tick() then does nothing.
    return std::dynamic_pointer_cast<BackendSyncService>(m_container.read(tavoroRemoteSyncServiceProvider));
}

bool TavoroProfileSyncPoller::userIdle() const
{
    // Without a hook the user counts as idle, so incoming changes are applied at once.
    return !m_hooks.isUserIdleFor || m_hooks.isUserIdleFor(userIdleAfter);
}

// ------------------------------------------------------------------ controls

void TavoroProfileSyncPoller::start()
{
    // Calling start() again keeps the running timer and its rhythm. The first start also runs a
    // pass right away instead of waiting a whole interval.
    if (m_timer.isActive())
        return;
    schedule(wantedInterval());
    tickSoon();
}

// Stops the timers only. A pass that is already under way continues to its end, and changes still
// waiting stay in m_pendingChanges.
void TavoroProfileSyncPoller::stop()
{
    m_timer.stop();
    m_interval.reset();
    m_applyTimer.stop();
}

void TavoroProfileSyncPoller::containerGone()
{
    // Set before stopping, because a suspended pass reads this flag when it resumes and must not
    // touch the container any more.
    m_containerGone = true;
    stop();
}

// With these values empty, the next pass checks the account's list and makes a full pull instead
// of an incremental one.
void TavoroProfileSyncPoller::resetCursor()
{
    m_cursor.reset();
    m_cursorProfileId.reset();
    m_lastFullPullAt.reset();
    m_lastFullStatePullAt.reset();
}

// Holds are counted, so two overlapping ones need two releases before syncing goes on.
void TavoroProfileSyncPoller::holdForPlayback()
{
    ++m_playbackHolds;
}

void TavoroProfileSyncPoller::releasePlaybackHold()
{
    // A surplus release is ignored; a negative count would cancel out the next hold.
    if (m_playbackHolds <= 0)
        return;
    // The last release starts a pass at once, which also shows the changes held back during
    // playback. A stopped poller stays stopped.
    if (--m_playbackHolds == 0 && m_timer.isActive())
        tickSoon();
}

// ------------------------------------------------------------------ cadence

std::chrono::milliseconds TavoroProfileSyncPoller::wantedInterval() const
{
    // Until a first remote change arrives the slow interval applies. After one, the poller uses
    // recentInterval until recentChange has passed, on the expectation that more will follow.
    if (!m_lastRemoteChangeAt)
        return quietInterval;
    return since(*m_lastRemoteChangeAt) < recentChange ? recentInterval : quietInterval;
}

void TavoroProfileSyncPoller::schedule(std::chrono::milliseconds interval)
{
    m_interval = interval;
    // The timer belongs to this object, so a shared_ptr in its callback would form a cycle and
    // keep the poller alive for good.
    std::weak_ptr<TavoroProfileSyncPoller> weak = weak_from_this();
    m_timer.startPeriodic(interval, [weak] {
        if (auto self = weak.lock())
            self->tickSoon();
    });
}

void TavoroProfileSyncPoller::syncCadence()
{
    // The timer is restarted only when the interval really changes; restarting it on every pass
    // would start the wait afresh each time.
    if (m_timer.isActive() && m_interval != wantedInterval())
        schedule(wantedInterval());
}

// ------------------------------------------------------------------ a pass

void TavoroProfileSyncPoller::tickSoon()
{
    // The shared_ptr is a parameter and not a capture: the coroutine frame keeps its parameters,
    // while captures would die with this temporary lambda at the first suspension. Nobody awaits
    // the task, so tick() has to deal with its failures itself.
    [](std::shared_ptr<TavoroProfileSyncPoller> self) -> QCoro::Task<> { co_await self->tick(); }(shared_from_this());
}

QCoro::Task<> TavoroProfileSyncPoller::tick()
{
    if (m_ticking || m_playbackHolds > 0 || m_containerGone)
        co_return;
    // Comes before the back-off test so that changes already received are still shown while the
    // backend keeps failing.
    flushPendingIfQuiet();
    // Every tick uses up one unit of back-off. After the second failure in a row, for instance,
    // two ticks are skipped before the next attempt, provided maxBackoffTicks allows it.
    if (m_backoffTicks > 0) {
        --m_backoffTicks;
        co_return;
    }
    const auto svc = service();
    if (!svc || !svc->hasSession())
        co_return;
    const auto profile = svc->storage().getActiveViewerProfile();
    // a pull never runs while a push of this device does
    if (!profile || !BackendSyncService::isLinked(*profile) || svc->isBusy())
        co_return;
    // Nothing is awaited between the test at the top and this line, so two ticks cannot both get
    // past the guard.
    m_ticking = true;
    try {
        // what this device's own uploads took in from the account
        queueChanges(svc->takeMergedChanges(profile->id));
        co_await syncPass(svc, *profile);
    } catch (const std::exception &e) {
        // Failures in a row lengthen the pause up to maxBackoffTicks; syncPass sets the count back
        // to 0 when it succeeds.
        ++m_failureCount;
        m_backoffTicks = std::clamp(m_failureCount, 0, maxBackoffTicks);
        qWarning().noquote() << QStringLiteral("[Sync] periodic profile sync failed: ") + backendFailureText(e);
    }
    // Reached after success and after a caught failure alike. If it stayed set, every later tick
    // would return at the guard and syncing would end silently.
    m_ticking = false;
}

// Uploads come first: when the active profile has unsent changes, the pass sends them and leaves
// the pull to a later tick. The arguments are taken by value because they must survive the
// suspensions.
QCoro::Task<> TavoroProfileSyncPoller::syncPass(std::shared_ptr<BackendSyncService> svc, ViewerProfile profile)
{
    // A "not found" for the active profile means it was deleted on another device: checked
    // against the account's list, then the profile leaves this device instead of being asked for
    // again and again.
    // true when the profile is gone; any other failure is thrown again
    const auto goneOrRethrow = [this, svc, profile](std::exception_ptr error) -> QCoro::Task<bool> {
        // A 404 alone is not proof. If the account still lists the profile, or the list cannot be
        // fetched, the original failure is thrown again and counts towards the back-off.
        if (backendFailureStatus(error) == 404 && co_await profileDeletedOnAccount(svc, profile))
            co_return true;
        std::rethrow_exception(error);
    };
    // C++ does not allow co_await inside a catch block, so the exception is kept here and handled
    // after the block has ended.
    std::exception_ptr error;
    if (HistorySync(svc->storage()).getDirtyRemoteProfileIds().contains(profile.id)) {
        ProfileStateChanges changes;
        try {
            changes = co_await svc->flushDirtyProfiles();
        } catch (...) {
            error = std::current_exception();
        }
        if (error && co_await goneOrRethrow(error))
            co_return;
        // The upload has changed the state on the account, so the old cursor is dropped and the
        // next pass pulls everything.
        resetCursor();
        m_failureCount = 0;
        queueChanges(changes);
        co_return;
    }
    // A cursor marks a point in one profile's changes. Used for another profile, it could skip
    // changes that this device has not seen.
    if (m_cursorProfileId != profile.id)
        resetCursor();
    // The account check is due without a cursor or once fullPullEvery has passed. It forces a full
    // pull as well, while a full pull can also come due on its own through fullStatePullEvery.
    const bool checkAccount = !m_cursor || !m_lastFullPullAt || since(*m_lastFullPullAt) >= fullPullEvery;
    // Incremental pulls carry no removals: the full one, which does, comes at the quiet cadence.
    const bool full = checkAccount || !m_lastFullStatePullAt || since(*m_lastFullStatePullAt) >= fullStatePullEvery;
    // False means only that the profile was deleted. A failed playlist check still gives true, so
    // the state is pulled regardless.
    if (checkAccount && !co_await reconcilePlaylist(svc, profile))
        co_return;
    if (m_containerGone)
        co_return;
    ProfileStateSyncResult result;
    try {
        result = full ? co_await svc->pullProfileState(profile) : co_await svc->pullProfileState(profile, m_cursor);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && co_await goneOrRethrow(error))
        co_return;
    // The times are noted only after the pull has succeeded, so a failed full pull is still due on
    // the next attempt.
    if (checkAccount)
        m_lastFullPullAt = pollerNow();
    if (full)
        m_lastFullStatePullAt = pollerNow();
    // Without a sync time in the answer the old cursor stays, and the next incremental pull starts
    // from the same point.
    if (result.syncedAt) {
        m_cursor = result.syncedAt;
        m_cursorProfileId = profile.id;
    }
    m_failureCount = 0;
    queueChanges(result.changes);
}

QCoro::Task<bool> TavoroProfileSyncPoller::profileDeletedOnAccount(std::shared_ptr<BackendSyncService> svc, ViewerProfile profile,
                                                                 std::optional<QList<BackendProfile>> remote)
{
    // A caller that has just fetched the list passes it in and saves a request; syncPass, coming
    // from a 404, leaves it empty.
    if (!remote) {
        try {
            remote = co_await svc->client().listProfiles();
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("[Sync] profile list check failed: ") + backendFailureText(e);
            // When the list cannot be read, the answer is "not deleted", because removing a
            // profile from the device must not rest on a network failure.
            co_return false;
        }
    }
    if (m_containerGone)
        co_return false;
    // A profile without a remote id matches nothing here and would look deleted; tick() asks
    // isLinked before any pass starts.
    const bool onAccount = std::any_of(remote->cbegin(), remote->cend(),
                                       [&](const BackendProfile &p) { return profile.remoteId && p.id == *profile.remoteId; });
    if (onAccount)
        co_return false;
    qInfo().noquote() << QStringLiteral("[Sync] the active profile was deleted on the account; it leaves this device");
    // The mark is cleared so that no later upload is attempted for the deleted profile. Its cursor
    // and waiting changes go for the same reason: they would otherwise be applied to whichever
    // profile comes next.
    HistorySync(svc->storage()).clearRemoteProfileDirty(profile.id);
    svc->applyRemoteProfiles(*remote);
    resetCursor();
    m_pendingChanges = {};
    m_pendingSince.reset();
    m_applyTimer.stop();
    // The user may have switched profiles while the list was loading, so the session ends only if
    // it still belongs to the deleted one.
    if (ActiveProfileSession(m_container).isActive(profile.id))
        ActiveProfileSession(m_container).end();
    m_container.invalidate(viewerProfilesProvider);
    // Called last, when storage, session and profile list already reflect the removal.
    if (m_hooks.activeProfileDeleted)
        m_hooks.activeProfileDeleted(profile.name);
    co_return true;
}

// Returns false only when the active profile has left the device and the pass must end; true lets
// the pass continue, even after a failure in here.
QCoro::Task<bool> TavoroProfileSyncPoller::reconcilePlaylist(std::shared_ptr<BackendSyncService> svc, ViewerProfile profile)
{
    try {
        // Profiles and playlists added or changed on another device come in here: the account's
        // list refreshes the local one, so a new playlist is noticed like one set on this device.
        const QList<BackendProfile> remote = co_await svc->client().listProfiles();
        if (m_containerGone)
            co_return true;
        if (co_await profileDeletedOnAccount(svc, profile, remote))
            co_return false;
        // The list is read before the account's version is applied, so that the two can be
        // compared and an unchanged list causes no refresh.
        const QList<ViewerProfile> before = svc->storage().getViewerProfiles();
        const QList<ViewerProfile> after = svc->applyRemoteProfiles(remote);
        if (!sameProfiles(before, after))
            m_container.invalidate(viewerProfilesProvider);
        // The local copy is replaced by the updated profile, because the credential check below
        // has to work with what the account has just delivered.
        for (const ViewerProfile &p : after) {
            if (p.id == profile.id)
                profile = p;
        }
        const ProfileCredentialSyncResult result = co_await svc->reconcileActiveProfileCredential(profile);
        if (m_containerGone || !result.credentialChanged || !result.credential)
            co_return true;
        // A refresh of the playlist starts only if the session took the new credential; when
        // replaceCredential declines, there is nothing to reload.
        if (!ActiveProfileSession(m_container).replaceCredential(profile.id, result.credential))
            co_return true;
        if (m_hooks.startForcedPlaylistRefresh)
            m_hooks.startForcedPlaylistRefresh();
    } catch (const std::exception &e) {
        // Caught here so that a failed playlist check neither stops the state pull nor adds to the
        // back-off.
        qWarning().noquote() << QStringLiteral("[Sync] periodic playlist check failed: ") + backendFailureText(e);
    }
    co_return true;
}

// ------------------------------------------------------------------ pending changes

void TavoroProfileSyncPoller::queueChanges(const ProfileStateChanges &changes)
{
    if (m_containerGone)
        return;
    // Even an empty result needs the cadence check, because this is where the poller falls back to
    // the quiet interval once the last change is old enough.
    if (changes.isEmpty()) {
        syncCadence();
        return;
    }
    // Noted before syncCadence runs, which would otherwise choose the interval from the previous
    // change.
    m_lastRemoteChangeAt = pollerNow();
    syncCadence();
    m_pendingChanges = m_pendingChanges.merge(changes);
    // Keeps the time of the first waiting change. If every new one reset it, a steady stream could
    // put off the display without end.
    if (!m_pendingSince)
        m_pendingSince = pollerNow();
    flushPendingIfQuiet();
}

void TavoroProfileSyncPoller::flushPendingIfQuiet()
{
    // Nothing is applied during playback and no recheck is set up; the release of the last hold
    // starts a tick that comes back here.
    if (m_pendingChanges.isEmpty() || m_playbackHolds > 0)
        return;
    // Changes wait for a moment without input, but not longer than pendingShownAfter, so a user
    // who is constantly active sees them too.
    if (userIdle() || (m_pendingSince && since(*m_pendingSince) >= pendingShownAfter)) {
        m_applyTimer.stop();
        // The set is taken out and cleared before it is applied, so a change queued during
        // applyChanges starts a new set and is not wiped afterwards.
        const ProfileStateChanges taken = m_pendingChanges;
        m_pendingChanges = {};
        m_pendingSince.reset();
        applyChanges(taken);
        return;
    }
    // One recheck at a time is enough, since it handles everything gathered by then.
    if (!m_applyTimer.isActive()) {
        std::weak_ptr<TavoroProfileSyncPoller> weak = weak_from_this();
        m_applyTimer.start(pendingRecheck, [weak] {
            if (auto self = weak.lock())
                self->flushPendingIfQuiet();
        });
    }
}

// Invalidates only the providers whose data changed, so the other screens keep their state.
void TavoroProfileSyncPoller::applyChanges(const ProfileStateChanges &changes)
{
    if (changes.isEmpty())
        return;
    fw::ProviderContainer &c = m_container;
    if (changes.favoritesChanged)
        c.invalidate(favoritesProvider);
    if (changes.historyChanged)
        c.invalidate(watchHistoryProvider);
    const QSet<QString> &keys = changes.preferenceKeys;
    const auto has = [&keys](const char *key) { return keys.contains(QLatin1String(key)); };
    if (has("live_favorite_folders"))
        c.invalidate(liveFavoriteFoldersProvider);
    if (has("live_channel_arrangement"))
        c.invalidate(liveChannelArrangementProvider);
    // Two stored keys feed one provider, so a change to either of them refreshes it.
    if (has("live_recent_stream_ids") || has("live_recent_watched_at"))
        c.invalidate(recentLiveChannelsProvider);
    if (has("sports_watches"))
        c.invalidate(sportsInterestsProvider);
    if (has("home_section_layout"))
        c.invalidate(homeSectionLayoutProvider);
    if (has("movie_discovery_section_layout"))
        c.invalidate(movieDiscoverySectionLayoutProvider);
    if (has("series_discovery_section_layout"))
        c.invalidate(seriesDiscoverySectionLayoutProvider);
    if (has("live_discovery_section_layout"))
        c.invalidate(liveDiscoverySectionLayoutProvider);
    if (has("sports_entry_layout"))
        c.invalidate(sportsEntryLayoutProvider);
    if (has("vod_recent_category_ids"))
        c.invalidate(recentVodCategoryIdsProvider);
    if (has("series_recent_category_ids"))
        c.invalidate(recentSeriesCategoryIdsProvider);
    if (has("live_recent_category_ids"))
        c.invalidate(recentLiveCategoryIdsProvider);
    // Must hold the same keys as the tests above. A key that has its own branch but is missing
    // here would also cause the full reload below.
    static const QSet<QString> named{
        QStringLiteral("live_favorite_folders"),          QStringLiteral("live_channel_arrangement"),
        QStringLiteral("live_recent_stream_ids"),         QStringLiteral("live_recent_watched_at"),
        QStringLiteral("sports_watches"),                 QStringLiteral("home_section_layout"),
        QStringLiteral("movie_discovery_section_layout"), QStringLiteral("series_discovery_section_layout"),
        QStringLiteral("live_discovery_section_layout"),  QStringLiteral("sports_entry_layout"),
        QStringLiteral("vod_recent_category_ids"),        QStringLiteral("series_recent_category_ids"),
        QStringLiteral("live_recent_category_ids")};
    for (const QString &key : keys) {
        if (!named.contains(key)) {
            // A key without a provider of its own reloads the data of the whole profile. One
            // reload covers all such keys, so the loop ends at the first.
            ActiveProfileSession(c).reloadProfileData();
            break;
        }
    }
}

} // namespace tavoro
