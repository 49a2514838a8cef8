// Progress saving of films and episodes, the recent-channel record of live channels, and the
// watch history refresh after either.
#pragma once

#include "framework/clock.h"
#include "player_session.h"
#include "progress_save_guard.h"

#include <optional>

namespace tavoro {

class VodRecovery;

class PlaybackProgress {
public:
    PlaybackProgress(PlayerSession &session, const VodRecovery &vod) : m_session(session), m_vod(vod) {}
    PlaybackProgress(const PlaybackProgress &) = delete;
    PlaybackProgress &operator=(const PlaybackProgress &) = delete;

    // Saves the position of the item every few seconds while it plays.
    void startSaving(const QString &type, qint64 streamId);
    void pauseSaving() { m_timer.stop(); }
    void stopSaving();
    QCoro::Task<> saveNow(QString type, qint64 streamId);
    // A live channel watched for a minute becomes a recent channel.
    void startRecentLiveWatch(qint64 streamId);
    void stopRecentLiveWatch() { m_recentLiveTimer.stop(); }
    // Drops the cached history; push also sends it to the account's other devices.
    void refreshHistory(bool push);

private:
    bool worthSaving() const;

    PlayerSession &m_session;
    const VodRecovery &m_vod;
    fw::Timer m_timer;
    std::optional<ProgressSaveGuard> m_guard;
    int m_writes{0};
    fw::Timer m_recentLiveTimer;
    fw::Millis m_recentLivePlayed{0};
};

} // namespace tavoro
