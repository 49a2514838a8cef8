// Recovery of the playing item: the on-demand watchdog (errors, positions, stalls, false ends),
// the recovery run (error-page check, reopens, next film source), the live fallback, and the
// notice announced once a moved-to source shows a picture.
#include "core/api/xtream_providers.h"
#include "player_log.h"
#include "player_notifier.h"
#include "provider_error_page.h"
#include "stream_connectivity.h"

#include "core/catalog/catalog_variant_score.h"

namespace tavoro {

using namespace playertiming;

namespace {

// Runs a coroutine nobody awaits. The strong pointer and the callable sit in the coroutine frame,
// so the notifier stays alive until the run ends, and an exception ends the run silently.
template<typename Fn>
void runDetached(std::shared_ptr<PlayerNotifier> me, Fn fn)
{
    [](std::shared_ptr<PlayerNotifier> self, Fn f) -> QCoro::Task<> {
        try {
            co_await f(*self);
        } catch (...) {
        }
    }(std::move(me), std::move(fn));
}
} // namespace

// ---- VOD watchdog

void PlayerNotifier::attachVodRecoveryWatchdog()
{
    // Detaching first keeps a second attach from connecting each handler twice. Without an engine
    // the watchdog simply stays detached.
    detachVodRecoveryWatchdog();
    if (!m_engine)
        return;
    PlaybackEngine *engine = m_engine;
    auto me = [this] { return std::static_pointer_cast<PlayerNotifier>(retainSelf()); };
    m_vodConnections << QObject::connect(engine, &PlaybackEngine::errorOccurred, engine, [this, me](const QString &message) {
        const auto *current = stateOrNull();
        if (!current || !*current || !(*current)->isVod())
            return;
        qCInfo(lcPlayer).noquote() << "[PLAYER] playback error:" << scrubbedForLog(message);
        // Once playback has started, an error does not trigger recovery by itself. It sets a flag
        // that lets checkVodStall act after one stalled tick instead of two, so an error the
        // engine survives costs no reopen.
        if (m_vodPlaybackStarted) {
            m_vodStallConfirmed = true;
            return;
        }
        // Nothing has played yet, so there is no progress for the stall check to measure and
        // recovery starts at once.
        runDetached(me(), [](PlayerNotifier &n) -> QCoro::Task<> {
            if (!co_await n.handleVodPlaybackProblem())
                n.reportFailure(QStringLiteral("Playback failed"));
        });
    });
    m_vodConnections << QObject::connect(engine, &PlaybackEngine::videoParamsChanged, engine,
                                         [this](const PlaybackVideoParams &params) {
                                             // Both sizes must be present and positive to count as
                                             // a picture. That is what resets the reopen count and
                                             // releases a pending source notice.
                                             if (params.width.value_or(0) > 0 && params.height.value_or(0) > 0) {
                                                 m_vodPlaybackStarted = true;
                                                 markVodRecoveryHealthy();
                                             }
                                         });
    m_vodConnections << QObject::connect(engine, &PlaybackEngine::positionChanged, engine,
                                         [this](PlaybackDuration position) { trackVodLastKnownPosition(position); });
    m_vodConnections << QObject::connect(engine, &PlaybackEngine::rebufferingChanged, engine,
                                         [this](bool rebuffering) { onVodRebuffer(rebuffering); });
    m_vodStallChain.reset();
    const auto *current = stateOrNull();
    // For catch-up, a stop in playback may mean that the current window has run out, so the
    // continuation is tried right away instead of at the next stall check.
    if (current && *current && (*current)->type == playertype::catchup)
        m_vodConnections << QObject::connect(engine, &PlaybackEngine::playingChanged, engine, [this](bool playing) {
            if (!playing)
                continueCatchupAtWindowEnd();
        });
    // The first stall check compares against this sample, so it must be taken before the timer
    // starts.
    m_lastVodSamplePosition = engine->position();
    m_vodStallTicks = 0;
    std::weak_ptr weak = retainSelf();
    m_vodStallCheckTimer.startPeriodic(kVodStallCheck, [this, weak] {
        if (weak.lock() && mounted())
            checkVodStall();
    });
}

void PlayerNotifier::detachVodRecoveryWatchdog()
{
    m_vodRetryTimer.stop();
    m_vodStallCheckTimer.stop();
    // The engine is the context object of these connections, so they last as long as the engine
    // does unless they are cut here.
    for (const auto &c : std::as_const(m_vodConnections))
        QObject::disconnect(c);
    m_vodConnections.clear();
    // The last known position, the known duration and the resume position are left alone, so a
    // reopen that detaches and attaches again can still find its place.
    m_lastVodSamplePosition = PlaybackDuration::zero();
    m_vodStallTicks = 0;
    m_lastVodPositionAt.reset();
}

void PlayerNotifier::trackVodLastKnownPosition(PlaybackDuration position)
{
    if (!m_engine)
        return;
    // A zero duration is ignored, which keeps the last good value for the interruption display
    // when the engine loses the stream.
    if (m_engine->duration() > PlaybackDuration::zero())
        m_lastKnownDurationMs = wholeMs(m_engine->duration());
    const qint64 ms = wholeMs(position);
    if (ms > 0)
        m_vodPlaybackStarted = true;
    const fw::Millis now = fw::Clock::instance().monotonic();
    // The previous time has to be read before it is overwritten, because the jump limit below
    // depends on the gap between two reports.
    const std::optional<fw::Millis> previousAt = m_lastVodPositionAt;
    m_lastVodPositionAt = now;
    const bool recentSeek = m_lastExplicitSeekAt && now - *m_lastExplicitSeekAt < fw::Millis(6000);
    // Filters implausible jumps unless a seek was made less than 6 s ago. With 600000 ms known and
    // 1 s since the last report, 0 and 594000 are dropped as falls, and 611000 is dropped as it
    // exceeds both 610000 and 606000. After a 20 s gap the second limit is 625000, so 611000 is
    // accepted.
    if (m_lastKnownPositionMs > 0 && !recentSeek) {
        if (ms == 0 || ms < m_lastKnownPositionMs - 5000)
            return;
        const qint64 sinceMs = previousAt ? (now - *previousAt).count() : 0;
        if (ms > m_lastKnownPositionMs + 10000 && ms > m_lastKnownPositionMs + sinceMs + 5000)
            return;
    }
    const bool forward = ms > m_lastKnownPositionMs;
    m_lastKnownPositionMs = ms;
    // Forward movement alone is not enough to end the interruption: the engine must also be
    // playing and not buffering.
    if (forward && m_engine->playing() && !m_engine->buffering())
        clearVodInterruption();
}

void PlayerNotifier::checkVodStall()
{
    const auto *current = stateOrNull();
    if (!m_engine || !current || !*current || !(*current)->isVod())
        return;
    PlaybackEngine &engine = *m_engine;
    const PlaybackDuration sample = engine.position();
    // The sample keeps following during a user pause, so the paused time does not count as a stall
    // after resuming.
    if (m_vodPausedByUser) {
        m_lastVodSamplePosition = sample;
        m_vodStallTicks = 0;
        return;
    }
    // This comes before the false-end test because a finished catch-up window can also look like a
    // stream that stopped early.
    if ((*current)->type == playertype::catchup && continueCatchupAtWindowEnd())
        return;
    // A false end needs no second tick to confirm it, so the count goes straight to the recovery
    // threshold.
    if (looksLikeVodFakeEof(engine)) {
        m_vodStallTicks = 2;
        markVodInterrupted();
        requestVodRecovery();
        return;
    }
    const fw::Millis now = fw::Clock::instance().monotonic();
    const std::optional<qint64> seekAgeMs = m_lastExplicitSeekAt ? std::optional<qint64>((now - *m_lastExplicitSeekAt).count()) : std::nullopt;
    // After a seek the engine gets time to settle and no stall is counted. Buffering more than 5 s
    // after the seek is shown as an interruption, but still starts no recovery.
    if (seekAgeMs && *seekAgeMs < kSeekSettle.count()) {
        m_lastVodSamplePosition = sample;
        m_vodStallTicks = 0;
        if (engine.buffering() && *seekAgeMs > 5000)
            markVodInterrupted();
        return;
    }
    // Less than one second of progress between two checks is a stall. Going from 40.0 s to 40.4 s
    // counts, and so does a step backwards.
    const bool stalled = engine.playing() && engine.duration() > PlaybackDuration::zero()
        && sample - m_lastVodSamplePosition < std::chrono::seconds(1);
    m_lastVodSamplePosition = sample;
    // While the engine is riding out a rebuffer itself, the interruption is shown but the ticks
    // stay at zero, so no reopen cuts into it.
    if (stalled && engine.ridingOutRebuffer()) {
        m_vodStallTicks = 0;
        markVodInterrupted();
        return;
    }
    if (stalled) {
        ++m_vodStallTicks;
        markVodInterrupted();
        // Two stalled checks in a row are needed, or one if the engine has already reported an
        // error.
        if (m_vodStallTicks >= 2 || (m_vodStallConfirmed && m_vodStallTicks >= 1))
            requestVodRecovery();
        return;
    }
    m_vodStallTicks = 0;
    if (engine.playing())
        clearVodInterruption();
}

// A stop counts as a false end when over 15 s remain after the last known position. With a
// duration of 3600000 ms, stopping at 3580000 leaves 20000 and qualifies, while 3590000 leaves
// 10000 and passes as a real end.
bool PlayerNotifier::looksLikeVodFakeEof(PlaybackEngine &engine) const
{
    const qint64 duration = wholeMs(engine.duration());
    return !engine.playing() && duration > 0 && m_lastKnownPositionMs > 0
        && !(engine.buffering() && withinExplicitSeekSettleWindow()) && !engine.ridingOutRebuffer()
        && duration - m_lastKnownPositionMs > 15000;
}

// Answers true while a recovery run is active, no picture size is known, the engine rides out a
// rebuffer, or a recent seek is still buffering.
bool PlayerNotifier::vodReopenWouldDiscardProgress(PlaybackEngine &engine) const
{
    const auto params = engine.videoParams();
    return m_vodRecoveryInProgress || params.width.value_or(0) <= 0 || params.height.value_or(0) <= 0
        || engine.ridingOutRebuffer() || (engine.buffering() && withinExplicitSeekSettleWindow());
}

bool PlayerNotifier::withinExplicitSeekSettleWindow() const
{
    return m_lastExplicitSeekAt && fw::Clock::instance().monotonic() - *m_lastExplicitSeekAt < kSeekSettle;
}

void PlayerNotifier::rememberExplicitVodSeekTarget(PlaybackDuration target)
{
    const auto *current = stateOrNull();
    const qint64 ms = wholeMs(target);
    // Storing the target before the engine reports it lets a recovery in between resume where the
    // user wanted to go. A target of zero is not stored.
    if (current && *current && (*current)->isVod() && ms > 0) {
        m_lastKnownPositionMs = ms;
        m_resumePositionMs = ms;
    }
}

// Prefers the filtered position, then the engine's own, then the stored resume point. If the first
// two are 0 and the resume point is 900000, playback resumes at 900000 instead of the beginning.
qint64 PlayerNotifier::effectiveVodResumeMs() const
{
    if (m_lastKnownPositionMs > 0)
        return m_lastKnownPositionMs;
    if (m_engine && wholeMs(m_engine->position()) >= 1)
        return wholeMs(m_engine->position());
    return m_resumePositionMs;
}

void PlayerNotifier::markVodInterrupted()
{
    const auto *current = stateOrNull();
    // Before playback has started there is nothing to interrupt, so a slow or failing first open
    // is not marked.
    if (!m_vodPlaybackStarted || !current || !*current || !(*current)->isVod())
        return;
    read(vodInterruptionProvider.notifier()).begin(m_lastKnownDurationMs, effectiveVodResumeMs());
}

void PlayerNotifier::clearVodInterruption()
{
    if (mounted())
        read(vodInterruptionProvider.notifier()).clear();
}

// Clearing the start time also lifts the cooldown, so the next recovery may run at once.
// markVodRecoveryHealthy leaves that time in place, and a source that fails again soon after its
// picture still has to wait.
void PlayerNotifier::resetVodRecoveryAttempts()
{
    m_vodReopenAttempts = 0;
    m_vodOfflineRetries = 0;
    m_vodRecoveryStartedAt.reset();
}

void PlayerNotifier::markVodRecoveryHealthy()
{
    announcePendingSourceSwitch();
    m_vodReopenAttempts = 0;
    m_vodOfflineRetries = 0;
    m_vodStallTicks = 0;
    m_vodStallConfirmed = false;
    clearVodInterruption();
}

void PlayerNotifier::requestVodRecovery()
{
    // The stall check can ask again on each tick. A run in progress or a pending retry already
    // covers the request, so it is dropped.
    if (m_vodRecoveryInProgress || m_vodRetryTimer.isActive())
        return;
    runDetached(std::static_pointer_cast<PlayerNotifier>(retainSelf()), [](PlayerNotifier &n) -> QCoro::Task<> {
        if (!co_await n.handleVodPlaybackProblem())
            n.reportFailure(QStringLiteral("Playback failed"));
    });
}

void PlayerNotifier::scheduleVodRecoveryRetry(fw::Millis delay)
{
    // The timer holds a weak pointer so that a waiting retry does not keep the notifier alive. The
    // strong one is taken when it fires and handed to the run.
    std::weak_ptr weak = retainSelf();
    m_vodRetryTimer.start(delay, [this, weak] {
        auto strong = weak.lock();
        if (!strong || !mounted())
            return;
        runDetached(std::static_pointer_cast<PlayerNotifier>(strong), [](PlayerNotifier &n) -> QCoro::Task<> {
            if (!co_await n.handleVodPlaybackProblem())
                n.reportFailure(QStringLiteral("Playback failed"));
        });
    });
}

void PlayerNotifier::scheduleVodOfflineRetry()
{
    static constexpr fw::Millis steps[] = {fw::Millis(5000), fw::Millis(10000), fw::Millis(20000), fw::Millis(30000)};
    // The wait grows with each offline result: 5, 10, 20, then 30 s. A fifth retry has index 4,
    // which is clamped to 3 and stays at 30 s.
    const fw::Millis ladder = steps[std::clamp(m_vodOfflineRetries, 0, 3)];
    ++m_vodOfflineRetries;
    fw::Millis cooldown{0};
    if (m_vodRecoveryStartedAt) {
        const fw::Millis since = fw::Clock::instance().monotonic() - *m_vodRecoveryStartedAt;
        cooldown = since >= kRecoveryCooldown ? fw::Millis(0) : kRecoveryCooldown - since;
    }
    // The longer wait wins. A retry inside the cooldown would be turned away by
    // handleVodPlaybackProblem and merely scheduled again.
    const fw::Millis delay = std::max(ladder, cooldown);
    qCInfo(lcPlayer).noquote() << QStringLiteral("[PLAYER] the stream's host does not answer, retry in %1 s").arg(delay.count() / 1000);
    scheduleVodRecoveryRetry(delay);
}

void PlayerNotifier::onVodRebuffer(bool rebuffering)
{
    const auto *current = stateOrNull();
    if (!rebuffering || !m_vodPlaybackStarted || !current || !*current || !(*current)->isVod()
        || (*current)->type == playertype::catchup)
        return;
    // Rebuffering within 3 s of a seek is expected and does not count towards the stall chain.
    if (m_lastExplicitSeekAt && fw::Clock::instance().monotonic() - *m_lastExplicitSeekAt < fw::Millis(3000))
        return;
    if (!m_vodStallChain.onStall())
        return;
    const PlayerState &state = **current;
    // The id is remembered when the notice is shown, so repeated stalls on the same stream do not
    // show it again.
    if (m_stallingNoticeStreamId == state.streamId || !hasLighterVodSource(state))
        return;
    m_stallingNoticeStreamId = state.streamId;
    // the source stays; the notice only points at a lighter version in the source menu
    read(sourceSwitchNoticeProvider.notifier()).show(SourceSwitchNotice{SourceSwitchReason::stallingSource, {}, {}, {}, 0, 0});
}

bool PlayerNotifier::hasLighterVodSource(const PlayerState &state) const
{
    if (state.selectedSourceIndex < 0 || state.selectedSourceIndex >= state.sourceOptions.size())
        return false;
    // Ranks are computed from the option's name and container extension, so the current source and
    // the candidates are measured the same way.
    auto rankOf = [](const PlaybackSourceOption &option) {
        return detectCatalogVariantSignals(option.name, CatalogSignalOptions::withExtension(option.containerExtension)).qualityRank;
    };
    QList<qint64> candidates;
    // Sources already tried and failed in recovery are left out, so the notice does not rest on
    // one of them.
    for (int i = 0; i < state.sourceOptions.size(); ++i)
        if (i != state.selectedSourceIndex && !m_triedMovieSourceIds.contains(state.sourceOptions[i].streamId))
            candidates << rankOf(state.sourceOptions[i]);
    return offersLighterSource(rankOf(state.sourceOptions[state.selectedSourceIndex]), candidates);
}

// Used after each wait in the recovery run to see whether the user has moved on. The address is
// compared too, so the same item reopened under another url counts as changed.
bool PlayerNotifier::isSameVodSource(const PlayerState &before) const
{
    if (!mounted())
        return false;
    const auto *current = stateOrNull();
    return current && *current && (*current)->type == before.type && (*current)->streamId == before.streamId
        && (*current)->url == before.url;
}

// True means the problem is handled, waiting for a retry, or no longer concerns the current item.
// False makes the callers report a failure, so a path that schedules a retry must return true.
QCoro::Task<bool> PlayerNotifier::handleVodPlaybackProblem()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isVod())
        co_return false;
    if (m_vodRecoveryInProgress)
        co_return true;
    auto self = retainSelf();
    // Marked before the cooldown test, so the interruption is visible during the wait as well.
    markVodInterrupted();
    const fw::Millis now = fw::Clock::instance().monotonic();
    if (m_vodRecoveryStartedAt && now - *m_vodRecoveryStartedAt < kRecoveryCooldown) {
        scheduleVodRecoveryRetry(kRecoveryCooldown - (now - *m_vodRecoveryStartedAt));
        co_return true;
    }
    m_vodRecoveryInProgress = true;
    m_vodRecoveryStartedAt = now;
    // The destructor clears the flag on every way out, including an exception. It is declared
    // after self and therefore destroyed first, while the notifier still exists.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_vodRecoveryInProgress};

    // A copy, because the published state can change during the waits below and isSameVodSource
    // needs the old one to compare with.
    const PlayerState before = **current;
    const StreamConnectivity network = co_await read(streamConnectivityCheckProvider)(before.url);
    if (!isSameVodSource(before))
        co_return true;
    // An unreachable host uses up no reopen attempts and marks no source as tried. The same source
    // is simply tried again later.
    if (network == StreamConnectivity::offline) {
        scheduleVodOfflineRetry();
        co_return true;
    }
    if (!m_vodPlaybackStarted && before.type == playertype::catchup) {
        if (co_await tryNextCatchupSource())
            co_return true;
        clearVodInterruption();
        co_return false;
    }
    if (!m_vodPlaybackStarted) {
        // The result has three values: true when a unique address serves the video, false when the
        // provider's page remains, and empty when the check gives no verdict or was already made
        // for this url.
        const std::optional<bool> page = co_await checkProviderErrorPage(before);
        if (!isSameVodSource(before))
            co_return true;
        if (page == true) {
            if (co_await reopenCurrentVodSource(QStringLiteral("cdn cache bypass")))
                co_return true;
            if (!isSameVodSource(before))
                co_return true;
        } else if (page == false) {
            // Reopening the same address would bring the page again, so the loop below is skipped
            // and a film goes on to its next source.
            m_vodReopenAttempts = 2;
        }
    }
    // The counter is a member and outlives this run. It is raised before the outcome is known, so
    // a source that opens but shows no picture has one attempt fewer in the next run.
    while (m_vodReopenAttempts < 2) {
        ++m_vodReopenAttempts;
        if (co_await reopenCurrentVodSource(QStringLiteral("recovery")))
            co_return true;
        if (!mounted())
            co_return true;
    }
    if (before.type == playertype::movie) {
        // Must happen before the search for the next source, which skips the ids in this set.
        m_triedMovieSourceIds.insert(before.streamId);
        co_await saveProgressNow(before.type, before.streamId);
        if (co_await tryNextMovieSource(effectiveVodResumeMs()))
            co_return true;
    }
    clearVodInterruption();
    co_return false;
}

