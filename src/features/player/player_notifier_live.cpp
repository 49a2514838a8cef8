// Live recovery: the start-up and recovery watchdogs of a live source, and the ladder every
// problem walks (reopen, next source, rounds over all sources with growing delays), waiting for
// the network instead when the stream's host does not answer.
#include "core/api/xtream_providers.h"
#include "player_log.h"
#include "player_notifier.h"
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

// Unset sizes count as zero, so a picture is proven only when both width and height are known and
// positive.
bool hasDecodedVideo(const PlaybackEngine &engine)
{
    const auto p = engine.videoParams();
    return p.width.value_or(0) > 0 && p.height.value_or(0) > 0;
}

// A radio channel never shows a picture; its start is proven by the stream it loaded.
bool liveMediaStarted(const PlaybackEngine &engine) { return hasDecodedVideo(engine) || engine.audioOnly(); }

// Waiting times grow with the number of past tries and then stay level: 0 gives 5 s, 1 gives 10 s,
// 2 gives 20 s, and 3 or more gives 30 s.
fw::Millis liveRetryDelay(int n)
{
    static constexpr fw::Millis steps[] = {fw::Millis(5000), fw::Millis(10000), fw::Millis(20000), fw::Millis(30000)};
    return steps[std::clamp(n, 0, 3)];
}

void logLive(const QString &line) { qCDebug(lcPlayer).noquote() << "[LIVE]" << line; }

} // namespace

// Keeps stream addresses out of the log. The pattern takes the whole run of non-space characters
// around "://", so text or punctuation stuck to an address disappears with it.
QString withoutUrls(QString text)
{
    static const QRegularExpression url(QStringLiteral(R"(\S+://\S+)"));
    return text.replace(url, QStringLiteral("<url>"));
}

// Also clears the start of the last recovery, so the first problem of a newly opened item is
// handled at once and not held back by the previous item's cooldown. The round counter is left to
// markLiveRecoveryHealthy().
void PlayerNotifier::resetLiveRecoveryAttempts()
{
    m_liveReopenAttempts = 0;
    m_liveOfflineRetries = 0;
    m_liveRecoveryStartedAt.reset();
}

// Asked after an await to learn whether the viewer has switched meanwhile. Both stream id and
// address must match, so the same channel reopened under another address counts as changed.
bool PlayerNotifier::isSameLiveSource(const PlayerState &before) const
{
    if (!mounted())
        return false;
    const auto *current = stateOrNull();
    return current && *current && (*current)->isLive() && (*current)->streamId == before.streamId && (*current)->url == before.url;
}

// Lets signal handlers and timers, which can't await, start the ladder. The notifier is passed as
// a parameter so it lives as long as the coroutine, and errors end here because nobody waits for
// the result.
void PlayerNotifier::reportLiveProblem(LiveProblem reason)
{
    auto me = std::static_pointer_cast<PlayerNotifier>(retainSelf());
    [](std::shared_ptr<PlayerNotifier> self, LiveProblem r) -> QCoro::Task<> {
        try {
            co_await self->handleLivePlaybackProblem(r);
        } catch (...) {
        }
    }(me, reason);
}

