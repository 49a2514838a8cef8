// Progress saving of films and episodes, the recent-channel record of live channels, and the
// watch history refresh after either.
#pragma once

#include "framework/clock.h"
#include "framework/shared_task.h"
#include "player_session.h"
#include "progress_save_guard.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace tavoro {

class LocalStorage;
class PlaybackEngine;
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

    // A write of an item's position, decided while the item is open and carried out later on
    // the engine it played on.
    struct PendingWrite {
        QString type;
        qint64 streamId{0};
        std::shared_ptr<LocalStorage> storage;
    };
    // What saveNow would write now for the item being saved (none without one, in incognito
    // mode, while interrupted or while the guard holds a position).
    std::optional<PendingWrite> closingWrite() const;
    // Writes the engine's position, once the seek it was last given has landed.
    static QCoro::Task<> write(QPointer<PlaybackEngine> engine, PendingWrite pending, fw::SharedTask<void> seekLanding);
    // A live channel watched for a minute becomes a recent channel.
    void startRecentLiveWatch(qint64 streamId);
    void stopRecentLiveWatch() { m_recentLiveTimer.stop(); }
    // Drops the cached history; push also sends it to the account's other devices.
    void refreshHistory(bool push);

private:
    // The rules of saveNow for the item type and streamId.
    std::optional<PendingWrite> pendingWrite(const QString &type, qint64 streamId) const;
    bool worthSaving() const;

    PlayerSession &m_session;
    const VodRecovery &m_vod;
    fw::Timer m_timer;
    std::optional<ProgressSaveGuard> m_guard;
    // the item the timer saves
    std::optional<std::pair<QString, qint64>> m_item;
    int m_writes{0};
    fw::Timer m_recentLiveTimer;
    fw::Millis m_recentLivePlayed{0};
};

} // namespace tavoro
