// Favourites, watch history and synced preferences of BackendSyncService: pulls with change
// tracking, the three pushes, the dirty flush and the snapshot upload.
#include "backend_sync_service.h"

#include "backend_errors.h"
#include "core/history/favorites_store.h"
#include "core/history/history_sync.h"
#include "core/preference_sync/preference_sync.h"
#include "core/history/watch_history_store.h"
#include "core/arrangement/recent_items.h"
#include "core/prefs/refresh_preferences.h"
#include "framework/clock.h"

#include <QDebug>

#include <algorithm>

namespace tavoro {

namespace {

// The validity test comes first, so the members can be checked before their first push has been
// started.
bool running(const SharedTask<void> &task)
{
    return task.isValid() && !task.isDone();
}

// Favourites are compared as a set, so a mere reordering does not count as a change.
QSet<QString> favoriteSet(LocalStorage &scoped)
{
    const QStringList keys = FavoritesStore(scoped).allFavorites();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// Should a snapshot hold a key twice, the later value stays, as QHash::insert replaces.
QHash<QString, QString> preferenceValuesByKey(LocalStorage &scoped)
{
    QHash<QString, QString> out;
    for (const BackendPreference &p : PreferenceSync(scoped).getBackendPreferencesSnapshot())
        out.insert(p.key, p.value);
    return out;
}

void syncLog(const QString &prefix, const std::exception &e)
{
    qWarning().noquote() << prefix + backendFailureText(e);
}

} // namespace

BackendSyncService::BackendSyncService(std::shared_ptr<LocalStorage> storage, std::shared_ptr<TavoroBackendClient> client)
    : m_storage(std::move(storage)), m_client(std::move(client))
{
}

bool BackendSyncService::hasSession() const
{
    return m_storage->getBackendSession().has_value();
}

bool BackendSyncService::isBusy() const
{
    // The two follow-up flags count as busy as well: a request that joined a running upload still
    // has a run to come, and a full pull must not replace local state before it.
    return running(m_historyPush) || running(m_preferencesPush) || running(m_favoritesPush) || m_preferencesPushAgain
        || m_favoritesPushAgain;
}

void BackendSyncService::markDirty(const QString &profileId)
{
    HistorySync(*m_storage).markRemoteProfileDirty(profileId);
}

// ------------------------------------------------------------------ signatures

QString BackendSyncService::historySignature(QList<BackendHistoryEntry> entries)
{
    // The list is taken by value, so sorting here leaves the caller's order alone. With type and
    // itemId as the order, two snapshots with the same entries give the same string however the
    // store listed them.
    std::sort(entries.begin(), entries.end(), [](const BackendHistoryEntry &a, const BackendHistoryEntry &b) {
        return a.type != b.type ? a.type < b.type : a.itemId < b.itemId;
    });
    QString out;
    for (const BackendHistoryEntry &e : entries) {
        // The characters 0 and 1 end fields and entries, so neighbouring fields cannot run
        // together: type "ab" with item "c" differs from type "a" with item "bc". Only position
        // and duration count besides the identity; a change in another field of an entry leaves
        // the signature as it is. An empty list gives an empty string.
        out += e.type + QChar(0) + e.itemId + QChar(0) + QString::number(e.positionSeconds) + QChar(0) +
               QString::number(e.durationSeconds) + QChar(1);
    }
    return out;
}

QString BackendSyncService::preferencesSignature(QList<BackendPreference> preferences)
{
    // A stable sort keeps entries with equal keys in their given order, so the same snapshot gives
    // the same signature each time.
    std::stable_sort(preferences.begin(), preferences.end(), [](const BackendPreference &a, const BackendPreference &b) { return a.key < b.key; });
    QString out;
    for (const BackendPreference &p : preferences)
        out += p.key + QChar(0) + p.value + QChar(1);
    return out;
}

// ------------------------------------------------------------------ pulls

QCoro::Task<ProfileStateChanges> BackendSyncService::applyTracked(LocalStorage &scoped, Step step, bool favorites, bool history,
                                                                  bool preferences)
{
    // State is photographed before and after the step, and the difference becomes the result. A
    // part whose flag is false is not read and is reported as unchanged, which spares the store
    // reads when the step has nothing to write there.
    const QSet<QString> favoritesBefore = favorites ? favoriteSet(scoped) : QSet<QString>();
    const QString historyBefore = history ? historySignature(HistorySync(scoped).getBackendHistorySnapshot()) : QString();
    const QHash<QString, QString> preferencesBefore = preferences ? preferenceValuesByKey(scoped) : QHash<QString, QString>();
    // The set the step returns is dropped here; a caller that needs it captures a variable in the
    // step, as pullProfileState does. The step is a by-value parameter so that its captures live
    // in this coroutine's frame while it is suspended.
    co_await step(scoped);
    ProfileStateChanges changes;
    changes.favoritesChanged = favorites && favoriteSet(scoped) != favoritesBefore;
    changes.historyChanged = history && historySignature(HistorySync(scoped).getBackendHistorySnapshot()) != historyBefore;
    if (preferences) {
        const QHash<QString, QString> after = preferenceValuesByKey(scoped);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const auto before = preferencesBefore.constFind(it.key());
            // A key counts as changed when it is new or its value differs: with a=1 before and
            // a=2, b=1 after, both a and b are reported.
            if (before == preferencesBefore.cend() || *before != it.value())
                changes.preferenceKeys.insert(it.key());
        }
    }
    co_return changes;
}

QCoro::Task<ProfileStateSyncResult> BackendSyncService::pullProfileState(ViewerProfile profile, std::optional<QDateTime> since)
{
    // Holds the service alive across the suspensions below, even if the last outside owner lets go
    // meanwhile. The other coroutines here do the same.
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile))
        co_return ProfileStateSyncResult{};
    // Read before the request, because a push may both start and finish while the answer is on its
    // way; isBusy() would then say no, but the counter has moved, for instance from 4 to 5.
    const qint64 generation = m_pushGeneration;
    const BackendSyncState remote = co_await m_client->getSync(*profile.remoteId, since);
    const bool localActivity = m_pushGeneration != generation || isBusy();
    // Local lists are replaced only by a full answer that no local push overlapped. If one did,
    // the answer may predate that upload, and replacing would undo the user's change, so the lists
    // are merged instead.
    const bool replace = !since && !localActivity;
    const bool full = !since;

    QSet<QString> refused;
    bool favoritesUnsynced = false;
    // The step writes refused and favoritesUnsynced into this coroutine's frame. The references
    // hold because withProfileScope is awaited below before the frame goes on.
    Step step = [&remote, replace, full, &refused, &favoritesUnsynced](LocalStorage &scoped) -> QCoro::Task<QSet<QString>> {
        HistorySync history(scoped);
        if (replace) {
            favoritesUnsynced = co_await history.replaceFavoritesFromBackend(remote.favorites);
            co_await history.replaceHistoryFromBackend(remote.history);
        } else {
            // On this branch an empty list is taken as no news and leaves the local one alone,
            // whereas the replacing branch hands even an empty list on.
            if (!remote.favorites.isEmpty())
                co_await history.mergeFavoritesFromBackend(remote.favorites);
            if (!remote.history.isEmpty())
                co_await history.upsertHistoryFromBackend(remote.history);
        }
        if (!remote.preferences.isEmpty() || full)
            refused = co_await PreferenceSync(scoped).applyBackendPreferences(remote.preferences);
        // a copy: returning the captured set itself moves it away from the caller
        co_return QSet<QString>(refused);
    };
    // These flags repeat the conditions under which the step touches favourites and history.
    // Change them together, or a written part would be reported as unchanged.
    const bool trackFavorites = replace || !remote.favorites.isEmpty();
    const bool trackHistory = replace || !remote.history.isEmpty();
    const bool trackPreferences = !remote.preferences.isEmpty();
    const ProfileStateChanges changes = co_await m_storage->withProfileScope(
        profile.id, [this, step, trackFavorites, trackHistory, trackPreferences](LocalStorage &scoped) {
            return applyTracked(scoped, step, trackFavorites, trackHistory, trackPreferences);
        });
    // Set only after the state was applied, so a pull that threw leaves the profile unpulled. It
    // must also precede the pushes below: they check this set and would only mark the profile
    // dirty without it.
    m_pulledProfileIds.insert(profile.id);
    // Read after the awaits, since the user may have switched profiles during the download.
    const bool active = m_storage->activeProfileId() == profile.id;
    // Local values that won a conflict go to the account at once, and so do favourites changed
    // here that the account never acknowledged (an upload cut short by a crash or a kill).
    if (!refused.isEmpty() && active)
        co_await pushPreferencesForActiveProfile();
    // The push methods work on the active profile only, so another profile is left to the next
    // dirty flush.
    if (favoritesUnsynced) {
        if (active)
            co_await pushFavoritesForActiveProfile();
        else
            markDirty(profile.id);
    }
    co_return ProfileStateSyncResult{changes, remote.syncedAt};
}