// Starts by removing earlier connections, so attaching twice does not report a problem twice. The
// error connection is kept in a list of its own: detachLiveRecoveryWatchdog() leaves it in place,
// and only a new attach replaces it.
void PlayerNotifier::attachLiveRecoveryWatchdog()
{
    detachLiveRecoveryWatchdog();
    for (const auto &c : std::as_const(m_liveErrorConnections))
        QObject::disconnect(c);
    m_liveErrorConnections.clear();
    if (!m_engine)
        return;
    // The handlers remember the engine they were made for and compare it with m_engine, so a late
    // signal from a replaced engine does not touch the current channel's timers.
    PlaybackEngine *engine = m_engine;
    auto live = [this] {
        const auto *current = stateOrNull();
        return current && *current && (*current)->isLive();
    };
    m_liveErrorConnections << QObject::connect(engine, &PlaybackEngine::errorOccurred, engine, [this, live](const QString &message) {
        if (!live())
            return;
        logLive(QStringLiteral("engine error stream=%1: %2").arg((*stateOrNull())->streamId).arg(withoutUrls(message)));
        reportLiveProblem(LiveProblem::mediaError);
    });
    m_liveConnections << QObject::connect(engine, &PlaybackEngine::bufferingChanged, engine, [this, live, engine](bool buffering) {
        if (!live() || m_engine != engine)
            return;
        if (buffering) {
            // During start-up the start-up timer judges the source. Buffering that lasts beyond it
            // is picked up by endLiveStartup(), which arms the stall timer then.
            if (!m_liveStartupTimer.isActive())
                armLiveStallTimer();
            return;
        }
        m_liveStallTimer.stop();
        // The end of buffering alone proves nothing; the attempts are reset only if the engine is
        // also playing and has shown a picture or is audio only.
        if (engine->playing() && liveMediaStarted(*engine))
            markLiveRecoveryHealthy();
    });
    m_liveConnections << QObject::connect(engine, &PlaybackEngine::playingChanged, engine, [this, live, engine](bool playing) {
        if (!live() || m_engine != engine)
            return;
        if (playing) {
            m_livePausedByUser = false;
            m_liveNotPlayingTimer.stop();
            if (liveMediaStarted(*engine))
                markLiveRecoveryHealthy();
            return;
        }
        // A pause the user asked for is not a fault, so no timer may run that would reopen the
        // stream behind it.
        if (m_livePausedByUser) {
            m_liveNotPlayingTimer.stop();
            return;
        }
        // Allows five seconds for playback to come back by itself. Before the media has started no
        // timer is set here, as that phase belongs to the start-up watchdog.
        if (liveMediaStarted(*engine)) {
            std::weak_ptr weak = retainSelf();
            m_liveNotPlayingTimer.start(fw::Millis(5000), [this, weak] {
                if (weak.lock() && mounted())
                    reportLiveProblem(LiveProblem::notPlaying);
            });
        }
    });
    m_liveConnections << QObject::connect(engine, &PlaybackEngine::positionChanged, engine, [this, live, engine](PlaybackDuration position) {
        if (!live() || m_engine != engine)
            return;
        // The first position is only a starting point, because a single value does not show
        // movement. If 12,000 ms is followed by 12,500 the stream is advancing; a repeated or
        // lower value changes nothing.
        if (!m_lastLivePosition) {
            m_lastLivePosition = position;
            return;
        }
        if (position > *m_lastLivePosition) {
            m_lastLivePosition = position;
            if (engine->playing())
                markLiveRecoveryHealthy();
        }
    });
    // A live channel has no natural end, so a completed stream is treated as a problem and goes to
    // the ladder.
    m_liveConnections << QObject::connect(engine, &PlaybackEngine::completed, engine, [this, live] {
        if (!live())
            return;
        logLive(QStringLiteral("source ended stream=%1").arg((*stateOrNull())->streamId));
        reportLiveProblem(LiveProblem::ended);
    });
}

void PlayerNotifier::armLiveStallTimer()
{
    // The timer holds a weak reference: a pending stall check must not keep a closed player alive.
    // Buffering that ends within the five seconds stops the timer first.
    std::weak_ptr weak = retainSelf();
    m_liveStallTimer.start(fw::Millis(5000), [this, weak] {
        if (weak.lock() && mounted())
            reportLiveProblem(LiveProblem::buffering);
    });
}

// Besides the signals this drops a pending retry, so a planned reopen does not fire after the
// watchdog is gone. The last position is forgotten too, as the next stream counts from its own
// start.
void PlayerNotifier::detachLiveRecoveryWatchdog()
{
    m_liveStallTimer.stop();
    m_liveNotPlayingTimer.stop();
    m_liveRetryTimer.stop();
    for (const auto &c : std::as_const(m_liveConnections))
        QObject::disconnect(c);
    m_liveConnections.clear();
    m_lastLivePosition.reset();
}

// Gives a source seven seconds to prove itself. It ends early if the media has already started or
// a picture size arrives; otherwise the timer decides.
void PlayerNotifier::attachLiveStartupWatchdog(qint64 streamId)
{
    detachLiveStartupWatchdog();
    if (!m_engine)
        return;
    PlaybackEngine *engine = m_engine;
    if (liveMediaStarted(*engine)) {
        endLiveStartup(engine);
        return;
    }
    // Reacts to a picture only. An audio-only stream is recognised by the check above or, at the
    // latest, when the timer fires.
    m_liveStartupConnection = QObject::connect(engine, &PlaybackEngine::videoParamsChanged, engine, [this, engine] {
        if (hasDecodedVideo(*engine))
            endLiveStartup(engine);
    });
    std::weak_ptr weak = retainSelf();
    m_liveStartupTimer.start(fw::Millis(7000), [this, weak, engine, streamId] {
        if (!weak.lock() || !mounted())
            return;
        const auto *current = stateOrNull();
        // The timer is bound to the stream it was set for, so a channel opened in the meantime is
        // not blamed for the old one's slow start.
        if (!current || !*current || !(*current)->isLive() || (*current)->streamId != streamId)
            return;
        if (m_engine == engine && liveMediaStarted(*engine))
            endLiveStartup(engine);
        else
            reportLiveProblem(LiveProblem::startupNoVideo);
    });
}

// Buffering signals were ignored while the start-up timer ran, so a stream that is still buffering
// now needs its stall timer set by hand. Nothing else would notice if it never recovered.
void PlayerNotifier::endLiveStartup(PlaybackEngine *engine)
{
    markLiveRecoveryHealthy();
    detachLiveStartupWatchdog();
    if (m_engine == engine && engine->buffering())
        armLiveStallTimer();
}