QCoro::Task<bool> PlayerNotifier::reopenCurrentVodSource(QString reason)
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isVod())
        co_return false;
    auto self = retainSelf();
    const PlayerState state = **current;
    const qint64 resume = effectiveVodResumeMs();
    qCInfo(lcPlayer).noquote() << QStringLiteral("[PLAYER] reopen (%1) at %2ms").arg(reason).arg(resume);
    if (state.type == playertype::catchup)
        co_return co_await reopenCurrentCatchup();
    const PlaybackSourceOption option = state.currentOption();
    // The position is looked up by stream id first, because the list may be ordered differently
    // from the stored index. The index serves when the id is not found.
    const int found = state.indexOfStream(option.streamId);
    const int index = found >= 0 ? found : state.selectedSourceIndex;
    const QList<PlaybackSourceOption> list = state.sourceOptions.isEmpty() ? QList<PlaybackSourceOption>{option} : state.sourceOptions;
    try {
        co_return co_await openVodSourceOption(option, state.posterUrl, index, list, state.title, state.type, resume, state.seriesId);
    } catch (...) {
        // A failed open becomes false, so the recovery loop can go on to its next attempt.
        co_return false;
    }
}

QCoro::Task<bool> PlayerNotifier::tryNextMovieSource(qint64 resumeMs)
{
    const auto *current = stateOrNull();
    if (!current || !*current || (*current)->type != playertype::movie)
        co_return false;
    auto self = retainSelf();
    PlayerState state = **current;
    if (state.sourceOptions.size() <= 1) {
        // the ranked list is normally filled in after the first picture; a source that never
        // showed one still deserves its alternatives
        if (auto service = read(xtreamServiceProvider)) {
            const auto list = co_await movieSourceOptions(state.ext, service, state.streamId);
            // The item changed while the list was loading. Returning true ends the recovery run
            // without a failure notice for something no longer playing.
            if (!isSameVodSource(state))
                co_return true;
            if (list.size() > 1) {
                // With no match, the distance equals the list size, for example 4 in a list of 4,
                // and the check below turns that into index 0.
                const int index = std::max(0, int(std::find_if(list.begin(), list.end(), [&](const auto &o) {
                                                      return o.streamId == state.streamId;
                                                  }) - list.begin()));
                state = state.copyWith(list, index < list.size() ? index : 0);
                publish(state);
            }
        }
    }
    if (state.sourceOptions.size() <= 1)
        co_return false;
    // The search starts at the top of the list, not after the current entry. With A, B and C and a
    // failure on B, A is opened first. One candidate is opened per call, and if it fails later,
    // the next recovery run marks it as tried too.
    for (int i = 0; i < state.sourceOptions.size(); ++i) {
        const auto &candidate = state.sourceOptions[i];
        if (candidate.streamId == state.streamId || m_triedMovieSourceIds.contains(candidate.streamId))
            continue;
        // Must come before the open, since the notice is tied to the open generation that follows
        // the current one.
        expectSourceSwitchNotice(candidate, i, int(state.sourceOptions.size()));
        try {
            co_await openVodSourceOption(candidate, state.posterUrl, i, state.sourceOptions, state.title, playertype::movie, resumeMs);
        } catch (...) {
            co_return false;
        }
        co_return true;
    }
    co_return false;
}