QCoro::Task<ProfileStateChanges> BackendSyncService::mergeProfileStateBeforePush(ViewerProfile profile)
{
    // Unlike a pull, this takes the full remote state in whatever local pushes are doing, because
    // the caller uploads the merged result next. Failures are not caught here: flushDirtyProfiles
    // needs to see their status.
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile))
        co_return ProfileStateChanges{};
    const BackendSyncState remote = co_await m_client->getSync(*profile.remoteId);
    Step step = [&remote](LocalStorage &scoped) -> QCoro::Task<QSet<QString>> {
        HistorySync history(scoped);
        co_await history.replaceFavoritesFromBackend(remote.favorites, true);
        co_await history.replaceHistoryFromBackend(remote.history);
        co_return co_await PreferenceSync(scoped).applyBackendPreferences(remote.preferences);
    };
    const bool trackPreferences = !remote.preferences.isEmpty();
    const ProfileStateChanges changes = co_await m_storage->withProfileScope(profile.id, [this, step, trackPreferences](LocalStorage &scoped) {
        return applyTracked(scoped, step, true, true, trackPreferences);
    });
    m_pulledProfileIds.insert(profile.id);
    co_return changes;
}

// ------------------------------------------------------------------ pushes

QCoro::Task<> BackendSyncService::pushPreferencesForActiveProfile()
{
    auto self = shared_from_this();
    // Callers that arrive during an upload share one follow-up. Five calls during a run raise the
    // same flag and cause one more run, and each caller resumes when the whole drain is over, so
    // its own change has had its turn.
    if (running(m_preferencesPush)) {
        m_preferencesPushAgain = true;
        // A copy is awaited because the member can be assigned a new task while this caller is
        // suspended.
        co_await SharedTask<void>(m_preferencesPush);
        co_return;
    }
    m_preferencesPush = SharedTask<void>::start(drainPreferencesPushes());
    co_await SharedTask<void>(m_preferencesPush);
}