void PlayerNotifier::detachLiveStartupWatchdog()
{
    m_liveStartupTimer.stop();
    QObject::disconnect(m_liveStartupConnection);
}

// The one place where the ladder goes back to its first step. It is called on every sign of
// progress, so the log line is tied to m_liveRecovering. The cooldown start is not cleared: a
// source that plays briefly and fails again still has to wait.
void PlayerNotifier::markLiveRecoveryHealthy()
{
    announcePendingSourceSwitch();
    if (m_liveRecovering) {
        m_liveRecovering = false;
        const auto *current = stateOrNull();
        logLive(QStringLiteral("playing again stream=%1").arg(current && *current ? (*current)->streamId : 0));
    }
    m_liveReopenAttempts = 0;
    m_liveOfflineRetries = 0;
    m_liveRetryRound = 0;
    // A retry still waiting would reopen a stream that is now playing.
    m_liveRetryTimer.stop();
}

// Measured from the start of the last recovery, not its end, and on the monotonic clock, so a
// change of the system time can't stretch or cut the wait. One second after the start, the
// cooldown less one second remains.
fw::Millis PlayerNotifier::liveCooldownRemaining() const
{
    if (!m_liveRecoveryStartedAt)
        return fw::Millis(0);
    const fw::Millis since = fw::Clock::instance().monotonic() - *m_liveRecoveryStartedAt;
    return since >= kRecoveryCooldown ? fw::Millis(0) : kRecoveryCooldown - since;
}

void PlayerNotifier::scheduleLiveRecoveryRetry(fw::Millis delay, LiveProblem reason)
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive())
        return;
    std::weak_ptr weak = retainSelf();
    // The timer does not reopen anything itself but reports the problem again, so the state and
    // the network are judged afresh when it fires.
    m_liveRetryTimer.start(delay, [this, weak, reason] {
        if (weak.lock() && mounted())
            reportLiveProblem(reason);
    });
}

// Climbs one step of the ladder. True means the problem is being dealt with or no longer matters;
// false means there is no live channel, or every source has failed and a new round has been
// scheduled.
QCoro::Task<bool> PlayerNotifier::handleLivePlaybackProblem(LiveProblem reason)
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive())
        co_return false;
    // One recovery at a time: a stall and an error often arrive together, and the second report is
    // covered by the run in progress.
    if (m_liveRecoveryInProgress)
        co_return true;
    // Problems reported during the cooldown are put off, not dropped. Planned retries skip this
    // check because their delay was already chosen when they were scheduled.
    if (reason != LiveProblem::retry && liveCooldownRemaining() > fw::Millis(0)) {
        scheduleLiveRecoveryRetry(liveCooldownRemaining(), reason);
        co_return true;
    }
    auto self = retainSelf();
    m_liveStallTimer.stop();
    m_liveNotPlayingTimer.stop();
    m_liveRecoveryInProgress = true;
    m_liveRecovering = true;
    m_liveRecoveryStartedAt = fw::Clock::instance().monotonic();
    // Clears the flag on every exit, including a throw; left set, it would block all later
    // recoveries. It is declared after self and so destroyed before it, while the member it refers
    // to still exists.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_liveRecoveryInProgress};

    // A copy, because the published state may be replaced during the awaits and the pointer would
    // then be stale.
    const PlayerState before = **current;
    const StreamConnectivity network = co_await read(streamConnectivityCheckProvider)(before.url);
    logLive(QStringLiteral("problem=%1 stream=%2 network=%3 attempts=%4 round=%5")
                .arg(reasonName(reason))
                .arg(before.streamId)
                .arg(streamConnectivityName(network))
                .arg(m_liveReopenAttempts)
                .arg(m_liveRetryRound));
    if (!isSameLiveSource(before))
        co_return true;
    if (network == StreamConnectivity::offline) {
        // With the host out of reach neither reopen attempts nor sources are used up. The longer
        // wait wins: a 5 s step with 8 s of cooldown left waits 8 s.
        const fw::Millis delay = std::max(liveRetryDelay(m_liveOfflineRetries), liveCooldownRemaining());
        ++m_liveOfflineRetries;
        logLive(QStringLiteral("offline, retry in %1 s").arg(delay.count() / 1000));
        scheduleLiveRecoveryRetry(delay, LiveProblem::retry);
        co_return true;
    }
    // An unclear network answer earns one more reopen, three in place of two, before the source is
    // given up.
    int allowed = network == StreamConnectivity::unknown ? 3 : 2;
    if (reason == LiveProblem::startupNoVideo && network == StreamConnectivity::online && m_liveReopenAttempts == 0
        && hasUntriedLiveSource(before))
        allowed = 0; // a source that answers but shows no picture is left at once
    if (m_liveReopenAttempts < allowed) {
        // Counted before the open, and cleared only by a sign of healthy playback. A source that
        // opens but stalls again therefore still uses up its attempts.
        ++m_liveReopenAttempts;
        const bool opened = co_await reopenCurrentLiveSource();
        logLive(QStringLiteral("reopen stream=%1 %2/%3 %4")
                    .arg(before.streamId)
                    .arg(m_liveReopenAttempts)
                    .arg(allowed)
                    .arg(opened ? QStringLiteral("opened") : QStringLiteral("failed")));
        if (opened)
            co_return true;
        // With two attempts allowed, a first failed reopen waits out the cooldown and comes back
        // here; a second one falls through and tries the next source in the same run.
        if (m_liveReopenAttempts < allowed) {
            scheduleLiveRecoveryRetry(kRecoveryCooldown, LiveProblem::retry);
            co_return true;
        }
    }
    if (!mounted())
        co_return true;
    const auto *now = stateOrNull();
    // Compares only the stream id this time. If the viewer has changed channel during the reopen,
    // the rest of the ladder no longer concerns it.
    if (!now || !*now || !(*now)->isLive() || (*now)->streamId != before.streamId)
        co_return true;
    // Marked before the search, so that a later source which also fails does not lead back to this
    // one in the same round.
    m_triedLiveSourceIds.insert(before.streamId);
    if (co_await tryNextLiveSource()) {
        if (mounted() && stateOrNull() && *stateOrNull())
            logLive(QStringLiteral("switched stream=%1 -> %2").arg(before.streamId).arg((*stateOrNull())->streamId));
        co_return true;
    }
    scheduleLiveRetryRound();
    co_return false;
}

