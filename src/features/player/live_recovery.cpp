/*
 * Keeps a live stream running by turning engine signals and timeouts into problems and working
 * through them. attach connects the signals and starts the start-up timer; problems seen here
 * reach handleProblem through report, which checks the network and then reopens the source, moves
 * to another or waits on m_retryTimer to try again. Signs of real playback lead to markHealthy,
 * which ends the episode and clears the counters. Since the session can change during a co_await,
 * handleProblem and resync copy the state first and compare it with the current one afterwards.
 */
#include "live_recovery.h"

#include "core/api/xtream_providers.h"
#include "engine/playback_engine.h"
#include "player_log.h"
#include "player_timing.h"
#include "stream_connectivity.h"

#include <QRegularExpression>

namespace tavoro {

using namespace playertiming;

namespace {

QString reasonName(LiveProblem reason)
{
    switch (reason) {
    case LiveProblem::openError:
        return QStringLiteral("openError");
    case LiveProblem::startupNoVideo:
        return QStringLiteral("startupNoVideo");
    case LiveProblem::buffering:
        return QStringLiteral("buffering");
    case LiveProblem::notPlaying:
        return QStringLiteral("notPlaying");
    case LiveProblem::ended:
        return QStringLiteral("ended");
    case LiveProblem::mediaError:
        return QStringLiteral("mediaError");
    case LiveProblem::retry:
        break;
    }
    return QStringLiteral("retry");
}

bool hasDecodedVideo(const PlaybackEngine &engine)
{
    const auto p = engine.videoParams();
    return p.width.value_or(0) > 0 && p.height.value_or(0) > 0;
}

// A radio channel never shows a picture; its start is proven by the stream it loaded.
bool liveMediaStarted(const PlaybackEngine &engine) { return hasDecodedVideo(engine) || engine.audioOnly(); }

// Waits 5, 10, 20 and then 30 s: n counts from 0 and is clamped, so n = 7 still gives 30 s.
fw::Millis liveRetryDelay(int n)
{
    static constexpr fw::Millis steps[] = {fw::Millis(5000), fw::Millis(10000), fw::Millis(20000), fw::Millis(30000)};
    return steps[std::clamp(n, 0, 3)];
}

void logLive(const QString &line) { qCDebug(lcPlayer).noquote() << "[LIVE]" << line; }

} // namespace

// The pattern takes the whole run of non-blank characters around "://", so a bracket or full stop
// glued to the address disappears with it.
QString withoutUrls(QString text)
{
    static const QRegularExpression url(QStringLiteral(R"(\S+://\S+)"));
    return text.replace(url, QStringLiteral("<url>"));
}

template<typename Fn>
void LiveRecovery::startTimer(fw::Timer &timer, fw::Millis delay, Fn fn)
{
    // A strong reference here would let a pending timer keep the session alive. The lock is tested
    // first, because m_session may be touched only while the session still exists.
    std::weak_ptr<void> weak = m_session.keepAlive();
    timer.start(delay, [this, weak, fn] {
        if (weak.lock() && m_session.alive())
            fn();
    });
}

void LiveRecovery::attach(qint64 streamId)
{
    attachRecoveryWatchdog();
    attachStartupWatchdog(streamId);
    // Read after attachRecoveryWatchdog, whose detach raises m_attachment; a number taken earlier
    // would not match. Once a later detach raises it again, a replayed error belongs to an old
    // watch.
    const int attachment = m_attachment;
    m_session.replayErrorSinceOpen([this, attachment] { return attachment == m_attachment; },
                                   [this](const QString &message) { onEngineError(message); });
}

void LiveRecovery::onEngineError(const QString &message)
{
    if (!m_session.isLive())
        return;
    logLive(QStringLiteral("engine error stream=%1: %2").arg(m_session.current()->streamId).arg(withoutUrls(message)));
    report(LiveProblem::mediaError);
}

// Ends the watch but leaves attempts, tried sources and the retry round as they are, so these
// carry over when the same source is attached again.
void LiveRecovery::detach()
{
    ++m_attachment;
    detachStartupWatchdog();
    m_stallTimer.stop();
    m_notPlayingTimer.stop();
    m_retryTimer.stop();
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_lastPosition.reset();
}

// Reopening the same channel keeps its attempts; otherwise each reopen would start the count at
// zero and recovery would not move on to another source.
void LiveRecovery::beginSource(bool otherChannel)
{
    m_pausedByUser = false;
    if (otherChannel)
        resetAttempts();
}

void LiveRecovery::forgetTriedSources()
{
    m_triedSourceIds.clear();
    resetAttempts();
}

void LiveRecovery::reset()
{
    m_inProgress = false;
    m_pausedByUser = false;
    m_recovering = false;
    m_retryRound = 0;
    resetAttempts();
}

void LiveRecovery::setPausedByUser(bool paused, bool holdsStallWatch)
{
    m_pausedByUser = paused;
    if (paused)
        m_notPlayingTimer.stop();
    if (paused && holdsStallWatch)
        m_stallTimer.stop();
}

void LiveRecovery::resetAttempts()
{
    m_reopenAttempts = 0;
    m_offlineRetries = 0;
    m_recoveryStartedAt.reset();
}

bool LiveRecovery::isSameSource(const PlayerState &before) const
{
    const PlayerState *now = m_session.current();
    return now && now->isLive() && now->streamId == before.streamId && now->url == before.url;
}

void LiveRecovery::report(LiveProblem reason)
{
    auto keep = m_session.keepAlive();
    runQuietly([this, keep, reason]() -> QCoro::Task<> { co_await handleProblem(reason); });
}

void LiveRecovery::attachRecoveryWatchdog()
{
    detach();
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    auto ours = [this, engine] { return m_session.isLive() && m_session.engine() == engine; };
    m_connections << QObject::connect(engine, &PlaybackEngine::errorOccurred, engine,
                                      [this](const QString &message) { onEngineError(message); });
    m_connections << QObject::connect(engine, &PlaybackEngine::bufferingChanged, engine, [this, ours, engine](bool buffering) {
        if (!ours())
            return;
        if (buffering) {
            // During start-up the start-up timer covers buffering; endStartup arms the stall timer
            // if it is still going on.
            if (!m_startupTimer.isActive())
                armStallTimer();
            return;
        }
        m_stallTimer.stop();
        if (engine->playing() && liveMediaStarted(*engine))
            markHealthy();
    });
    m_connections << QObject::connect(engine, &PlaybackEngine::playingChanged, engine, [this, ours, engine](bool playing) {
        if (!ours())
            return;
        if (playing) {
            m_pausedByUser = false;
            m_notPlayingTimer.stop();
            if (liveMediaStarted(*engine))
                markHealthy();
            return;
        }
        if (m_pausedByUser) {
            m_notPlayingTimer.stop();
            return;
        }
        // A stop before the media has started is left to the start-up watchdog. The 5 s let a
        // short interruption pass, as playing again stops the timer.
        if (liveMediaStarted(*engine))
            startTimer(m_notPlayingTimer, fw::Millis(5000), [this] { report(LiveProblem::notPlaying); });
    });
    m_connections << QObject::connect(engine, &PlaybackEngine::positionChanged, engine, [this, ours, engine](PlaybackDuration position) {
        if (!ours())
            return;
        if (!m_lastPosition) {
            m_lastPosition = position;
            return;
        }
        if (position > *m_lastPosition) {
            m_lastPosition = position;
            if (engine->playing())
                markHealthy();
        }
    });
    m_connections << QObject::connect(engine, &PlaybackEngine::completed, engine, [this] {
        if (!m_session.isLive())
            return;
        logLive(QStringLiteral("source ended stream=%1").arg(m_session.current()->streamId));
        report(LiveProblem::ended);
    });
}

void LiveRecovery::armStallTimer()
{
    startTimer(m_stallTimer, fw::Millis(5000), [this] { report(LiveProblem::buffering); });
}

// Gives the source 7 s to show a picture or turn out to be audio only. Media already running at
// attach ends start-up at once.
void LiveRecovery::attachStartupWatchdog(qint64 streamId)
{
    detachStartupWatchdog();
    PlaybackEngine *engine = m_session.engine();
    if (!engine)
        return;
    if (liveMediaStarted(*engine)) {
        endStartup(engine);
        return;
    }
    // This handler accepts only a picture; a stream recognised as audio only after attach is
    // settled when the timer runs out.
    m_startupConnection = QObject::connect(engine, &PlaybackEngine::videoParamsChanged, engine, [this, engine] {
        if (hasDecodedVideo(*engine))
            endStartup(engine);
    });
    startTimer(m_startupTimer, fw::Millis(7000), [this, engine, streamId] {
        const PlayerState *now = m_session.current();
        if (!now || !now->isLive() || now->streamId != streamId)
            return;
        if (m_session.engine() == engine && liveMediaStarted(*engine))
            endStartup(engine);
        else
            report(LiveProblem::startupNoVideo);
    });
}

void LiveRecovery::endStartup(PlaybackEngine *engine)
{
    markHealthy();
    detachStartupWatchdog();
    // Buffering that began during start-up did not arm the stall timer, so it is armed now.
    if (m_session.engine() == engine && engine->buffering())
        armStallTimer();
}

void LiveRecovery::detachStartupWatchdog()
{
    m_startupTimer.stop();
    QObject::disconnect(m_startupConnection);
}

// Runs from several signals, also on forward steps of the position, so repeated calls must do no
// harm. m_recoveryStartedAt and m_triedSourceIds stay as they are: a source that fails again soon
// still waits out the cooldown, and sources that failed stay marked.
void LiveRecovery::markHealthy()
{
    m_session.announcePendingSourceSwitch();
    if (m_recovering) {
        m_recovering = false;
        const PlayerState *now = m_session.current();
        logLive(QStringLiteral("playing again stream=%1").arg(now ? now->streamId : 0));
    }
    m_reopenAttempts = 0;
    m_offlineRetries = 0;
    m_retryRound = 0;
    m_retryTimer.stop();
    setSpent(false);
}

void LiveRecovery::setSpent(bool spent)
{
    if (m_session.alive())
        m_session.cells().read(playerRecoverySpentProvider.notifier()).set(spent);
}

// Time left until another recovery may start, taken from the monotonic clock so that changes of
// the system time don't matter. 3 s after a start it is kRecoveryCooldown less 3 s, if that is
// above zero; with no start recorded it is zero.
fw::Millis LiveRecovery::cooldownRemaining() const
{
    if (!m_recoveryStartedAt)
        return fw::Millis(0);
    const fw::Millis since = fw::Clock::instance().monotonic() - *m_recoveryStartedAt;
    return since >= kRecoveryCooldown ? fw::Millis(0) : kRecoveryCooldown - since;
}

void LiveRecovery::scheduleRetry(fw::Millis delay, LiveProblem reason)
{
    if (m_session.isLive())
        startTimer(m_retryTimer, delay, [this, reason] { report(reason); });
}

QCoro::Task<bool> LiveRecovery::handleProblem(LiveProblem reason)
{
    if (!m_session.isLive())
        co_return false;
    if (m_inProgress)
        co_return true;
    // A fresh problem within the cooldown is postponed under its own reason. A retry skips this
    // test, because its delay was already chosen to cover the cooldown.
    if (reason != LiveProblem::retry && cooldownRemaining() > fw::Millis(0)) {
        scheduleRetry(cooldownRemaining(), reason);
        co_return true;
    }
    auto keep = m_session.keepAlive();
    m_stallTimer.stop();
    m_notPlayingTimer.stop();
    m_inProgress = true;
    m_recovering = true;
    m_recoveryStartedAt = fw::Clock::instance().monotonic();
    // The destructor clears m_inProgress on every co_return and on an exception; a flag left set
    // would make later problems return early. keep is declared first and so is released last.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_inProgress};

    // A copy, since the user can change channel during the network check; isSameSource then drops
    // the outdated problem.
    const PlayerState before = *m_session.current();
    const StreamConnectivity network = co_await m_session.cells().read(streamConnectivityCheckProvider)(before.url);
    logLive(QStringLiteral("problem=%1 stream=%2 network=%3 attempts=%4 round=%5")
                .arg(reasonName(reason))
                .arg(before.streamId)
                .arg(streamConnectivityName(network))
                .arg(m_reopenAttempts)
                .arg(m_retryRound));
    if (!isSameSource(before))
        co_return true;
    // Waiting for the network uses up no reopen attempts. The third offline result in a row waits
    // at least 20 s.
    if (network == StreamConnectivity::offline) {
        const fw::Millis delay = std::max(liveRetryDelay(m_offlineRetries), cooldownRemaining());
        ++m_offlineRetries;
        logLive(QStringLiteral("offline, retry in %1 s").arg(delay.count() / 1000));
        scheduleRetry(delay, LiveProblem::retry);
        co_return true;
    }
    // Reopens permitted before moving on: 3 when the check is inconclusive, otherwise 2. With 2, a
    // first failed reopen schedules a retry; a second brings the count to 2 and goes on to the
    // next source in the same run.
    int allowed = network == StreamConnectivity::unknown ? 3 : 2;
    if (reason == LiveProblem::startupNoVideo && network == StreamConnectivity::online && m_reopenAttempts == 0
        && hasUntriedSource(before))
        allowed = 0; // a source that answers but shows no picture is left at once
    if (m_reopenAttempts < allowed) {
        ++m_reopenAttempts;
        const bool opened = co_await reopenCurrentSource();
        logLive(QStringLiteral("reopen stream=%1 %2/%3 %4")
                    .arg(before.streamId)
                    .arg(m_reopenAttempts)
                    .arg(allowed)
                    .arg(opened ? QStringLiteral("opened") : QStringLiteral("failed")));
        // Opened means only that the open did not throw. The attempt is not taken back here, so a
        // source that keeps opening without playing still runs out of attempts.
        if (opened)
            co_return true;
        if (m_reopenAttempts < allowed) {
            scheduleRetry(kRecoveryCooldown, LiveProblem::retry);
            co_return true;
        }
    }
    if (!m_session.alive())
        co_return true;
    const PlayerState *now = m_session.current();
    if (!now || !now->isLive() || now->streamId != before.streamId)
        co_return true;
    m_triedSourceIds.insert(before.streamId);
    if (co_await tryNextSource()) {
        if (const PlayerState *switched = m_session.current())
            logLive(QStringLiteral("switched stream=%1 -> %2").arg(before.streamId).arg(switched->streamId));
        co_return true;
    }
    scheduleRetryRound();
    co_return false;
}

QCoro::Task<bool> LiveRecovery::resync()
{
    if (!m_session.isLive() || !m_session.engine() || m_resyncing)
        co_return false;
    auto keep = m_session.keepAlive();
    m_stallTimer.stop();
    m_notPlayingTimer.stop();
    m_retryTimer.stop();
    m_triedSourceIds.clear();
    m_retryRound = 0;
    resetAttempts();
    m_pausedByUser = false;
    // problems reported while it reopens are the resync's own
    const bool recoveryWasRunning = m_inProgress;
    m_resyncing = true;
    m_inProgress = true;
    struct Running {
        bool &resyncing;
        bool &inProgress;
        bool wasRunning;
        ~Running()
        {
            resyncing = false;
            // a recovery that was running clears its own flag when it ends
            if (!wasRunning)
                inProgress = false;
        }
    } running{m_resyncing, m_inProgress, recoveryWasRunning};

    const PlayerState before = *m_session.current();
    logLive(QStringLiteral("resync stream=%1").arg(before.streamId));
    if (co_await reopenCurrentSource())
        co_return true;
    // No other source is opened if the viewer changed channel meanwhile. When the remaining
    // sources fail too, the caller gets false and no retry round is scheduled.
    if (!m_session.alive() || !isSameSource(before))
        co_return false;
    m_triedSourceIds.insert(before.streamId);
    co_return co_await tryNextSource();
}

bool LiveRecovery::hasUntriedSource(const PlayerState &state) const
{
    return std::any_of(state.sourceOptions.begin(), state.sourceOptions.end(), [&](const PlaybackSourceOption &o) {
        return o.streamId != state.streamId && !m_triedSourceIds.contains(o.streamId);
    });
}

void LiveRecovery::scheduleRetryRound()
{
    if (!m_session.isLive())
        return;
    // Makes the sources eligible again for the next round. The delay is taken before the count
    // goes up: round 1 waits at least 5 s, round 2 at least 10 s, and round 4 onwards 30 s, or the
    // remaining cooldown if that is longer.
    m_triedSourceIds.clear();
    m_reopenAttempts = 0;
    const fw::Millis delay = std::max(liveRetryDelay(m_retryRound), cooldownRemaining());
    ++m_retryRound;
    logLive(QStringLiteral("every source failed, round %1 in %2 s").arg(m_retryRound).arg(delay.count() / 1000));
    // the rounds go on, but the viewer is told now
    setSpent(true);
    scheduleRetry(delay, LiveProblem::retry);
}

QCoro::Task<bool> LiveRecovery::reopenCurrentSource()
{
    if (!m_session.isLive())
        co_return false;
    auto keep = m_session.keepAlive();
    const PlayerState state = *m_session.current();
    const PlaybackSourceOption option = state.currentOption();
    // A stream missing from the options falls back to the selected index, and an empty list is
    // replaced by the current option alone.
    const int found = state.indexOfStream(state.streamId);
    const int index = found >= 0 ? found : state.selectedSourceIndex;
    const QList<PlaybackSourceOption> list = state.sourceOptions.isEmpty() ? QList<PlaybackSourceOption>{option} : state.sourceOptions;
    try {
        co_await m_session.openLiveSource(option, state.posterUrl, index, list, state.title);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> LiveRecovery::tryNextSource()
{
    const PlayerState *now = m_session.current();
    if (!now || !now->isLive() || !m_session.cells().read(xtreamServiceProvider) || now->sourceOptions.size() <= 1)
        co_return false;
    auto keep = m_session.keepAlive();
    const PlayerState state = *now;
    // Searches from the start of the list, not from the current source: with sources A, B, C and B
    // current, A comes first, then C. Ones that fail are marked, so a later search skips them.
    for (int i = 0; i < state.sourceOptions.size(); ++i) {
        const auto &candidate = state.sourceOptions[i];
        if (candidate.streamId == state.streamId || m_triedSourceIds.contains(candidate.streamId))
            continue;
        // Registered before opening, but announced from markHealthy, once the new source plays.
        m_session.expectSourceSwitchNotice(candidate, i, int(state.sourceOptions.size()));
        try {
            co_await m_session.openLiveSource(candidate, state.posterUrl, i, state.sourceOptions, state.title);
            co_return true;
        } catch (...) {
            if (!m_session.alive())
                co_return false;
            m_triedSourceIds.insert(candidate.streamId);
        }
    }
    co_return false;
}

} // namespace tavoro