QCoro::Task<> BackendSyncService::drainPreferencesPushes()
{
    auto self = shared_from_this();
    do {
        // Lowered before the run, not after it: a request that arrives during the upload raises it
        // again and is seen by the loop condition.
        m_preferencesPushAgain = false;
        try {
            co_await pushPreferencesOnce();
        } catch (const std::exception &e) {
            syncLog(QStringLiteral("[Sync] pushPreferencesForActiveProfile failed: "), e);
            // An error ends the loop even if a follow-up was asked for, so a lasting failure
            // cannot make it spin.
            break;
        }
    } while (m_preferencesPushAgain);
    // After a break the flag may still be up, and isBusy() would then report a push that no longer
    // exists.
    m_preferencesPushAgain = false;
}

QCoro::Task<> BackendSyncService::pushPreferencesOnce()
{
    // Counted before the checks, so a pull in flight notices this attempt even when it only marks
    // the profile dirty.
    ++m_pushGeneration;
    const auto profile = m_storage->getActiveViewerProfile();
    if (!hasSession() || !profile || !isLinked(*profile))
        co_return;
    if (!m_pulledProfileIds.contains(profile->id)) {
        markDirty(profile->id);
        co_return;
    }
    try {
        co_await m_storage->withProfileScope(profile->id, [this, profile](LocalStorage &scoped) -> QCoro::Task<> {
            PreferenceSync preferences(scoped);
            const QList<BackendPreference> snapshot = preferences.getBackendPreferencesSnapshot();
            const QString signature = preferencesSignature(snapshot);
            // The contains() test matters for an empty snapshot: its signature is an empty string,
            // and value() gives the same for a profile that never uploaded. Without it the first
            // push of an empty snapshot would be skipped as already done.
            if (m_lastPreferencesSignature.value(profile->id) == signature && m_lastPreferencesSignature.contains(profile->id))
                co_return;
            QList<BackendPreference> changed = preferences.preferencesToPush(snapshot);
            QList<BackendPreference> current = snapshot;
            // Only keys whose values are sets merged member by member need the extra download;
            // other changes go straight up.
            const bool mergesMembers = std::any_of(changed.cbegin(), changed.cend(), [](const BackendPreference &p) {
                return PreferenceSync::memberMergedKeys.contains(p.key);
            });
            if (mergesMembers) {
                // A set goes up whole: what another device changed in it since the last sync is
                // taken in first, or this upload would undo it.
                const BackendSyncState remote = co_await m_client->getSync(*profile->remoteId);
                QList<BackendPreference> sets;
                for (const BackendPreference &p : remote.preferences) {
                    if (PreferenceSync::memberMergedKeys.contains(p.key))
                        sets.append(p);
                }
                // Kept to find which sets the account's answer altered. Those keys are noted in
                // m_mergedChanges until takeMergedChanges collects them, as this push returns
                // nothing to its caller.
                const QHash<QString, QString> before = preferenceValuesByKey(scoped);
                co_await preferences.applyBackendPreferences(sets);
                current = preferences.getBackendPreferencesSnapshot();
                for (const BackendPreference &p : current) {
                    if (PreferenceSync::memberMergedKeys.contains(p.key) && before.value(p.key) != p.value)
                        m_mergedChanges[profile->id].preferenceKeys.insert(p.key);
                }
                // Worked out again because the merge may have changed the values to send and what
                // still differs from the account.
                changed = preferences.preferencesToPush(current);
            }
            if (!changed.isEmpty())
                co_await m_client->putPreferences(*profile->remoteId, changed);
            // Comes after the upload, so a throw from putPreferences leaves these values unsynced
            // and the next push sends them again.
            preferences.markPreferencesSynced(changed);
            // The signature is of the list that was sent from, not of the store as it is now. A
            // value changed during the upload therefore gives a different signature in the
            // follow-up run, which is then not skipped.
            m_lastPreferencesSignature.insert(profile->id, preferencesSignature(current));
        });
    } catch (const std::exception &) {
        // The failure stops here and becomes a dirty mark, so the drain loop sees a normal return
        // and can still do its follow-up.
        markDirty(profile->id);
    }
}