bool PlayerNotifier::hasUntriedLiveSource(const PlayerState &state) const
{
    return std::any_of(state.sourceOptions.begin(), state.sourceOptions.end(), [&](const PlaybackSourceOption &o) {
        return o.streamId != state.streamId && !m_triedLiveSourceIds.contains(o.streamId);
    });
}

// Starts the sources over after all have failed, each with its full number of attempts. The first
// round waits 5 s, and from the fourth on it is 30 s, unless the cooldown still runs longer.
void PlayerNotifier::scheduleLiveRetryRound()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive())
        return;
    m_triedLiveSourceIds.clear();
    m_liveReopenAttempts = 0;
    const fw::Millis delay = std::max(liveRetryDelay(m_liveRetryRound), liveCooldownRemaining());
    ++m_liveRetryRound;
    logLive(QStringLiteral("every source failed, round %1 in %2 s").arg(m_liveRetryRound).arg(delay.count() / 1000));
    scheduleLiveRecoveryRetry(delay, LiveProblem::retry);
}

QCoro::Task<bool> PlayerNotifier::reopenCurrentLiveSource()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive())
        co_return false;
    auto self = retainSelf();
    // Copied because opening publishes a new state while the option, list and title are still in
    // use.
    const PlayerState state = **current;
    const PlaybackSourceOption option = state.currentOption();
    const int found = state.indexOfStream(state.streamId);
    // If the list does not contain the stream, the selected index is kept; an empty list is
    // replaced by one holding just the current option.
    const int index = found >= 0 ? found : state.selectedSourceIndex;
    const QList<PlaybackSourceOption> list = state.sourceOptions.isEmpty() ? QList<PlaybackSourceOption>{option} : state.sourceOptions;
    try {
        co_await openLiveSourceOption(option, state.posterUrl, index, list, state.title, false);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// Goes through the list from its head, not from the current source onwards, and skips the current
// one and those already tried. It needs at least two sources and a connection.
QCoro::Task<bool> PlayerNotifier::tryNextLiveSource()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !(*current)->isLive() || !read(xtreamServiceProvider) || (*current)->sourceOptions.size() <= 1)
        co_return false;
    auto self = retainSelf();
    const PlayerState state = **current;
    for (int i = 0; i < state.sourceOptions.size(); ++i) {
        const auto &candidate = state.sourceOptions[i];
        if (candidate.streamId == state.streamId || m_triedLiveSourceIds.contains(candidate.streamId))
            continue;
        // Set before the open, because markLiveRecoveryHealthy() announces it as soon as the new
        // source proves to be playing.
        expectSourceSwitchNotice(candidate, i, int(state.sourceOptions.size()));
        try {
            co_await openLiveSourceOption(candidate, state.posterUrl, i, state.sourceOptions, state.title, false);
            co_return true;
        } catch (...) {
            if (!mounted())
                co_return false;
            // A candidate that fails to open is remembered at once, so later calls in this round
            // pass over it.
            m_triedLiveSourceIds.insert(candidate.streamId);
        }
    }
    co_return false;
}

} // namespace tavoro
