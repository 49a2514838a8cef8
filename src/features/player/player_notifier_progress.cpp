// Progress saving of films and episodes, and the recent-channel record of live channels.
#include "core/arrangement/recent_items.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/appearance_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "player_notifier.h"

namespace tavoro {

using namespace playertiming;

// While an interruption is marked active, both the periodic save and saveProgressNow skip their
// write, so a position taken during a stall does not replace the stored one.
bool PlayerNotifier::vodProgressWorthSaving() const { return !ref().read(vodInterruptionProvider).active; }

void PlayerNotifier::startProgressSaving(const QString &type, qint64 streamId)
{
    m_progressTimer.stop();
    m_progressWrites = 0;
    // Each start builds a new guard, so hold state from the previous item is dropped.
    // saveProgressNow asks the same guard through holding().
    m_progressGuard.emplace(std::chrono::seconds(600), std::chrono::seconds(30), fw::Clock::instance().monotonic());
    std::weak_ptr weak = retainSelf();
    m_progressTimer.startPeriodic(kProgressInterval, [this, weak, type, streamId] {
        if (!weak.lock() || !mounted() || !m_engine || !m_progressGuard)
            return;
        if (read(incognitoModeProvider) || !vodProgressWorthSaving())
            return;
        const qint64 position = wholeMs(m_engine->position());
        if (!m_progressGuard->shouldRecord(m_lastExplicitSeekAt, fw::Clock::instance().monotonic(), position))
            return;
        ++m_progressWrites;
        const qint64 duration = wholeMs(m_engine->duration());
        if (duration <= 0)
            return;
        // The clamp keeps a position past the reported end at 1.0. For example, 2700000 ms of
        // 3600000 ms gives 0.75.
        const double fraction = std::clamp(double(position) / double(duration), 0.0, 1.0);
        auto storage = read(localStorageProvider);
        // The values are parameters rather than captures because the lambda object is gone after
        // this statement, while parameters live on in the coroutine frame. A failed write is
        // swallowed and the timer keeps running.
        [](std::shared_ptr<LocalStorage> s, QString t, qint64 id, double f, qint64 p, qint64 d) -> QCoro::Task<> {
            try {
                co_await WatchHistoryStore(*s).updateProgress(t, id, f, p, d);
            } catch (...) {
            }
        }(storage, type, streamId, fraction, position, duration);
        if (m_progressWrites % 12 == 0)
            refreshHistory(true);
    });
}

QCoro::Task<> PlayerNotifier::saveProgressNow(QString type, qint64 streamId)
{
    if (!m_engine || read(incognitoModeProvider) || !vodProgressWorthSaving() || (m_progressGuard && m_progressGuard->holding()))
        co_return;
    const qint64 position = wholeMs(m_engine->position());
    const qint64 duration = wholeMs(m_engine->duration());
    if (duration <= 0)
        co_return;
    auto storage = read(localStorageProvider);
    try {
        co_await WatchHistoryStore(*storage).updateProgress(type, streamId, std::clamp(double(position) / double(duration), 0.0, 1.0),
                                                            position, duration);
    } catch (...) {
    }
}

void PlayerNotifier::startRecentLiveWatch(qint64 streamId)
{
    stopRecentLiveWatch();
    if (read(incognitoModeProvider))
        return;
    m_recentLivePlayed = fw::Millis(0);
    std::weak_ptr weak = retainSelf();
    m_recentLiveTimer.startPeriodic(kProgressInterval, [this, weak, streamId] {
        if (!weak.lock() || !mounted() || !m_engine || !m_engine->playing())
            return;
        m_recentLivePlayed += kProgressInterval;
        // Ticks that find the engine not playing return earlier, so the threshold counts playing
        // time, not time since the start.
        if (m_recentLivePlayed < kRecentLiveAfter)
            return;
        // Stopping here gives at most one record per start.
        stopRecentLiveWatch();
        const auto *current = stateOrNull();
        qint64 channel = streamId;
        // Playback may have moved to another source since the start. Started on 10 and now on 12
        // with options 10, 11 and 12, the call records 12 with the set {10, 11, 12}.
        QSet<qint64> replaces{streamId};
        if (current && *current && (*current)->isLive()) {
            channel = (*current)->streamId;
            for (const auto &option : (*current)->sourceOptions)
                replaces.insert(option.streamId);
        }
        try {
            read(recentLiveChannelsProvider.notifier()).record(channel, replaces);
        } catch (...) {
        }
    });
}

void PlayerNotifier::stopRecentLiveWatch() { m_recentLiveTimer.stop(); }

} // namespace tavoro