QCoro::Task<> BackendSyncService::pushHistoryForActiveProfile(bool includePreferences)
{
    auto self = shared_from_this();
    // A caller that meets a running upload waits for it instead of starting a second one beside
    // it.
    if (running(m_historyPush)) {
        co_await SharedTask<void>(m_historyPush);
        // The running push may have been started without preferences, so the caller that asked for
        // them sends them itself.
        if (includePreferences)
            co_await pushPreferencesForActiveProfile();
        co_return;
    }
    m_historyPush = SharedTask<void>::start(pushHistoryOnce(includePreferences));
    co_await SharedTask<void>(m_historyPush);
}

QCoro::Task<> BackendSyncService::pushHistoryOnce(bool includePreferences)
{
    auto self = shared_from_this();
    ++m_pushGeneration;
    const auto profile = m_storage->getActiveViewerProfile();
    if (!profile || !isLinked(*profile))
        co_return;
    // A missing session marks the profile dirty here, while the preferences and favourites pushes
    // simply return in that case.
    if (!hasSession() || !m_pulledProfileIds.contains(profile->id)) {
        markDirty(profile->id);
        co_return;
    }
    try {
        // Taken before the snapshot, so it parts deletions the list already reflects from later
        // ones. With t0 = 1000, a deletion at 900 is missing from the upload and its tombstone can
        // go; one at 1200, during the upload, keeps its tombstone.
        const qint64 t0 = fw::Clock::instance().nowMs();
        // Nothing is awaited between reading the active profile and this snapshot, so both belong
        // to the same profile.
        const QList<BackendHistoryEntry> snapshot = HistorySync(*m_storage).getBackendHistorySnapshot();
        const QString signature = historySignature(snapshot);
        if (!m_lastHistorySignature.contains(profile->id) || m_lastHistorySignature.value(profile->id) != signature) {
            co_await m_client->putHistory(*profile->remoteId, snapshot);
            // Stored once the upload has succeeded; after a failure the old signature stays and
            // the next push tries again.
            m_lastHistorySignature.insert(profile->id, signature);
        }
        // deletions made before the upload began are carried by the uploaded list now
        co_await WatchHistoryStore(*m_storage).clearHistoryTombstonesUpTo(t0, profile->id);
        if (includePreferences)
            co_await pushPreferencesForActiveProfile();
    } catch (const std::exception &e) {
        syncLog(QStringLiteral("[Sync] pushHistoryForActiveProfile failed — marked dirty: "), e);
        markDirty(profile->id);
    }
}

