/*
 * Runs two periodic timers on one player session: one writes the playing position to the watch
 * history, the other adds up playing time until a live channel counts as recent. A closing write
 * is split, so that closingWrite() decides while the item is still open and write() can finish
 * later with only the engine and the storage. Storage errors are logged and do not reach playback.
 * Incognito mode stops either kind of record.
 */
#include "playback_progress.h"

#include "framework/caught.h"

#include "core/arrangement/recent_items.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/storage/local_storage_provider.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "engine/playback_engine.h"
#include "player_timing.h"
#include "vod_recovery.h"
#include "within_time.h"

#include <QSet>

namespace tavoro {

using namespace playertiming;

// While an interruption is active the engine's position is not taken as the viewer's progress,
// neither by the timer nor by a final write.
bool PlaybackProgress::worthSaving() const { return !m_session.cells().read(vodInterruptionProvider).active; }

// Unlike pauseSaving(), this also forgets the item, after which closingWrite() returns nothing. A
// closing write has to be fetched before this call.
void PlaybackProgress::stopSaving()
{
    m_timer.stop();
    m_guard.reset();
    m_item.reset();
}

void PlaybackProgress::startSaving(const QString &type, qint64 streamId)
{
    m_timer.stop();
    m_writes = 0;
    m_item.emplace(type, streamId);
    m_guard.emplace(std::chrono::seconds(600), std::chrono::seconds(30), fw::Clock::instance().monotonic());
    // A weak handle keeps the timer's callback from prolonging the session's life.
    std::weak_ptr<void> weak = m_session.keepAlive();
    m_timer.startPeriodic(kProgressInterval, [this, weak, type, streamId] {
        PlaybackEngine *engine = m_session.engine();
        if (!weak.lock() || !m_session.alive() || !engine || !m_guard)
            return;
        auto &cells = m_session.cells();
        if (cells.read(incognitoModeProvider) || !worthSaving())
            return;
        const qint64 position = wholeMs(engine->position());
        // The guard weighs the position against the last explicit seek; a refusal skips this tick
        // only, and the timer goes on.
        if (!m_guard->shouldRecord(m_vod.lastExplicitSeekAt(), fw::Clock::instance().monotonic(), position))
            return;
        ++m_writes;
        const qint64 duration = wholeMs(engine->duration());
        if (duration <= 0)
            return;
        // The zero check above protects this division. An engine position of 5,430,000 ms in a
        // film of 5,400,000 ms gives about 1.006, which is stored as 1.0, while the position
        // itself is stored as read.
        const double fraction = std::clamp(double(position) / double(duration), 0.0, 1.0);
        auto storage = cells.read(localStorageProvider);
        // The write runs on its own and the tick does not wait for it. The arguments are copied
        // into the coroutine, because captures would not outlive this temporary lambda.
        [](std::shared_ptr<LocalStorage> s, QString t, qint64 id, double f, qint64 p, qint64 d) -> QCoro::Task<> {
            try {
                co_await WatchHistoryStore(*s).updateProgress(t, id, f, p, d);
            } catch (...) {
                fw::logCaught("tavoro.player", "saving the watch progress");
            }
        }(storage, type, streamId, fraction, position, duration);
        // The cached history is dropped and pushed on ticks 12, 24 and so on, not on each save.
        if (m_writes % 12 == 0)
            refreshHistory(true);
    });
}

std::optional<PlaybackProgress::PendingWrite> PlaybackProgress::pendingWrite(const QString &type, qint64 streamId) const
{
    if (!m_session.alive() || !m_session.engine())
        return std::nullopt;
    auto &cells = m_session.cells();
    if (cells.read(incognitoModeProvider) || !worthSaving() || (m_guard && m_guard->holding()))
        return std::nullopt;
    // The storage is taken along now, so the later write needs nothing more from the session.
    return PendingWrite{type, streamId, cells.read(localStorageProvider)};
}

std::optional<PlaybackProgress::PendingWrite> PlaybackProgress::closingWrite() const
{
    if (!m_item)
        return std::nullopt;
    return pendingWrite(m_item->first, m_item->second);
}

QCoro::Task<> PlaybackProgress::saveNow(QString type, qint64 streamId)
{
    // No seek is handed over, so the position is written as it stands, without waiting.
    if (auto pending = pendingWrite(type, streamId))
        co_await write(m_session.engine(), std::move(*pending), {});
}

QCoro::Task<> PlaybackProgress::write(QPointer<PlaybackEngine> engine, PendingWrite pending, fw::SharedTask<void> seekLanding)
{
    // Right after a seek the engine may still report the old position, so the write waits for the
    // landing, but no longer than kSeekLandLimit. A timeout or a failed seek still leads to a
    // write.
    if (seekLanding.isValid()) {
        try {
            co_await withinTime([](fw::SharedTask<void> landing) -> QCoro::Task<> { co_await landing; }(seekLanding),
                                kSeekLandLimit);
        } catch (const PlayerTimeout &) {
            // a seek that never lands leaves the position where the engine last put it
        } catch (...) {
            fw::logCaught("tavoro.player", "waiting for the last seek before the position is written");
        }
    }
    // Checked after the wait, since the engine can be destroyed or disposed in the meantime; the
    // QPointer is then null.
    if (!engine || engine->isDisposed() || !pending.storage)
        co_return;
    const qint64 position = wholeMs(engine->position());
    const qint64 duration = wholeMs(engine->duration());
    if (duration <= 0)
        co_return;
    try {
        co_await WatchHistoryStore(*pending.storage)
            .updateProgress(pending.type, pending.streamId, std::clamp(double(position) / double(duration), 0.0, 1.0), position,
                            duration);
    } catch (...) {
        fw::logCaught("tavoro.player", "saving the final watch progress");
    }
}

void PlaybackProgress::startRecentLiveWatch(qint64 streamId)
{
    // A new watch replaces the running one and counts from zero, so time spent on the previous
    // channel is not carried over.
    stopRecentLiveWatch();
    if (m_session.cells().read(incognitoModeProvider))
        return;
    m_recentLivePlayed = fw::Millis(0);
    std::weak_ptr<void> weak = m_session.keepAlive();
    m_recentLiveTimer.startPeriodic(kProgressInterval, [this, weak, streamId] {
        PlaybackEngine *engine = m_session.engine();
        if (!weak.lock() || !m_session.alive() || !engine || !engine->playing())
            return;
        // Ticks while paused return earlier: they add nothing, but the time already counted is
        // kept.
        m_recentLivePlayed += kProgressInterval;
        if (m_recentLivePlayed < kRecentLiveAfter)
            return;
        // Stopping first makes this a single record for each watch started.
        stopRecentLiveWatch();
        qint64 channel = streamId;
        QSet<qint64> replaces{streamId};
        if (m_session.isLive()) {
            // The source may have changed since the start. If the watch began on 11 and 12 now
            // plays with options 11, 12 and 13, then 12 is recorded and replaces all three.
            channel = m_session.current()->streamId;
            for (const auto &option : m_session.current()->sourceOptions)
                replaces.insert(option.streamId);
        }
        try {
            m_session.cells().read(recentLiveChannelsProvider.notifier()).record(channel, replaces);
        } catch (...) {
            fw::logCaught("tavoro.player", "recording a recent channel");
        }
        // The interests have their own try block, so a failed record above does not keep them from
        // being told.
        if (!m_session.isLive())
            return;
        // the match opened from the sports hub becomes a watch of the viewer's interests
        try {
            m_session.cells().read(sportsInterestsProvider.notifier()).onLiveWatched(streamId);
        } catch (...) {
            fw::logCaught("tavoro.player", "telling the sports interests");
        }
    });
}

void PlaybackProgress::refreshHistory(bool push)
{
    // Done with or without a push, so the next read of the history loads it afresh.
    m_session.cells().invalidate(watchHistoryProvider);
    if (!push)
        return;
    // Without a sync service the refresh stays local. The push is not awaited, and its failure is
    // only logged.
    if (auto sync = m_session.cells().read(tavoroRemoteSyncServiceProvider)) {
        [](std::shared_ptr<TavoroRemoteSyncService> s) -> QCoro::Task<> {
            try {
                co_await s->pushHistoryForActiveProfile(false);
            } catch (...) {
                fw::logCaught("tavoro.player", "pushing the watch history");
            }
        }(sync);
    }
}

} // namespace tavoro
