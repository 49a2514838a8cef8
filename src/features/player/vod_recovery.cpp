/*
 * Watches the engine of an on-demand item and tries to bring the item back when it errors, stalls
 * or stops too early. Engine signals and a periodic check feed the remembered position and the
 * interruption record, and once they judge the item stuck they start handleProblem. That run
 * checks the network, then works through a unique address, reopens and other sources; a false
 * result is reported as a playback failure. The attempt counters outlive a single open and are
 * cleared by a picture, so a source that keeps failing runs out of tries.
 */
#include "vod_recovery.h"

#include "catchup_controller.h"
#include "core/api/xtream_providers.h"
#include "core/catalog/catalog_variant_score.h"
#include "engine/playback_engine.h"
#include "player_log.h"
#include "player_timing.h"
#include "provider_error_page.h"
#include "stream_connectivity.h"

namespace tavoro {

using namespace playertiming;

// Detaching first keeps a second call from connecting every signal twice, and gives this watch its
// own m_attachment number.
void VodRecovery::attach()
{
    detach();
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    m_connections << QObject::connect(engine, &PlaybackEngine::errorOccurred, engine,
                                      [this](const QString &message) { onEngineError(message); });
    m_connections << QObject::connect(engine, &PlaybackEngine::videoParamsChanged, engine, [this](const PlaybackVideoParams &params) {
        // A picture size above zero is the proof that the source works: it marks playback as
        // started and clears the spent attempts.
        if (params.width.value_or(0) > 0 && params.height.value_or(0) > 0) {
            m_playbackStarted = true;
            markHealthy();
        }
    });
    m_connections << QObject::connect(engine, &PlaybackEngine::positionChanged, engine,
                                      [this](PlaybackDuration position) { trackLastKnownPosition(position); });
    m_connections << QObject::connect(engine, &PlaybackEngine::rebufferingChanged, engine,
                                      [this](bool rebuffering) { onRebuffer(rebuffering); });
    m_stallChain.reset();
    if (m_session.isType(playertype::catchup))
        m_connections << QObject::connect(engine, &PlaybackEngine::playingChanged, engine, [this](bool playing) {
            if (!playing)
                m_catchup.continueAtWindowEnd();
        });
    // The first stall check compares against this sample, so it measures movement since the
    // attach.
    m_lastSamplePosition = engine->position();
    m_stallTicks = 0;
    std::weak_ptr<void> weak = m_session.keepAlive();
    m_stallCheckTimer.startPeriodic(kVodStallCheck, [this, weak] {
        if (weak.lock() && m_session.alive())
            checkStall();
    });
    // The next detach raises m_attachment, which turns this check false for a replay that belongs
    // to an earlier watch.
    const int attachment = m_attachment;
    m_session.replayErrorSinceOpen([this, attachment] { return attachment == m_attachment; },
                                   [this](const QString &message) { onEngineError(message); });
}

void VodRecovery::onEngineError(const QString &message)
{
    if (!m_session.isVod())
        return;
    qCInfo(lcPlayer).noquote() << "[PLAYER] playback error:" << scrubbedForLog(message);
    // After playback has begun an error does not start a run by itself. It only lowers the bar in
    // checkStall from two stalled ticks to one, so an item that plays on is left alone. Before the
    // first picture or position there is no movement to judge, and recovery starts at once.
    if (m_playbackStarted) {
        m_stallConfirmed = true;
        return;
    }
    runRecovery();
}

// Stops the watching only. The resume position, the attempt counters and the cooldown stay,
// because a reopen during recovery still needs them.
void VodRecovery::detach()
{
    ++m_attachment;
    m_retryTimer.stop();
    m_stallCheckTimer.stop();
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_lastSamplePosition = PlaybackDuration::zero();
    m_stallTicks = 0;
    m_lastPositionAt.reset();
}

// With the last known position back at 0, effectiveResumeMs falls back to resumeMs until the new
// source reports a position. The attempt counters are left alone, so a reopen does not grant
// itself new tries.
void VodRecovery::beginSource(qint64 resumeMs)
{
    m_resumePositionMs = resumeMs;
    m_lastKnownPositionMs = 0;
    m_lastKnownDurationMs = 0;
    m_lastPositionAt.reset();
    m_playbackStarted = false;
    m_stallConfirmed = false;
    m_pausedByUser = false;
}

// Both go together: once its unique address is forgotten, a url must be open to another probe.
void VodRecovery::forgetErrorPages()
{
    m_errorPageCheckedUrls.clear();
    m_errorPageUrlOverrides.clear();
}

void VodRecovery::reset()
{
    m_inProgress = false;
    resetAttempts();
    clearInterruption();
}

// Keeps the position a reopen would resume from, and drops reports that jump too far to be normal
// playback.
void VodRecovery::trackLastKnownPosition(PlaybackDuration position)
{
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    if (engine->duration() > PlaybackDuration::zero())
        m_lastKnownDurationMs = wholeMs(engine->duration());
    const qint64 ms = wholeMs(position);
    if (ms > 0)
        m_playbackStarted = true;
    const fw::Millis now = fw::Clock::instance().monotonic();
    const std::optional<fw::Millis> previousAt = m_lastPositionAt;
    m_lastPositionAt = now;
    // For 6 s after a seek any jump is accepted, since the seek explains it.
    const bool recentSeek = m_lastExplicitSeekAt && now - *m_lastExplicitSeekAt < fw::Millis(6000);
    if (m_lastKnownPositionMs > 0 && !recentSeek) {
        // A broken stream may report 0 or an early position; taking it over would lose the
        // viewer's place. With 600000 ms known, anything below 595000 is dropped.
        if (ms == 0 || ms < m_lastKnownPositionMs - 5000)
            return;
        const qint64 sinceMs = previousAt ? (now - *previousAt).count() : 0;
        // A forward jump has to beat both limits to be dropped. From 600000 ms with the previous
        // report 1 s ago, 612000 is dropped (over 610000 and 606000); after a gap of 20 s it is
        // kept, because the second limit is then 625000.
        if (ms > m_lastKnownPositionMs + 10000 && ms > m_lastKnownPositionMs + sinceMs + 5000)
            return;
    }
    const bool forward = ms > m_lastKnownPositionMs;
    m_lastKnownPositionMs = ms;
    // Only real progress ends the interruption: a report that repeats the old position, or one
    // during buffering, does not.
    if (forward && engine->playing() && !engine->buffering())
        clearInterruption();
}

// One tick of the watchdog. The order matters: a user's pause, the end of a replay window and a
// settling seek also leave the position still, so they are sorted out around the false-end test
// before ticks are counted.
void VodRecovery::checkStall()
{
    if (!m_session.engine() || !m_session.isVod())
        return;
    PlaybackEngine &engine = *m_session.engine();
    const PlaybackDuration sample = engine.position();
    if (m_pausedByUser) {
        // Moving the sample along means the time spent paused is not counted as a stall on the
        // first tick after resuming.
        m_lastSamplePosition = sample;
        m_stallTicks = 0;
        return;
    }
    // When this returns true the tick ends, before the stopped engine can be taken for a false
    // end.
    if (m_session.isType(playertype::catchup) && m_catchup.continueAtWindowEnd())
        return;
    if (looksLikeFakeEof(engine)) {
        // Calling request on every tick is harmless, as it does nothing while a run is active or a
        // retry is waiting.
        m_stallTicks = 2;
        markInterrupted();
        request();
        return;
    }
    const fw::Millis now = fw::Clock::instance().monotonic();
    const std::optional<qint64> seekAgeMs = m_lastExplicitSeekAt ? std::optional<qint64>((now - *m_lastExplicitSeekAt).count()) : std::nullopt;
    if (seekAgeMs && *seekAgeMs < kSeekSettle.count()) {
        m_lastSamplePosition = sample;
        m_stallTicks = 0;
        // A seek that is still buffering after 5 s is recorded as an interruption, but recovery
        // waits until the settle time is over.
        if (engine.buffering() && *seekAgeMs > 5000)
            markInterrupted();
        return;
    }
    // Stalled means the engine claims to play yet moved less than 1 s since the last tick. A jump
    // backwards also fits this test; the settle window above keeps a fresh seek from counting.
    const bool stalled = engine.playing() && engine.duration() > PlaybackDuration::zero()
        && sample - m_lastSamplePosition < std::chrono::seconds(1);
    m_lastSamplePosition = sample;
    // While the engine rides out a rebuffer the interruption is recorded, but the ticks are held
    // at zero so that no reopen throws away what it is loading.
    if (stalled && engine.ridingOutRebuffer()) {
        m_stallTicks = 0;
        markInterrupted();
        return;
    }
    if (stalled) {
        ++m_stallTicks;
        markInterrupted();
        if (m_stallTicks >= 2 || (m_stallConfirmed && m_stallTicks >= 1))
            request();
        return;
    }
    m_stallTicks = 0;
    if (engine.playing())
        clearInterruption();
}

// A stop with more than 15 s left is not the real end. With a duration of 3600000 ms, stopping at
// 3590000 leaves 10 s and is a normal end, while stopping at 1200000 is a false one. A user's
// pause looks the same from here, so callers rule it out first.
bool VodRecovery::looksLikeFakeEof(PlaybackEngine &engine) const
{
    const qint64 duration = wholeMs(engine.duration());
    return !engine.playing() && duration > 0 && m_lastKnownPositionMs > 0
        && !(engine.buffering() && withinExplicitSeekSettleWindow()) && !engine.ridingOutRebuffer()
        && duration - m_lastKnownPositionMs > 15000;
}

// True while a source is still loading: a run is active, there is no picture size yet, or the
// engine is filling its buffer. Reopening then would start the load again from nothing.
bool VodRecovery::reopenWouldDiscardProgress(PlaybackEngine &engine) const
{
    const auto params = engine.videoParams();
    return m_inProgress || params.width.value_or(0) <= 0 || params.height.value_or(0) <= 0 || engine.ridingOutRebuffer()
        || (engine.buffering() && withinExplicitSeekSettleWindow());
}

bool VodRecovery::withinExplicitSeekSettleWindow() const
{
    return m_lastExplicitSeekAt && fw::Clock::instance().monotonic() - *m_lastExplicitSeekAt < kSeekSettle;
}

// Both positions move to the target, so a source that breaks during the seek reopens there and not
// at the old place. A seek to 0 only records the time, which lets the engine's next low positions
// through the filter in trackLastKnownPosition.
void VodRecovery::noteExplicitSeek(PlaybackDuration target)
{
    m_lastExplicitSeekAt = fw::Clock::instance().monotonic();
    const qint64 ms = wholeMs(target);
    if (m_session.isVod() && ms > 0) {
        m_lastKnownPositionMs = ms;
        m_resumePositionMs = ms;
    }
}

// The engine is not touched: the new position reaches it with the next reopen, through
// effectiveResumeMs.
bool VodRecovery::retargetIfInterrupted(PlaybackDuration position)
{
    auto &interruption = m_session.cells().read(vodInterruptionProvider.notifier());
    if (!m_session.cells().read(vodInterruptionProvider).active)
        return false;
    const qint64 ms = wholeMs(position);
    m_lastKnownPositionMs = ms;
    m_resumePositionMs = ms;
    interruption.retarget(ms);
    return true;
}

bool VodRecovery::reopenIfStuck()
{
    PlaybackEngine *engine = m_session.engine();
    // The session must have an engine here. The record can lag behind a stop by up to one check,
    // so the false end is tested directly as well.
    const bool stuck = m_session.cells().read(vodInterruptionProvider).active
        || (!engine->playing() && !m_pausedByUser && looksLikeFakeEof(*engine));
    if (!stuck)
        return false;
    markInterrupted();
    if (reopenWouldDiscardProgress(*engine)) {
        qCDebug(lcPlayer) << "[PLAYER] play press ignored: source still loading";
        // The press still counts as taken, since the load under way is what will bring the picture
        // back.
        return true;
    }
    auto keep = m_session.keepAlive();
    runQuietly([this, keep]() -> QCoro::Task<> { co_await reopenCurrentSource(QStringLiteral("play press")); });
    return true;
}

// The order runs from most to least trusted: the filtered position, the engine's own, then the one
// the source was opened at. After beginSource(600000) with the engine still at 0 the answer is
// 600000; once 605000 has been tracked, it is that.
qint64 VodRecovery::effectiveResumeMs() const
{
    if (m_lastKnownPositionMs > 0)
        return m_lastKnownPositionMs;
    PlaybackEngine *engine = m_session.engine();
    if (engine && wholeMs(engine->position()) >= 1)
        return wholeMs(engine->position());
    return m_resumePositionMs;
}

void VodRecovery::markInterrupted()
{
    // A source that has not started yet is slow to open, not interrupted.
    if (!m_playbackStarted || !m_session.isVod())
        return;
    m_session.cells().read(vodInterruptionProvider.notifier()).begin(m_lastKnownDurationMs, effectiveResumeMs());
}

void VodRecovery::clearInterruption()
{
    if (m_session.alive())
        m_session.cells().read(vodInterruptionProvider.notifier()).clear();
}

void VodRecovery::resetAttempts()
{
    m_reopenAttempts = 0;
    m_offlineRetries = 0;
    m_recoveryStartedAt.reset();
}

// m_recoveryStartedAt is kept on purpose of the cooldown: a stream that shows a picture and soon
// breaks again still waits out the rest of it.
void VodRecovery::markHealthy()
{
    m_session.announcePendingSourceSwitch();
    m_reopenAttempts = 0;
    m_offlineRetries = 0;
    m_stallTicks = 0;
    m_stallConfirmed = false;
    clearInterruption();
    if (m_session.alive())
        m_session.cells().read(playerRecoverySpentProvider.notifier()).set(false);
}

void VodRecovery::reportStallConfirmed()
{
    // a downloaded file has nothing to recover from: opening it again or the provider's
    // stream in its place is not what its viewer chose
    const PlayerState *now = m_session.current();
    if (!m_session.isVod() || m_pausedByUser || (now && now->isLocalFile()))
        return;
    m_stallConfirmed = true;
    markInterrupted();
    request();
}

// The retry timer counts as a run, so the periodic check cannot cut a planned wait short.
void VodRecovery::request()
{
    if (!m_inProgress && !m_retryTimer.isActive())
        runRecovery();
}

void VodRecovery::runRecovery()
{
    auto keep = m_session.keepAlive();
    runQuietly([this, keep]() -> QCoro::Task<> {
        // True also covers runs that became pointless, such as when another source was opened
        // meanwhile; only false reaches the user as a failure.
        if (!co_await handleProblem())
            m_session.reportFailure(QStringLiteral("Playback failed"));
    });
}

void VodRecovery::scheduleRetry(fw::Millis delay)
{
    std::weak_ptr<void> weak = m_session.keepAlive();
    m_retryTimer.start(delay, [this, weak] {
        if (weak.lock() && m_session.alive())
            runRecovery();
    });
}

void VodRecovery::scheduleOfflineRetry()
{
    static constexpr fw::Millis steps[] = {fw::Millis(5000), fw::Millis(10000), fw::Millis(20000), fw::Millis(30000)};
    // Successive tries wait 5, 10, 20 and then 30 s each; the clamp holds the index on the last
    // step.
    const fw::Millis ladder = steps[std::clamp(m_offlineRetries, 0, 3)];
    ++m_offlineRetries;
    fw::Millis cooldown{0};
    if (m_recoveryStartedAt) {
        const fw::Millis since = fw::Clock::instance().monotonic() - *m_recoveryStartedAt;
        cooldown = since >= kRecoveryCooldown ? fw::Millis(0) : kRecoveryCooldown - since;
    }
    // The longer wait wins. A retry inside the cooldown would only make handleProblem schedule
    // another one.
    const fw::Millis delay = std::max(ladder, cooldown);
    qCInfo(lcPlayer).noquote() << QStringLiteral("[PLAYER] the stream's host does not answer, retry in %1 s").arg(delay.count() / 1000);
    scheduleRetry(delay);
}

void VodRecovery::onRebuffer(bool rebuffering)
{
    const PlayerState *now = m_session.current();
    if (!rebuffering || !m_playbackStarted || !now || !now->isVod() || now->type == playertype::catchup)
        return;
    // Buffering within 3 s of a seek is expected, so it returns before it can reach the stall
    // chain.
    if (m_lastExplicitSeekAt && fw::Clock::instance().monotonic() - *m_lastExplicitSeekAt < fw::Millis(3000))
        return;
    if (!m_stallChain.onStall())
        return;
    // The remembered stream id stops the notice from repeating for the same source.
    if (m_stallingNoticeStreamId == now->streamId || !hasLighterSource(*now))
        return;
    m_stallingNoticeStreamId = now->streamId;
    // the source stays; the notice only points at a lighter version in the source menu
    m_session.cells().read(sourceSwitchNoticeProvider.notifier()).show(SourceSwitchNotice{SourceSwitchReason::stallingSource, {}, {}, {}, 0, 0});
}

bool VodRecovery::hasLighterSource(const PlayerState &state) const
{
    if (state.selectedSourceIndex < 0 || state.selectedSourceIndex >= state.sourceOptions.size())
        return false;
    auto rankOf = [](const PlaybackSourceOption &option) {
        return detectCatalogVariantSignals(option.name, CatalogSignalOptions::withExtension(option.containerExtension)).qualityRank;
    };
    QList<qint64> candidates;
    // Sources that already failed are left out, so the notice is not raised on their account.
    for (int i = 0; i < state.sourceOptions.size(); ++i)
        if (i != state.selectedSourceIndex && !m_triedMovieSourceIds.contains(state.sourceOptions[i].streamId))
            candidates << rankOf(state.sourceOptions[i]);
    return offersLighterSource(rankOf(state.sourceOptions[state.selectedSourceIndex]), candidates);
}

// Asked after an await, during which another item or source may have been opened. A run whose
// source is gone must end quietly and not act on the new one.
bool VodRecovery::isSameSource(const PlayerState &before) const
{
    const PlayerState *now = m_session.current();
    return now && now->type == before.type && now->streamId == before.streamId && now->url == before.url;
}

// One recovery run, from the cheapest remedy to the most disruptive. Each early true means that a
// retry is planned, a source was reopened or the run no longer applies.
QCoro::Task<bool> VodRecovery::handleProblem()
{
    if (!m_session.isVod())
        co_return false;
    if (m_inProgress)
        co_return true;
    auto keep = m_session.keepAlive();
    markInterrupted();
    const fw::Millis now = fw::Clock::instance().monotonic();
    // Runs start at least kRecoveryCooldown apart; an earlier call is postponed by the time that
    // is left.
    if (m_recoveryStartedAt && now - *m_recoveryStartedAt < kRecoveryCooldown) {
        scheduleRetry(kRecoveryCooldown - (now - *m_recoveryStartedAt));
        co_return true;
    }
    m_inProgress = true;
    m_recoveryStartedAt = now;
    // Clears the flag on every way out of the coroutine, exceptions included. It is declared after
    // keep, so it runs before keep is released.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_inProgress};

    // A copy, because the session's state can be replaced during the awaits below.
    const PlayerState before = *m_session.current();
    const StreamConnectivity network = co_await m_session.cells().read(streamConnectivityCheckProvider)(before.url);
    if (!isSameSource(before))
        co_return true;
    // Being offline says nothing about the source, so it uses up no reopen attempt.
    if (network == StreamConnectivity::offline) {
        scheduleOfflineRetry();
        co_return true;
    }
    // A replay that never started goes straight to its next source, without reopening the current
    // one.
    if (!m_playbackStarted && before.type == playertype::catchup) {
        if (co_await m_catchup.tryNextSource())
            co_return true;
        clearInterruption();
        co_return false;
    }
    if (!m_playbackStarted) {
        const std::optional<bool> page = co_await checkProviderErrorPage(before);
        if (!isSameSource(before))
            co_return true;
        // The reopen at the unique address is not counted; if it fails, the normal attempts still
        // follow.
        if (page == true) {
            if (co_await reopenCurrentSource(QStringLiteral("cdn cache bypass")))
                co_return true;
            if (!isSameSource(before))
                co_return true;
        } else if (page == false) {
            // The provider answers with something other than video even at a unique address, so
            // the reopens are skipped.
            m_reopenAttempts = 2;
        }
    }
    // The count carries over between runs. If the first reopen succeeds but no picture follows,
    // the next run has one attempt left; markHealthy or reset gives both back.
    while (m_reopenAttempts < 2) {
        ++m_reopenAttempts;
        if (co_await reopenCurrentSource(QStringLiteral("recovery")))
            co_return true;
        if (!m_session.alive())
            co_return true;
    }
    if (before.type == playertype::movie) {
        // Recorded before the search, so neither this run nor a later one returns to the film
        // source that just failed.
        m_triedMovieSourceIds.insert(before.streamId);
        co_await m_session.saveProgressNow(before.type, before.streamId);
        if (co_await tryNextMovieSource(effectiveResumeMs()))
            co_return true;
    }
    clearInterruption();
    co_return false;
}

QCoro::Task<bool> VodRecovery::reopenCurrentSource(QString reason)
{
    if (!m_session.isVod())
        co_return false;
    auto keep = m_session.keepAlive();
    const PlayerState state = *m_session.current();
    const qint64 resume = effectiveResumeMs();
    qCInfo(lcPlayer).noquote() << QStringLiteral("[PLAYER] reopen (%1) at %2ms").arg(reason).arg(resume);
    if (state.type == playertype::catchup)
        co_return co_await m_catchup.reopenCurrent();
    const PlaybackSourceOption option = state.currentOption();
    // The index is looked up by stream id, and the stored selection serves only when the id is not
    // in the list.
    const int found = state.indexOfStream(option.streamId);
    const int index = found >= 0 ? found : state.selectedSourceIndex;
    // An item without a source list is opened with a list holding just its current option.
    const QList<PlaybackSourceOption> list = state.sourceOptions.isEmpty() ? QList<PlaybackSourceOption>{option} : state.sourceOptions;
    try {
        co_return co_await m_session.openVodSource({option, state.posterUrl, index, list, state.title, state.type, resume, state.seriesId, {}});
    } catch (...) {
        co_return false;
    }
}

// Moves a film on by one source. If that one fails too, a later handleProblem adds it to the tried
// ones and comes back here.
QCoro::Task<bool> VodRecovery::tryNextMovieSource(qint64 resumeMs)
{
    if (!m_session.isType(playertype::movie))
        co_return false;
    auto keep = m_session.keepAlive();
    PlayerState state = *m_session.current();
    if (state.sourceOptions.size() <= 1 && m_session.cells().read(xtreamServiceProvider)) {
        // the ranked list is normally filled in after the first picture; a source that never
        // showed one still deserves its alternatives
        const auto list = co_await m_session.movieSourceOptions(state.ext, state.streamId);
        if (!isSameSource(state))
            co_return true;
        if (list.size() > 1) {
            // When the current stream is missing from the list, the search gives list.size(), for
            // example 3 of 3, and the line below selects 0 instead.
            const int index = std::max(0, int(std::find_if(list.begin(), list.end(), [&](const auto &o) {
                                                  return o.streamId == state.streamId;
                                              }) - list.begin()));
            state = state.copyWith(list, index < list.size() ? index : 0);
            m_session.publish(state);
        }
    }
    if (state.sourceOptions.size() <= 1)
        co_return false;
    for (int i = 0; i < state.sourceOptions.size(); ++i) {
        const auto &candidate = state.sourceOptions[i];
        if (candidate.streamId == state.streamId || m_triedMovieSourceIds.contains(candidate.streamId))
            continue;
        // Registered before the open, because markHealthy announces the pending switch once the
        // new source shows a picture.
        m_session.expectSourceSwitchNotice(candidate, i, int(state.sourceOptions.size()));
        try {
            co_await m_session.openVodSource({candidate, state.posterUrl, i, state.sourceOptions, state.title, playertype::movie, resumeMs, {}, {}});
        } catch (...) {
            co_return false;
        }
        co_return true;
    }
    co_return false;
}

// Three answers: true when a unique address serves the video, false when it does not either, and
// nothing when there is no page to judge. The state is passed by value so that it outlives the
// awaits.
QCoro::Task<std::optional<bool>> VodRecovery::checkProviderErrorPage(PlayerState state)
{
    const QString url = state.url;
    if (m_errorPageCheckedUrls.contains(url))
        co_return std::nullopt;
    // Marked before the probe, so each address is examined once until forgetErrorPages.
    m_errorPageCheckedUrls.insert(url);
    const QUrl uri(url);
    if (!uri.isValid() || (uri.scheme() != QLatin1String("http") && uri.scheme() != QLatin1String("https")))
        co_return std::nullopt;
    auto keep = m_session.keepAlive();
    const StreamAddressAnswer answer = co_await probeStreamAddress(uri);
    const auto *page = std::get_if<ProviderErrorPage>(&answer);
    if (!page)
        co_return std::nullopt;
    // the excerpt may quote the account or the address back: scrubbed like every other line
    qCWarning(lcPlayer).noquote() << scrubbedForLog(QStringLiteral("[PLAYER] provider served a page instead of the video (cache=%1): \"%2\"")
                                                        .arg(page->cacheStatus.value_or(QStringLiteral("-")), page->excerpt));
    const QUrl busted = cacheBustedUri(uri);
    const StreamAddressAnswer second = co_await probeStreamAddress(busted);
    if (!m_session.alive())
        co_return std::nullopt;
    if (std::holds_alternative<StreamMedia>(second)) {
        qCInfo(lcPlayer) << "[PLAYER] a unique address serves the video, reopening";
        // Keyed by the original url, which is how addressFor finds the replacement on the reopen
        // that follows.
        m_errorPageUrlOverrides.insert(url, busted.toString());
        co_return true;
    }
    if (const auto *again = std::get_if<ProviderErrorPage>(&second))
        qCWarning(lcPlayer).noquote() << scrubbedForLog(QStringLiteral("[PLAYER] provider still serves a page (cache=%1): \"%2\"")
                                                            .arg(again->cacheStatus.value_or(QStringLiteral("-")), again->excerpt));
    m_session.cells().read(providerErrorPageProvider.notifier()).set(url);
    co_return false;
}

} // namespace tavoro