QCoro::Task<> BackendSyncService::pushFavoritesForActiveProfile()
{
    auto self = shared_from_this();
    // The profile is fixed here and handed to the drain, so a switch during the upload does not
    // redirect the first run.
    const auto profile = m_storage->getActiveViewerProfile();
    if (!hasSession() || !profile || !isLinked(*profile))
        co_return;
    ++m_pushGeneration;
    if (!m_pulledProfileIds.contains(profile->id)) {
        markDirty(profile->id);
        co_return;
    }
    // One upload at a time; changes made meanwhile go in one more run.
    if (running(m_favoritesPush)) {
        m_favoritesPushAgain = true;
        co_await SharedTask<void>(m_favoritesPush);
        co_return;
    }
    m_favoritesPush = SharedTask<void>::start(drainFavoritesPushes(*profile));
    co_await SharedTask<void>(m_favoritesPush);
}

QCoro::Task<> BackendSyncService::drainFavoritesPushes(ViewerProfile profile)
{
    auto self = shared_from_this();
    while (true) {
        // As with preferences, lowering the flag before the upload lets a request made during it
        // be noticed.
        m_favoritesPushAgain = false;
        co_await pushFavoritesOf(profile);
        if (!m_favoritesPushAgain)
            break;
        // the follow-up is for the profile active now
        const auto active = m_storage->getActiveViewerProfile();
        // The active profile may have changed since the request, so the checks made at the entry
        // are repeated. If it fails them, the follow-up is dropped and the flag lowered, which
        // also lets isBusy() turn false.
        if (!active || !isLinked(*active) || !m_pulledProfileIds.contains(active->id)) {
            m_favoritesPushAgain = false;
            break;
        }
        // If profile A was uploading when the user switched to B and changed a favourite there,
        // the next run uploads B.
        profile = *active;
    }
}

