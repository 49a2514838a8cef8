// TavoroProfileSyncPoller: keeps the active viewer profile in step with the account's other
// devices. Every 20 s (5 s while a remote change is under 90 s old) it uploads dirty profiles or
// pulls the active profile's changes since its cursor; at most 20 s apart it pulls in full (the
// only pull that shows what other devices removed), and every 180 s it first checks the
// account's profile list and the profile's playlist. A profile deleted on the account while it
// is in use here leaves the device and its session ends. Pulled changes refresh the views only
// when the user is idle (or after 120 s), and never while the player holds the poller.
#pragma once

#include "backend_sync_service.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "profile_sync_records.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// What the poller needs from the application shell and the playlist refresh.
struct ProfileSyncPollerHooks {
    // No key or pointer input for at least this long. Unset: always idle.
    std::function<bool(std::chrono::milliseconds)> isUserIdleFor;
    // Starts the active profile's catalogue refresh now, forced. Unset: nothing.
    std::function<void()> startForcedPlaylistRefresh;
    // The active profile was deleted on the account: its session was ended here. Unset: nothing.
    std::function<void(const QString &profileName)> activeProfileDeleted;
};

namespace syncpoller {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds recentInterval = 5s;
inline constexpr std::chrono::milliseconds quietInterval = 20s;
inline constexpr std::chrono::milliseconds recentChange = 90s;
inline constexpr std::chrono::milliseconds fullPullEvery = 180s;
inline constexpr std::chrono::milliseconds fullStatePullEvery = 20s;
inline constexpr int maxBackoffTicks = 6;
inline constexpr std::chrono::milliseconds userIdleAfter = 3s;
inline constexpr std::chrono::milliseconds pendingShownAfter = 120s;
inline constexpr std::chrono::milliseconds pendingRecheck = 2s;
} // namespace syncpoller

class TavoroProfileSyncPoller : public std::enable_shared_from_this<TavoroProfileSyncPoller> {
public:
    explicit TavoroProfileSyncPoller(fw::ProviderContainer &container, ProfileSyncPollerHooks hooks = {});
    ~TavoroProfileSyncPoller();
    TavoroProfileSyncPoller(const TavoroProfileSyncPoller &) = delete;
    TavoroProfileSyncPoller &operator=(const TavoroProfileSyncPoller &) = delete;

    void setHooks(ProfileSyncPollerHooks hooks) { m_hooks = std::move(hooks); }
    void start();
    void stop();
    // The container went away: a pass still in flight touches none of its cells.
    void containerGone();
    void resetCursor();
    void holdForPlayback();
    void releasePlaybackHold();

    bool isRunning() const { return m_timer.isActive(); }
    std::optional<std::chrono::milliseconds> interval() const { return m_interval; }
    int failureCount() const { return m_failureCount; }
    bool isTicking() const { return m_ticking; }
    bool heldForPlayback() const { return m_playbackHolds > 0; }
    const ProfileStateChanges &pendingChanges() const { return m_pendingChanges; }

private:
    void tickSoon();
    QCoro::Task<> tick();
    QCoro::Task<> syncPass(std::shared_ptr<BackendSyncService> service, ViewerProfile profile);
    void schedule(std::chrono::milliseconds interval);
    void syncCadence();
    std::chrono::milliseconds wantedInterval() const;
    void queueChanges(const ProfileStateChanges &changes);
    void flushPendingIfQuiet();
    void applyChanges(const ProfileStateChanges &changes);
    // False when the profile is no longer on the account (it was then taken off this device).
    QCoro::Task<bool> reconcilePlaylist(std::shared_ptr<BackendSyncService> service, ViewerProfile profile);
    // After a "not found" for the profile: whether the account really lost it, and if so ends it here.
    QCoro::Task<bool> profileDeletedOnAccount(std::shared_ptr<BackendSyncService> service, ViewerProfile profile,
                                              std::optional<QList<BackendProfile>> remote = std::nullopt);
    std::shared_ptr<BackendSyncService> service() const;
    bool userIdle() const;

    fw::ProviderContainer &m_container;
    ProfileSyncPollerHooks m_hooks;
    fw::Timer m_timer;
    fw::Timer m_applyTimer;
    std::optional<std::chrono::milliseconds> m_interval;
    std::optional<fw::Millis> m_lastRemoteChangeAt; // monotonic
    bool m_ticking{false};
    bool m_containerGone{false};
    std::optional<QDateTime> m_cursor;
    std::optional<QString> m_cursorProfileId;
    std::optional<fw::Millis> m_lastFullPullAt; // monotonic
    std::optional<fw::Millis> m_lastFullStatePullAt; // monotonic
    int m_failureCount{0};
    int m_backoffTicks{0};
    int m_playbackHolds{0};
    ProfileStateChanges m_pendingChanges;
    std::optional<fw::Millis> m_pendingSince; // monotonic
};

// The real sync service behind tavoroRemoteSyncServiceProvider, built from the storage and the
// backend client; start-up installs it in the application's container.
fw::Override backendSyncServiceOverride();
// The running sync service, or one made for a screen's profile operations (they keep no state).
std::shared_ptr<BackendSyncService> accountSyncService(fw::ProviderContainer &cells);

std::shared_ptr<TavoroProfileSyncPoller> buildTavoroProfileSyncPoller(fw::Ref &ref);
inline const auto tavoroProfileSyncPollerProvider = fw::Provider<std::shared_ptr<TavoroProfileSyncPoller>>(
    &buildTavoroProfileSyncPoller, {.name = "tavoroProfileSyncPollerProvider"});

} // namespace tavoro
