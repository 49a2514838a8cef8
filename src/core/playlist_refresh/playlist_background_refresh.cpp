/*
 * Decides whether a playlist refresh is due, runs it, and turns its progress and result into the
 * state that views show. start is the way in; runAndPublish then carries one run through to
 * onCompleted or onFailed, and finish clears it and begins a queued rerun. Each run holds a number
 * taken from m_generation, and raising that counter takes away its right to publish, even while
 * its coroutine is still winding down. The waits around a run poll until they are ready, cancelled
 * or out of time, and none of these endings is an error.
 */
#include "playlist_background_refresh.h"

#include "framework/caught.h"

#include "core/api/xtream_errors.h"
#include "core/api/xtream_providers.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/home/home_genre_recommendations.h"
#include "core/home/home_trending.h"
#include "core/observability/report_error.h"
#include "core/playlist_refresh/playlist_content_signature.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "m3u_playlist_refresh.h"
#include "playlist_refresh_labels.h"
#include "refresh_request_pacing.h"

#include <cmath>

namespace tavoro {

namespace {


// An empty coroutine stands in for a run, so callers can await what start returns whether or not
// anything began.
fw::SharedTask<void> completedTask()
{
    return fw::SharedTask<void>::start([]() -> QCoro::Task<> { co_return; }());
}

QDateTime localNow()
{
    return fw::Clock::instance().now().toLocalTime();
}

// Polls until ready() or isCancelled() says so, or the deadline passes; true when ready. The
// cancellation is asked first: ready() reads cells that are gone once the run is cancelled by
// the session closing.
QCoro::Task<bool> pollUntil(std::function<bool()> ready, std::function<bool()> isCancelled, fw::Millis deadline)
{
    // Measured on the monotonic clock, so a change of the wall clock does not move the deadline.
    // ready() is asked before the time is checked, so it gets one look even with no time left.
    // With a deadline of 250 ms the looks fall at about 0, 100, 200 and 300 ms, and the last one
    // gives up.
    const fw::Millis end = fw::Clock::instance().monotonic() + deadline;
    for (;;) {
        if (isCancelled())
            co_return false;
        if (ready())
            co_return true;
        if (fw::Clock::instance().monotonic() >= end)
            co_return false;
        co_await fw::Clock::instance().delay(fw::Millis(100));
    }
}

// Only loading holds up a wait. A read that throws counts as settled, because the wait is for an
// answer of either sort and the caller looks at errors itself.
template<typename P>
bool settled(fw::ProviderContainer &container, const P &provider)
{
    try {
        return !container.read(provider).isLoading();
    } catch (...) {
        return true;
    }
}

// The hero's and rails' trending matches, then the genre rails when the home shows them, all
// within one deadline; a failure or the deadline ends the wait (the refresh never fails for it).
QCoro::Task<> awaitHomeRails(fw::ProviderContainer &c, std::function<bool()> isCancelled)
{
    // Both waits draw on this one end time: if trending takes 60 of the 90 seconds, the genre
    // rails get the remaining 30.
    const fw::Millis end = fw::Clock::instance().monotonic() + background_refresh::homeRailsDeadline;
    const auto left = [end] { return end - fw::Clock::instance().monotonic(); };
    struct Outcome {
        bool done{false};
        QString error;
    };
    // Shared with the coroutine below, which may still be running and write its outcome after this
    // function gave up and returned.
    auto trending = std::make_shared<Outcome>();
    // Started without being awaited, so the poll can give up on it. It takes its data as
    // parameters, which are copied into the coroutine's frame; captures would go with the
    // temporary lambda. Nobody awaits it to receive an exception, so both handlers turn one into
    // text.
    [](fw::ProviderContainer &cells, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        try {
            co_await awaitFreshMatchedTrending(cells);
        } catch (const std::exception &e) {
            out->error = QString::fromUtf8(e.what());
        } catch (...) {
            out->error = QStringLiteral("unknown error");
        }
        out->done = true;
    }(c, trending);
    if (!co_await pollUntil([trending] { return trending->done; }, isCancelled, left())) {
        if (!isCancelled())
            logCatalogLine(QStringLiteral("home rails wait: deadline reached"));
        co_return;
    }
    if (!trending->error.isEmpty()) {
        logCatalogLine(QStringLiteral("home rails wait: ") + trending->error);
        co_return;
    }
    if (isCancelled() || !c.read(homeSectionLayoutProvider).shows(HomeSection::genreRows))
        co_return;
    // Held until the function returns, so the rows have a listener for the whole poll and not just
    // during each read.
    const fw::Subscription keep = c.listen(homeGenreRecommendationRowsProvider, [](const auto &) {});
    if (!co_await pollUntil([&c] { return settled(c, homeGenreRecommendationRowsProvider); }, isCancelled, left())) {
        if (!isCancelled())
            logCatalogLine(QStringLiteral("home rails wait: deadline reached"));
    } else if (c.read(homeGenreRecommendationRowsProvider).hasError()) {
        logCatalogLine(QStringLiteral("home rails wait: genre rails failed"));
    }
}

} // namespace

PlaylistRefreshWaits buildPlaylistRefreshWaits(fw::Ref &)
{
    PlaylistRefreshWaits waits;
    waits.initialCatalog = [](fw::ProviderContainer &c, std::function<bool()> isCancelled) -> QCoro::Task<> {
        QElapsedTimer stopwatch;
        stopwatch.start();
        // All three catalogues have to settle. The result is used only for the log line: at the
        // deadline the wait returns normally and the run carries on.
        const bool ready = co_await pollUntil(
            [&c] {
                return settled(c, liveStreamsCatalogProvider) && settled(c, vodMoviesCanonicalCatalogProvider) &&
                       settled(c, vodSeriesCanonicalCatalogProvider);
            },
            isCancelled, background_refresh::initialCatalogDeadline);
        logCatalogLine(QStringLiteral("initial catalog wait: ") + QString::number(stopwatch.elapsed()) + QStringLiteral("ms") +
                       (ready || isCancelled() ? QString() : QStringLiteral(" (deadline reached, downloading anyway)")));
    };
    waits.homeRails = &awaitHomeRails;
    return waits;
}

PlaylistRefreshRunner buildPlaylistRefreshRunner(fw::Ref &)
{
    return &_refreshXtreamPlaylistFromRef;
}

PlaylistRefreshRunState PlaylistBackgroundRefreshNotifier::build()
{
    // A run still waiting out its first delay when the cell goes (the session closed, the app
    // quit) ends now, with no say, instead of staying parked on a timer that never fires.
    m_runWaits = fw::CancelToken();
    // The token is captured by value, so this handler cancels the waits of its own build even if
    // m_runWaits has been replaced since. Raising the generation makes isCurrent false for the run
    // in progress, and clearing the rerun flag keeps finish from starting another.
    ref().onDispose([this, waits = m_runWaits] {
        ++m_generation;
        m_rerunRequested = false;
        waits.cancel();
    });
    // a run belongs to the session of its profile: signing out or switching away ends it, so
    // nothing of it is written for a session that has closed
    ref().listen(activeProfileIdProvider, [this](const std::optional<QString> &active) {
        // Signing out gives an empty active id, which also differs from the running profile and so
        // cancels.
        if (isRunning() && m_runningProfile && m_runningProfile != active)
            cancel();
    });
    // a catalogue file the screens could not read is written again
    ref().listen(catalogUnreadableProvider, [this](const CatalogUnreadableState &) { (void)start(true, fw::Millis(0)); });
    return {};
}

std::shared_ptr<LocalStorage> PlaylistBackgroundRefreshNotifier::storage() const
{
    return ref().read(localStorageProvider);
}

// A due request starts a run when none is going. While one is going, a plain request for the same
// profile joins it, and a forced one or one for another profile queues a single rerun. A request
// that is not due starts nothing, but still ends a run that belongs to another profile.
fw::SharedTask<void> PlaylistBackgroundRefreshNotifier::start(bool force, fw::Millis initialDelay)
{
    const std::optional<QString> id = ref().read(activeProfileIdProvider);
    std::shared_ptr<XtreamService> service = ref().read(xtreamServiceProvider);
    std::shared_ptr<LocalStorage> store = storage();
    if (!id || id->isEmpty() || !store)
        return completedTask();
    const std::optional<Credential> credential = store->getCredential(*id);
    // an M3U playlist needs no panel service
    if (!service && !(credential && credential->isM3u()))
        return completedTask();

    const QDateTime now = localNow();
    const bool due = force || shouldRefreshForProfile(*id, now);
    if (due && !isRunning()) {
        // The number and the profile are set before the task starts, because the run's callbacks
        // check themselves against both.
        const int runId = ++m_generation;
        m_runningProfile = *id;
        m_undeliveredKinds.clear();
        setState({PlaylistRefreshPhase::refreshing, 0.0, refresh_label::refreshing, runId, {}});
        PlaylistRefreshState facts(*store, *ref().read(playlistCatalogCacheProvider));
        // Only an unforced run of a profile that has been refreshed before waits for the first
        // screens: they have a stored catalogue to load. A first refresh would be waiting for data
        // it has yet to fetch.
        const bool awaitInitialCatalog = !force && facts.getPlaylistLastSuccessfulRefreshAt(*id).has_value();
        m_running = fw::SharedTask<void>::start(
            runAndPublish(runId, !force, awaitInitialCatalog, initialDelay, *id, std::move(service)));
        return m_running;
    }
    if (due) {
        const bool otherProfile = m_runningProfile != *id;
        if (otherProfile)
            abortRunning();
        // Only the wish to run again is kept, not the profile: finish calls start, which reads
        // whichever profile is active by then. The forced flag sticks, so a plain request after a
        // forced one does not weaken the rerun.
        if (otherProfile || force) {
            m_rerunRequested = true;
            m_rerunForced = m_rerunForced || force;
        }
        // This is the completion of the run in progress, not of the rerun just queued.
        return m_running;
    }
    if (isRunning() && m_runningProfile != *id)
        cancel();
    return completedTask();
}

// Drops the queued rerun as well, so finish starts nothing when the old coroutine ends. The state
// goes back to idle at once, while isRunning() stays true until that coroutine has reached finish.
void PlaylistBackgroundRefreshNotifier::cancel()
{
    if (!isRunning())
        return;
    m_rerunRequested = false;
    m_rerunForced = false;
    abortRunning();
    setState({});
}

// Leaves the published state and the rerun flags alone, which lets start abort a run and then
// queue the next one. The old coroutine is not stopped here; it merely stops counting.
void PlaylistBackgroundRefreshNotifier::abortRunning()
{
    ++m_generation;
    ref().read(catalogColdWindowProvider.notifier()).close();
}

QCoro::Task<> PlaylistBackgroundRefreshNotifier::runAndPublish(int runId, bool allowCacheReuse, bool awaitInitialCatalog,
                                                               fw::Millis delay, QString profileId,
                                                               std::shared_ptr<XtreamService> service)
{
    // Keeps this object alive across the suspensions, so members may be touched afterwards even
    // when the cell is gone; mounted() then tells whether the result still matters.
    const auto self = retainSelf();
    try {
        const PlaylistRefreshOutcome outcome =
            co_await runRefreshAfterDelay(runId, allowCacheReuse, awaitInitialCatalog, delay, profileId, std::move(service));
        onCompleted(runId, outcome);
    } catch (...) {
        onFailed(runId, std::current_exception());
    }
    finish();
}

void PlaylistBackgroundRefreshNotifier::onProgress(int runId, double progress, const QString &label)
{
    // Drops late progress: if run 3 was aborted and the generation is now 4, a call with runId 3
    // changes nothing.
    if (isCurrent(runId))
        setState({PlaylistRefreshPhase::refreshing, progress, label, runId, {}});
}

void PlaylistBackgroundRefreshNotifier::onCompleted(int runId, const PlaylistRefreshOutcome &outcome)
{
    if (!isCurrent(runId) || !m_runningProfile)
        return;
    // categories skipped after their retries kept their previous titles: say so instead of
    // claiming a full update
    QStringList partial;
    // Walks the fixed list rather than the set, whose order is unspecified, so the label names the
    // kinds in the same order each time.
    for (const QString &kind : playlistRefreshKinds)
        if (outcome.partial.contains(kind))
            partial << kind;
    const QString message = partial.isEmpty() ? refresh_label::updated : incompletePlaylistRefreshLabel(partial);
    setState({PlaylistRefreshPhase::completed, 1.0, message, runId, outcome.delivered});
    // A message about missing categories stays for 12 seconds instead of 4, as there is more to
    // read.
    scheduleAutoHide(runId, partial.isEmpty() ? background_refresh::completedShownFor
                                              : background_refresh::incompleteShownFor);
}

// Logging and reporting come before the isCurrent check, so a genuine error of a replaced run is
// still recorded while only the current run may change the state. A cancellation is neither logged
// nor reported.
void PlaylistBackgroundRefreshNotifier::onFailed(int runId, std::exception_ptr error)
{
    if (!mounted())
        return;
    const PlaylistRefreshRunState *current = stateOrNull();
    if (!isPlaylistRefreshCancelled(error)) {
        const double progress = current ? current->progress : 0.0;
        const QString text = refreshErrorText(error);
        // Progress and label are those last published, which tells how far the run came; 0.346 is
        // logged as 35%. They have to be read before setState below replaces them.
        logCatalogLine(QStringLiteral("refresh failed at ") + QString::number(std::lround(progress * 100)) +
                       QStringLiteral("% (") + (current ? current->message : QString()) + QStringLiteral("): ") + text);
        // what an M3U answer looked like goes with the report
        QHash<QString, QString> tags;
        if (const auto failure = fw::failureAs<M3uRefreshFailure>(error))
            for (auto it = failure->reportTags().cbegin(); it != failure->reportTags().cend(); ++it)
                tags.insert(it.key(), it.value());
        reportError(text, {}, QStringLiteral("playlist refresh"), false, tags);
    }
    if (!isCurrent(runId))
        return;
    const bool rateLimited = fw::failureAs<XtreamRateLimitedException>(error).has_value();
    const bool tooSlow = fw::failureAs<PlaylistRefreshTooSlow>(error).has_value();
    // Kinds known to be undelivered win over the cause: a rate-limited run that missed some kinds
    // names them instead of the limit.
    const QString message = !m_undeliveredKinds.isEmpty() ? incompletePlaylistRefreshLabel(m_undeliveredKinds)
                            : rateLimited                  ? refresh_label::rateLimitedFailed
                            : tooSlow                      ? refresh_label::tooSlowFailed
                                                           : refresh_label::failed;
    setState({PlaylistRefreshPhase::failed, current ? current->progress : 0.0, message, runId, {}});
    scheduleAutoHide(runId, m_undeliveredKinds.isEmpty() ? background_refresh::failedShownFor
                                                         : background_refresh::incompleteShownFor);
}

void PlaylistBackgroundRefreshNotifier::finish()
{
    // Cleared before the rerun, because start takes a valid m_running for a run in progress and
    // would only queue again.
    m_running.reset();
    m_runningProfile.reset();
    if (!m_rerunRequested || !mounted())
        return;
    // Both flags are cleared before start is called, so one forced request does not make later
    // reruns forced.
    const bool force = std::exchange(m_rerunForced, false);
    m_rerunRequested = false;
    start(force, fw::Millis(0));
}

void PlaylistBackgroundRefreshNotifier::scheduleAutoHide(int runId, fw::Millis after)
{
    // The timer holds only a weak pointer, so a pending hide does not keep the notifier alive. The
    // lambda must ask weak before anything else, since this may already be gone.
    std::weak_ptr<NotifierBase> weak = retainSelf();
    m_autoHide.start(after, [this, weak, runId] {
        if (weak.expired() || !mounted())
            return;
        const PlaylistRefreshRunState *current = stateOrNull();
        // Hides only the result the timer was set for. Run numbers begin at 1, so the idle state
        // with its 0 does not match, nor does the state of a newer run.
        if (current && current->runId == runId && current->phase != PlaylistRefreshPhase::refreshing)
            setState({});
    });
}

bool PlaylistBackgroundRefreshNotifier::shouldRefreshForProfile(const QString &id, const QDateTime &now) const
{
    std::shared_ptr<LocalStorage> store = storage();
    PlaylistRefreshState facts(*store, *ref().read(playlistCatalogCacheProvider));
    // An invalidated cache is due at once, whatever the chosen frequency and the last success say.
    if (facts.isPlaylistCacheInvalidated(id))
        return true;
    return shouldRefresh(getPlaylistRefreshFrequency(*store, id), facts.getPlaylistLastSuccessfulRefreshAt(id), now);
}

// Finds other profiles with the same credential fingerprint whose last success is still recent
// enough. Recent is judged by the frequency of the profile asking, not by the sibling's own, and a
// sibling without a recorded success is left out.
QList<PlaylistBackgroundRefreshNotifier::Sibling>
PlaylistBackgroundRefreshNotifier::freshSiblingProfiles(const QString &id, const QDateTime &now) const
{
    std::shared_ptr<LocalStorage> store = storage();
    std::optional<Credential> credential = store->getCredential(id);
    // A profile without a stored credential falls back to the session's. Siblings get no such
    // fallback and are passed over.
    if (!credential)
        credential = ref().read(credentialProvider);
    if (!credential)
        return {};
    const QString fingerprint = playlistCredentialFingerprint(*credential);
    const PlaylistRefreshFrequency frequency = getPlaylistRefreshFrequency(*store, id);
    PlaylistRefreshState facts(*store, *ref().read(playlistCatalogCacheProvider));
    QList<Sibling> out;
    for (const ViewerProfile &profile : store->getViewerProfiles()) {
        if (profile.id == id)
            continue;
        const std::optional<Credential> own = store->getCredential(profile.id);
        if (!own || playlistCredentialFingerprint(*own) != fingerprint)
            continue;
        const std::optional<QDateTime> refreshedAt = facts.getPlaylistLastSuccessfulRefreshAt(profile.id);
        if (!refreshedAt || shouldRefresh(frequency, refreshedAt, now))
            continue;
        out.append({profile.id, *refreshedAt});
    }
    return out;
}

// Skips a download when a sibling with matching content was refreshed recently, by taking over its
// refresh time.
bool PlaylistBackgroundRefreshNotifier::tryAdoptFreshnessFromIdenticalProfile(const QString &id, const QDateTime &now)
{
    std::shared_ptr<LocalStorage> store = storage();
    PlaylistRefreshState facts(*store, *ref().read(playlistCatalogCacheProvider));
    const std::optional<QString> own = facts.getPlaylistContentSignature(id);
    for (const Sibling &sibling : freshSiblingProfiles(id, now)) {
        // The same account is not enough; the stored content signatures have to match too.
        if (!playlistContentSignaturesMatch(facts.getPlaylistContentSignature(sibling.id), own))
            continue;
        const std::optional<CatalogDiskStore> disk = ref().read(catalogDiskStoreProvider);
        // Ends the search instead of trying the next sibling, because this asks about the
        // profile's own files and the answer would be the same for each.
        if (!disk || !disk->hasDerivedCatalogArtifacts(id))
            return false;
        // Stores the sibling's time, not the present one: content fetched at 09:00 and adopted at
        // 11:00 still counts as refreshed at 09:00, so adopting does not stretch its age.
        facts.setPlaylistLastSuccessfulRefreshAt(sibling.refreshedAt, id);
        logCatalogLine(QStringLiteral("same content as profile ") + sibling.id + QStringLiteral(": refresh skipped"));
        // Makes readers of the last refresh time fetch the value just stored.
        ref().container().invalidate(playlistLastSuccessfulRefreshProvider);
        return true;
    }
    return false;
}

// Cold means that a panel profile has a disk store but no catalogue content yet. An M3U profile is
// never cold, however empty its cache, and neither is one without a credential.
bool PlaylistBackgroundRefreshNotifier::isColdCatalogProfile(const QString &id) const
{
    if (!ref().read(catalogDiskStoreProvider))
        return false;
    std::shared_ptr<LocalStorage> store = storage();
    std::optional<Credential> credential = store->getCredential(id);
    if (!credential)
        credential = ref().read(credentialProvider);
    if (!credential || credential->isM3u())
        return false;
    return !ref().read(playlistCatalogCacheProvider)->hasAnyPlaylistCatalogContent(id);
}

} // namespace tavoro