QCoro::Task<> BackendSyncService::pushFavoritesOf(ViewerProfile profile)
{
    auto self = shared_from_this();
    try {
        // The account's list may hold another device's changes this one has not pulled yet: the
        // upload replaces the whole list, so it is merged first.
        const BackendSyncState remote = co_await m_client->getSync(*profile.remoteId);
        // The merge runs inside the profile's scope and hands out two things: the list to upload
        // and whether merging altered the local favourites. The upload itself then happens outside
        // the scope.
        const std::pair<QList<BackendFavorite>, bool> merged = co_await m_storage->withProfileScope(
            profile.id, [&remote](LocalStorage &scoped) -> QCoro::Task<std::pair<QList<BackendFavorite>, bool>> {
                HistorySync history(scoped);
                const QSet<QString> before = favoriteSet(scoped);
                co_await history.replaceFavoritesFromBackend(remote.favorites, true);
                co_return std::pair{history.getBackendFavoritesSnapshot(), favoriteSet(scoped) != before};
            });
        const QList<BackendFavorite> &favorites = merged.first;
        // Noted before the upload, because the local list has already changed even if putFavorites
        // then fails.
        if (merged.second)
            m_mergedChanges[profile.id].favoritesChanged = true;
        co_await m_client->putFavorites(*profile.remoteId, favorites);
        co_await m_storage->withProfileScope(profile.id, [&favorites](LocalStorage &scoped) -> QCoro::Task<> {
            // Acknowledges exactly the list that was sent. Marking the current favourites instead
            // would include one toggled during the upload, which the account has not received.
            HistorySync(scoped).markFavoritesSynced(favorites);
            // With no co_await in the body, this statement is what makes the lambda a coroutine
            // that yields a Task.
            co_return;
        });
    } catch (const std::exception &e) {
        syncLog(QStringLiteral("[Sync] pushFavoritesForActiveProfile failed — marked dirty: "), e);
        markDirty(profile.id);
    }
}

ProfileStateChanges BackendSyncService::takeMergedChanges(const QString &profileId)
{
    // A profile without an entry gives a default-constructed value, that is, no changes.
    return m_mergedChanges.take(profileId);
}

// ------------------------------------------------------------------ dirty flush and snapshots

QCoro::Task<ProfileStateChanges> BackendSyncService::flushDirtyProfiles()
{
    auto self = shared_from_this();
    HistorySync dirty(*m_storage);
    QList<QString> ids = dirty.getDirtyRemoteProfileIds().values();
    // Without a session the dirty marks stay in place for a later flush.
    if (!hasSession() || ids.isEmpty())
        co_return ProfileStateChanges{};
    // The ids come from a set without a fixed order; sorting makes the upload order the same each
    // time.
    std::sort(ids.begin(), ids.end());
    const auto activeId = m_storage->activeProfileId();
    ProfileStateChanges activeChanges;
    for (const QString &id : ids) {
        const auto profile = m_storage->getViewerProfile(id);
        if (!profile || !isLinked(*profile)) {
            // A profile that is gone or no longer linked has no account counterpart to upload to,
            // so its mark would otherwise be met on every flush.
            dirty.clearRemoteProfileDirty(id);
            continue;
        }
        ProfileStateChanges changes;
        std::exception_ptr error;
        try {
            changes = co_await mergeProfileStateBeforePush(*profile);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            // another profile deleted on the account: nothing left to upload, and the account's
            // profile list takes it off this device; the active one is the poller's to handle
            if (activeId != id && backendFailureStatus(error) == 404) {
                dirty.clearRemoteProfileDirty(id);
                continue;
            }
            // Ends the whole flush. With a, b and c dirty and b failing, a is already uploaded,
            // while b and c keep their marks for the next attempt.
            std::rethrow_exception(error);
        }
        // Has to follow the merge, since it uploads local state whole and replaces what the
        // account holds. It also clears the dirty mark on success.
        co_await pushProfileSnapshot(*profile);
        if (activeId == id)
            activeChanges = changes;
    }
    co_return activeChanges;
}

