/*
 * Position reports of the followed series engine drive evaluate(), which decides whether a prompt
 * is due, builds it from the series queue and passes it to setPrompt(). Every change of the prompt
 * goes through setPrompt(), which also restarts the countdown when the target changes. A countdown
 * that runs out takes the same path as a press, playNext(), and ends in playRequested() with the
 * queue index. The container must be handed over before evaluate() runs, since the player state is
 * read through it.
 */
#include "next_up_monitor.h"

#include "core/models/episode.h"
#include "player_notifier.h"

namespace tavoro {

using namespace nextup;

std::optional<NextUpPrompt> buildNextUpPrompt(const std::optional<SeriesPlaybackQueueState> &queue, qint64 seriesId,
                                              const QString &streamId)
{
    if (!queue || queue->seriesId != seriesId || queue->entries.isEmpty())
        return std::nullopt;
    const int index = seriesQueueIndexOf(queue->entries, streamId);
    if (index < 0)
        return std::nullopt;
    // One season per entry, in queue order, so an index into this list is also an index into the
    // queue.
    QList<int> seasons;
    for (const auto &e : queue->entries)
        seasons.append(e.seasonNumber);
    const NextUpDecision decision = resolveNextUp(seasons, index);
    const SeriesEpisodeQueueEntry &playing = queue->entries[index];
    NextUpPrompt prompt;
    prompt.kind = decision.kind;
    prompt.nextIndex = decision.nextIndex;
    // The first two kinds use nextIndex to read the queue, so the decision must carry a position
    // inside it for them. Fields a kind does not fill keep their defaults.
    switch (decision.kind) {
    case NextUpKind::autoNext: {
        const SeriesEpisodeQueueEntry &next = queue->entries[decision.nextIndex];
        prompt.title = next.title;
        prompt.season = next.seasonNumber;
        prompt.episodeNumber = next.episodeNumber;
        prompt.stillUrl = next.stillUrl;
        break;
    }
    case NextUpKind::seasonEndNext:
        prompt.finishedSeason = playing.seasonNumber;
        prompt.nextSeason = queue->entries[decision.nextIndex].seasonNumber;
        break;
    case NextUpKind::seasonEndFinal:
        prompt.finishedSeason = playing.seasonNumber;
        break;
    }
    return prompt;
}

NextUpMonitor::NextUpMonitor(QObject *parent) : QObject(parent) {}

NextUpMonitor::NextUpMonitor(fw::ProviderContainer &container, QObject *parent) : NextUpMonitor(parent)
{
    takeContainer(container);
}

void NextUpMonitor::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_cells.attach(container);
    m_cells.bind(playerProvider, [this](const std::optional<PlayerState> &) { followEngine(); });
    // Picks up an engine that is already there when the container arrives.
    followEngine();
}

NextUpMonitor::~NextUpMonitor() { disconnect(m_positionConnection); }

void NextUpMonitor::followEngine()
{
    const auto &state = m_container->read(playerProvider);
    // Anything but a series with a known series id counts as no engine, which ends the connection
    // to the previous one. A state change that keeps the same engine leaves the connection alone.
    PlaybackEngine *engine = state && state->type == playertype::series && state->seriesId ? state->engine.data() : nullptr;
    if (engine == m_engine)
        return;
    disconnect(m_positionConnection);
    m_engine = engine;
    if (engine)
        m_positionConnection = connect(engine, &PlaybackEngine::positionChanged, this, [this](PlaybackDuration) { evaluate(); });
}

void NextUpMonitor::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    // Set before the restart below, which starts no timer while this is true. A card suspended
    // with 4 s left comes back with 15.
    m_suspended = suspended;
    // the card comes back with a fresh countdown
    if (m_prompt && !suspended)
        restartCountdown();
    else
        m_countdown.stop();
    Q_EMIT changed();
}

void NextUpMonitor::setCasting(bool casting)
{
    if (casting == m_casting)
        return;
    m_casting = casting;
    // The prompted episode's id is kept, so the end of casting does not by itself bring the prompt
    // back.
    if (casting)
        setPrompt(std::nullopt);
    Q_EMIT changed();
}

QString NextUpMonitor::kind() const
{
    if (!m_prompt)
        return {};
    switch (m_prompt->kind) {
    case NextUpKind::autoNext:
        return QStringLiteral("autoNext");
    case NextUpKind::seasonEndNext:
        return QStringLiteral("seasonEndNext");
    case NextUpKind::seasonEndFinal:
        break;
    }
    return QStringLiteral("seasonEndFinal");
}

void NextUpMonitor::reset()
{
    m_dismissed = false;
    m_promptedStreamId.reset();
    // Without this the first report of the next episode would be measured against the last one of
    // the old and could look like a jump.
    m_lastCheckAtMs.reset();
    m_lastRemainingMs.reset();
    setPrompt(std::nullopt);
}