QCoro::Task<std::optional<bool>> PlayerNotifier::checkProviderErrorPage(PlayerState state)
{
    const QString url = state.url;
    if (m_errorPageCheckedUrls.contains(url))
        co_return std::nullopt;
    // Recorded before the probe, so each address is checked once and a later run goes straight to
    // the reopens.
    m_errorPageCheckedUrls.insert(url);
    const QUrl uri(url);
    if (!uri.isValid() || (uri.scheme() != QLatin1String("http") && uri.scheme() != QLatin1String("https")))
        co_return std::nullopt;
    auto self = retainSelf();
    const StreamAddressAnswer answer = co_await probeStreamAddress(uri);
    const auto *page = std::get_if<ProviderErrorPage>(&answer);
    if (!page)
        co_return std::nullopt;
    // the excerpt may quote the account or the address back: scrubbed like every other line
    qCWarning(lcPlayer).noquote() << scrubbedForLog(QStringLiteral("[PLAYER] provider served a page instead of the video (cache=%1): \"%2\"")
                                                        .arg(page->cacheStatus.value_or(QStringLiteral("-")), page->excerpt));
    const QUrl busted = cacheBustedUri(uri);
    const StreamAddressAnswer second = co_await probeStreamAddress(busted);
    if (!mounted())
        co_return std::nullopt;
    if (std::holds_alternative<StreamMedia>(second)) {
        qCInfo(lcPlayer) << "[PLAYER] a unique address serves the video, reopening";
        // Stored under the original address, which stays the key. The caller reopens the source as
        // soon as it receives true.
        m_errorPageUrlOverrides.insert(url, busted.toString());
        co_return true;
    }
    if (const auto *again = std::get_if<ProviderErrorPage>(&second))
        qCWarning(lcPlayer).noquote() << scrubbedForLog(QStringLiteral("[PLAYER] provider still serves a page (cache=%1): \"%2\"")
                                                            .arg(again->cacheStatus.value_or(QStringLiteral("-")), again->excerpt));
    // Also reached when the second answer is neither media nor a page. Without a confirmed video
    // the address is reported as failing.
    read(providerErrorPageProvider.notifier()).set(url);
    co_return false;
}

