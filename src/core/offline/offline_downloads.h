// The active profile's download records, and the one place where downloads start, stop and go
// away. Transfers run one at a time in this process; OfflineTransferQueue keeps the waiting and
// running ones, so they go on when the profile is opened again after a restart. The records are
// the state every screen watches.
#pragma once

#include "offline_download_record.h"
#include "offline_stream_source.h"
#include "offline_transfer_queue.h"
#include "offline_transfer_updates.h"

#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/async_mutex.h"
#include "framework/cancel_token.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

namespace tavoro {

class LocalStorage;
class OfflineNotificationPresenter;
class OfflineDownloadRepository;

// What a caller knows of a movie it downloads.
struct OfflineMovieRequest {
    qint64 streamId{0};
    QString name;
    std::optional<QString> poster;
    QString ext;
};

// What a caller knows of an episode it downloads.
struct OfflineEpisodeRequest {
    qint64 streamId{0};
    qint64 episodeNumber{0};
    QString episodeTitle; // as the provider gave it
    QString ext;
    qint64 seasonNumber{0};
    std::optional<QString> poster;
    qint64 seriesId{0};
    QString seriesName;
};

class OfflineDownloadsNotifier : public fw::Notifier<QList<OfflineDownloadRecord>> {
public:
    static constexpr fw::Millis kPatchInterval{350};
    static constexpr fw::Millis kStoreFlushDelay{1500};
    // How long a transfer stopped without a user's cancel (a profile switch) stays "queued" before
    // it counts as a lost connection; resuming it meanwhile keeps it going.
    static constexpr fw::Millis kStrayCancelHold{15000};
    static constexpr int kCancelRepeats = 3;

    OfflineDownloadsNotifier();
    ~OfflineDownloadsNotifier() override;

    QList<OfflineDownloadRecord> build() override;

    // Complete when the download has ended (or was declined); never report the transfer's failure.
    QCoro::Task<> startVodDownload(OfflineMovieRequest movie);
    QCoro::Task<> startSeriesEpisodeDownload(OfflineEpisodeRequest episode);
    QCoro::Task<> cancelDownload(QString innerKey);
    QCoro::Task<> removeDownload(QString innerKey);
    void reloadNow();

    // Whether the engine has this download running or waiting for its turn.
    bool holds(const QString &innerKey) const { return m_active.contains(innerKey) || m_waiting.contains(innerKey); }
    // Tests shorten the hold.
    void setStrayCancelHold(fw::Millis hold) { m_strayHold = hold; }

    // How many transfers run now (tests and the slots controller).
    int runningTransfers() const { return int(m_active.size()); }
    // Resolves once nothing runs, waits or is pending in the store (tests).
    bool idle() const { return m_active.isEmpty() && m_transferQueue.waiting() == 0 && !m_transferQueue.isLocked(); }

private:
    struct Active {
        QString profileId;
        fw::CancelToken cancel;
        bool removed{false};
    };
    struct Throttle {
        // each cancelled on the clock it was armed on, which a test may replace or free meanwhile
        fw::TimerId patchTimer{0};
        fw::ClockHandle patchClock;
        fw::TimerId flushTimer{0};
        fw::ClockHandle flushClock;
        std::optional<fw::Millis> lastPatchAt;
        std::optional<OfflineDownloadRecord> pending;
    };

    LocalStorage *storage();
    OfflineDownloadRepository repo();
    std::optional<QString> activeProfile();
    QString mediaRoot(bool create);

    void onProfile(const std::optional<QString> &profileId);
    QCoro::Task<> afterProfileChange(std::shared_ptr<bool> alive);
    OfflineTransferQueue *transferQueue();
    // The kept tasks of the profile that go on; the others are dropped from the queue.
    QList<OfflineTransferTask> resumableTasks(const QString &profileId);
    QCoro::Task<> resumeTask(OfflineTransferTask task);
    void reconcileInterrupted(const QString &profileId, const QList<OfflineTransferTask> &live);
    void purgeCompletedWithMissingFiles(const QString &profileId);
    QCoro::Task<> cleanProfile(QString profileId);

    QCoro::Task<> startRecord(OfflineDownloadRecord record, OfflineStreamRef source);
    QCoro::Task<> queuedTransfer(QString profileId, QString innerKey, OfflineStreamRef source);
    QCoro::Task<> runTransfer(QString profileId, OfflineDownloadRecord record, OfflineStreamRef source);
    void finishTransfer(const QString &profileId, const QString &innerKey, const OfflineDownloadRecord &outcome);

    // Writes unless the profile was deleted meanwhile; terminal records are never overwritten
    // by progress.
    void store(const QString &profileId, const OfflineDownloadRecord &record);
    void storeProgress(const QString &profileId, const OfflineDownloadRecord &record);
    void patchThrottled(const QString &profileId, const OfflineDownloadRecord &record);
    void scheduleStoreFlush(const QString &profileId, const OfflineDownloadRecord &record);
    void patchState(const OfflineDownloadRecord &record);
    void dropTimers(const QString &innerKey);
    void dropAllTimers();
    void deleteFilesOf(const QString &profileId, const OfflineDownloadRecord &record);
    void holdStrayCancel(const QString &profileId, const QString &innerKey);
    // The engine's cancel: true when it ran the transfer. Asked again while the engine still holds
    // the task (its transfer not yet told, or its kept task not yet gone), at most kCancelRepeats
    // more times.
    bool cancelTask(const QString &innerKey);
    bool askEngineToCancel(const QString &innerKey);
    bool engineStillHolds(const QString &innerKey);
    // The engine's leftovers in the download folder, only while nothing runs or waits.
    void purgeOrphanFiles();
    void publish(const QString &profileId, const OfflineDownloadRecord &record, std::optional<OfflineTaskStatus> status,
                 std::optional<QString> error = std::nullopt, bool requested = false);
    std::shared_ptr<AsyncMutex> keyLock(const QString &innerKey);

    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
    bool m_started{false};
    std::optional<QString> m_profileId;
    QHash<QString, Active> m_active;
    QHash<QString, Throttle> m_throttles;
    QHash<QString, std::shared_ptr<AsyncMutex>> m_keyLocks;
    QSet<QString> m_removedProfiles;
    // keys whose cancel or removal the user asked for, until their transfer has ended
    QSet<QString> m_cancelRequested;
    // keys waiting for their turn in the transfer queue
    QSet<QString> m_waiting;
    fw::Millis m_strayHold{kStrayCancelHold};
    std::unique_ptr<OfflineNotificationPresenter> m_notifications;
    OfflineTransferUpdatesListener m_notificationUpdates;
    AsyncMutex m_transferQueue;
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<OfflineTransferQueue> m_queue;
};

// Rebuilt (same notifier) when the active profile, its stored data or the download folder change;
// only a change of profile stops running transfers.
inline const auto offlineDownloadsProvider = fw::NotifierProvider<OfflineDownloadsNotifier>({.name = "offlineDownloadsProvider"});

} // namespace tavoro