void NextUpMonitor::dismiss()
{
    if (!m_prompt)
        return;
    // The id in m_promptedStreamId stays, and that is what keeps evaluate() from raising the
    // prompt again at the next report.
    m_dismissed = true;
    setPrompt(std::nullopt);
}

void NextUpMonitor::playNext()
{
    if (!m_prompt || m_prompt->nextIndex < 0)
        return;
    // Copied first, because setPrompt() discards the prompt that holds it. The signal goes out
    // last, so its receivers find the monitor already cleared.
    const int index = m_prompt->nextIndex;
    m_dismissed = false;
    m_promptedStreamId.reset();
    setPrompt(std::nullopt);
    Q_EMIT playRequested(index);
}

void NextUpMonitor::evaluate()
{
    const auto state = m_container->read(playerProvider);
    if (!state || state->type != playertype::series || !state->seriesId || m_suspended)
        return;
    if (m_casting) {
        setPrompt(std::nullopt);
        return;
    }
    PlaybackEngine *engine = state->engine;
    if (!engine || engine->isDisposed())
        return;
    const qint64 duration = wholeMs(engine->duration());
    // Without a known length the remaining time would come out as zero or less and pass for the
    // last minute.
    if (duration <= 0)
        return;
    const qint64 remaining = duration - wholeMs(engine->position());
    const qint64 now = fw::Clock::instance().nowMs();
    // The old values are taken and replaced before the returns below, so a report that is not
    // trusted still becomes the baseline for the next one.
    const auto previousAt = m_lastCheckAtMs;
    const auto previousRemaining = m_lastRemainingMs;
    m_lastCheckAtMs = now;
    m_lastRemainingMs = remaining;

    if (remaining > promptWindowMs) {
        // the viewer went back before the last minute: the prompt may come again
        if (m_prompt && !m_dismissed) {
            m_promptedStreamId.reset();
            setPrompt(std::nullopt);
        }
        return;
    }
    if (previousAt && previousRemaining) {
        const qint64 drop = *previousRemaining - remaining;
        const qint64 elapsed = now - *previousAt;
        // Say the remaining time falls from 300 s to 40 s within 1 s: the drop of 260 s exceeds
        // both 1 + 5 s and 10 s, so only an explicit seek less than 6 s old lets it through.
        // Otherwise this report is passed over, and the next, at 39 s, has dropped by just 1 s and
        // may prompt. A drop of 10 s or less is accepted at any speed.
        if (drop > elapsed + jumpSlackMs && drop > untrustedJumpMs) {
            const auto seekAt = m_container->read(playerProvider.notifier()).lastExplicitSeekAt();
            if (!seekAt || fw::Clock::instance().monotonic() - *seekAt >= seekExplainsJump)
                return;
        }
    }
    const QString id = QString::number(state->streamId);
    if (m_prompt || m_promptedStreamId == id)
        return;
    auto prompt = buildNextUpPrompt(m_container->read(seriesPlaybackQueueProvider), *state->seriesId, id);
    if (!prompt)
        return;
    // Recorded only once a prompt was built, so an episode whose queue arrives late is tried again
    // at the next report.
    m_promptedStreamId = id;
    setPrompt(std::move(prompt));
    Q_EMIT promptAppeared();
}

void NextUpMonitor::setPrompt(std::optional<NextUpPrompt> prompt)
{
    if (prompt == m_prompt)
        return;
    // A change of title or picture alone leaves the running seconds as they are. The prompt is
    // stored before the restart, which reads its kind.
    const bool restart = !prompt || !m_prompt || prompt->kind != m_prompt->kind || prompt->nextIndex != m_prompt->nextIndex;
    m_prompt = std::move(prompt);
    if (restart)
        restartCountdown();
    Q_EMIT changed();
}

void NextUpMonitor::restartCountdown()
{
    m_countdown.stop();
    if (m_secondsLeft != countdownSeconds) {
        m_secondsLeft = countdownSeconds;
        Q_EMIT secondsLeftChanged();
    }
    // The season-end kinds wait for a press. With no prompt the seconds are just set back to 15.
    if (m_prompt && m_prompt->kind == NextUpKind::autoNext && !m_suspended)
        m_countdown.startPeriodic(std::chrono::seconds(1), [this] { tick(); });
}

void NextUpMonitor::tick()
{
    // The display goes from 15 down to 1 in fourteen ticks, and the fifteenth starts the episode;
    // 0 is never shown.
    if (m_secondsLeft > 1) {
        --m_secondsLeft;
        Q_EMIT secondsLeftChanged();
        return;
    }
    m_countdown.stop();
    playNext();
}

} // namespace tavoro