// ---- notices

void PlayerNotifier::expectSourceSwitchNotice(const PlaybackSourceOption &option, int index, int total)
{
    // The notice counts from one, so index 1 in a list of 3 is passed as 2 of 3.
    SourceSwitchNotice notice{SourceSwitchReason::recovery, option.name, option.qualityLabel, option.languageLabel, index + 1, total};
    m_pendingSourceSwitch = PendingSourceSwitch{m_openGeneration + 1, option.streamId, notice};
}

void PlayerNotifier::announcePendingSourceSwitch()
{
    if (!m_pendingSourceSwitch)
        return;
    // Another open has happened since the notice was prepared, so it no longer describes what is
    // on screen and is dropped.
    if (m_pendingSourceSwitch->generation != m_openGeneration) {
        m_pendingSourceSwitch.reset();
        return;
    }
    const auto *current = stateOrNull();
    if (current && *current && (*current)->streamId == m_pendingSourceSwitch->streamId) {
        // Copied before the reset destroys it, and reset before showing, so a nested call finds
        // nothing left to announce.
        const SourceSwitchNotice notice = m_pendingSourceSwitch->notice;
        m_pendingSourceSwitch.reset();
        read(sourceSwitchNoticeProvider.notifier()).show(notice);
    }
}

} // namespace tavoro