QCoro::Task<> BackendSyncService::pushProfileSnapshot(ViewerProfile profile)
{
    auto self = shared_from_this();
    if (!hasSession() || !isLinked(profile))
        co_return;
    // This method does not check m_pulledProfileIds. The caller must have merged the remote state
    // first, as flushDirtyProfiles does.
    ++m_pushGeneration;
    try {
        co_await m_storage->withProfileScope(profile.id, [this, profile](LocalStorage &scoped) -> QCoro::Task<> {
            const qint64 t0 = fw::Clock::instance().nowMs();
            HistorySync history(scoped);
            PreferenceSync preferences(scoped);
            // All three lists are read before the first upload, so they show the profile at one
            // moment, and t0 lies before them so that later deletions keep their tombstones.
            const QList<BackendFavorite> favorites = history.getBackendFavoritesSnapshot();
            const QList<BackendHistoryEntry> entries = history.getBackendHistorySnapshot();
            const QList<BackendPreference> snapshot = preferences.getBackendPreferencesSnapshot();
            co_await m_client->putFavorites(*profile.remoteId, favorites);
            // Each part is confirmed right after its own upload. If putHistory throws, the
            // favourites stay acknowledged and only the rest is still open.
            history.markFavoritesSynced(favorites);
            co_await m_client->putHistory(*profile.remoteId, entries);
            m_lastHistorySignature.insert(profile.id, historySignature(entries));
            co_await WatchHistoryStore(scoped).clearHistoryTombstonesUpTo(t0);
            // The whole snapshot goes up, not just preferencesToPush(), so its signature can be
            // stored as the last one uploaded.
            co_await m_client->putPreferences(*profile.remoteId, snapshot);
            preferences.markPreferencesSynced(snapshot);
            m_lastPreferencesSignature.insert(profile.id, preferencesSignature(snapshot));
        });
    } catch (...) {
        // Marked dirty and thrown on, unlike in the single pushes, so that the flush stops instead
        // of taking the profile as uploaded.
        markDirty(profile.id);
        throw;
    }
    HistorySync(*m_storage).clearRemoteProfileDirty(profile.id);
}

QCoro::Task<> BackendSyncService::clearProfileDataAndSync(ViewerProfile profile)
{
    auto self = shared_from_this();
    LocalStorage &s = *m_storage;
    // Local data is cleared first and regardless of the session, so the wipe works offline and for
    // profiles without an account.
    co_await FavoritesStore(s).clearFavoritesForProfile(profile.id);
    co_await WatchHistoryStore(s).clearWatchHistoryForProfile(profile.id);
    clearGenreAffinityForProfile(s, profile.id);
    clearRecentLiveStreamIdsForProfile(s, profile.id);
    clearSportsInterestsForProfile(s, profile.id);
    if (!hasSession() || !isLinked(profile))
        co_return;
    try {
        // Taken after the local wipe, so tombstones that the wipe left behind fall under it and
        // are cleared once the empty list is uploaded.
        const qint64 t0 = fw::Clock::instance().nowMs();
        co_await m_client->putFavorites(*profile.remoteId, {});
        co_await s.withProfileScope(profile.id, [](LocalStorage &scoped) -> QCoro::Task<> {
            HistorySync(scoped).markFavoritesSynced({});
            co_return;
        });
        co_await m_client->putHistory(*profile.remoteId, {});
        // An empty string is what historySignature gives for an empty list, so the next push of a
        // still empty history skips its upload.
        m_lastHistorySignature.insert(profile.id, QString());
        co_await WatchHistoryStore(s).clearHistoryTombstonesUpTo(t0, profile.id);
        // Preferences are uploaded only for the profile in use; for another one the account gets
        // just the two empty lists.
        if (s.activeProfileId() == profile.id) {
            co_await s.withProfileScope(profile.id, [this, profile](LocalStorage &scoped) -> QCoro::Task<> {
                PreferenceSync preferences(scoped);
                const QList<BackendPreference> snapshot = preferences.getBackendPreferencesSnapshot();
                co_await m_client->putPreferences(*profile.remoteId, snapshot);
                preferences.markPreferencesSynced(snapshot);
                m_lastPreferencesSignature.insert(profile.id, preferencesSignature(snapshot));
            });
        }
    } catch (const std::exception &) {
        // The error is not passed on: the local wipe stands, and the mark leaves the account's
        // side to the next flush.
        markDirty(profile.id);
    }
}

} // namespace tavoro
