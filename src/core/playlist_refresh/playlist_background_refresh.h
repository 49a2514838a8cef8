// Background refreshes of the active profile's playlist: whether one is due, at most one run at a
// time (later requests join it, queue one rerun or abort it for another profile), the first
// catalogue of a profile through the cold window, and the published progress and result.
#pragma once

#include "core/api/xtream_service.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/shared_task.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class LocalStorage;

// Views compare positions.
enum class PlaylistRefreshPhase { idle, refreshing, completed, failed };

// What the shell, the settings and the preferences rebuild see of the refresh.
struct PlaylistRefreshRunState {
    PlaylistRefreshPhase phase{PlaylistRefreshPhase::idle};
    double progress{0};
    // an English label; views localise it
    QString message;
    int runId{0};
    // only in the completed state
    QSet<QString> deliveredKinds;
    bool operator==(const PlaylistRefreshRunState &) const = default;
};

// The catalogue preferences rebuild in flight; a refresh waits for it before it starts.
class CanonicalRebuildTracker {
public:
    fw::SharedTask<void> inFlight;
};
inline const auto canonicalRebuildTrackerProvider = fw::Provider<std::shared_ptr<CanonicalRebuildTracker>>(
    [](fw::Ref &) { return std::make_shared<CanonicalRebuildTracker>(); }, {.name = "canonicalRebuildTrackerProvider"});

// What one refresh run of a profile is handed.
struct PlaylistRefreshRunArgs {
    QString profileId;
    std::shared_ptr<XtreamService> service;
    // kinds the cold window already delivered; the run fills it
    std::shared_ptr<QSet<QString>> coldDeliveredKinds{std::make_shared<QSet<QString>>()};
    std::function<bool()> isCancelled;
    // true once the cells the run was handed are gone (the session closed mid-run)
    std::function<bool()> cellsGone;
    std::function<void(const QString &kind)> onCategoriesPublished;
    std::function<void(const QString &kind, ColdCatalogStage stage)> onColdStage;
    std::function<void(double progress, const QString &label)> onProgress;
};

struct PlaylistRefreshOutcome {
    QSet<QString> delivered;
    // kinds with categories skipped after their retries: their previous titles were kept
    QSet<QString> partial;
};

// One refresh of a profile's playlist (Xtream or M3U); the scheduler's tests replace it.
using PlaylistRefreshRunner =
    std::function<QCoro::Task<PlaylistRefreshOutcome>(fw::ProviderContainer &, PlaylistRefreshRunArgs)>;
PlaylistRefreshRunner buildPlaylistRefreshRunner(fw::Ref &ref);
inline const auto playlistRefreshRunnerProvider =
    fw::Provider<PlaylistRefreshRunner>(&buildPlaylistRefreshRunner, {.name = "playlistRefreshRunnerProvider"});

// Waits a refresh does around its run: the first screens' data before it starts and the home
// rails after it; each gives up at its deadline or when isCancelled says so. Tests replace them.
struct PlaylistRefreshWaits {
    std::function<QCoro::Task<>(fw::ProviderContainer &, std::function<bool()> isCancelled)> initialCatalog;
    std::function<QCoro::Task<>(fw::ProviderContainer &, std::function<bool()> isCancelled)> homeRails;
};
PlaylistRefreshWaits buildPlaylistRefreshWaits(fw::Ref &ref);
inline const auto playlistRefreshWaitsProvider =
    fw::Provider<PlaylistRefreshWaits>(&buildPlaylistRefreshWaits, {.name = "playlistRefreshWaitsProvider"});

namespace background_refresh {
inline constexpr fw::Millis defaultInitialDelay{900};
inline constexpr fw::Millis shellInitialDelay{1600};
inline constexpr fw::Millis completedShownFor{4000};
inline constexpr fw::Millis failedShownFor{10000};
inline constexpr fw::Millis incompleteShownFor{12000};
inline constexpr fw::Millis initialCatalogDeadline{120000};
inline constexpr fw::Millis homeRailsDeadline{90000};
inline constexpr double coldProgressShare = 0.8;
} // namespace background_refresh

class PlaylistBackgroundRefreshNotifier : public fw::Notifier<PlaylistRefreshRunState> {
public:
    PlaylistRefreshRunState build() override;

    // The running refresh's completion, or a completed one when nothing starts; never an error.
    fw::SharedTask<void> start(bool force = false, fw::Millis initialDelay = background_refresh::defaultInitialDelay);
    void cancel();

    bool isRunning() const { return m_running.isValid(); }

private:
    struct Sibling {
        QString id;
        QDateTime refreshedAt;
    };

    QCoro::Task<> runAndPublish(int runId, bool allowCacheReuse, bool awaitInitialCatalog, fw::Millis delay,
                                QString profileId, std::shared_ptr<XtreamService> service);
    QCoro::Task<PlaylistRefreshOutcome> runRefreshAfterDelay(int runId, bool allowCacheReuse, bool awaitInitialCatalog,
                                                             fw::Millis delay, QString profileId,
                                                             std::shared_ptr<XtreamService> service);
    QCoro::Task<PlaylistRefreshOutcome> runRefresh(int runId, bool cold, QString profileId,
                                                   std::shared_ptr<XtreamService> service);
    void onProgress(int runId, double progress, const QString &label);
    void onCompleted(int runId, const PlaylistRefreshOutcome &outcome);
    void onFailed(int runId, std::exception_ptr error);
    void finish();
    void abortRunning();
    void scheduleAutoHide(int runId, fw::Millis after);
    bool isCurrent(int runId) const { return mounted() && m_generation == runId; }
    // Whether run runId no longer counts; safe to ask after this object is gone.
    std::function<bool()> runCancelled(int runId);

    bool shouldRefreshForProfile(const QString &id, const QDateTime &now) const;
    QList<Sibling> freshSiblingProfiles(const QString &id, const QDateTime &now) const;
    bool tryAdoptFreshnessFromIdenticalProfile(const QString &id, const QDateTime &now);
    QCoro::Task<bool> tryReuseCachedPlaylistFromMatchingProfile(int runId, QString id, QDateTime now);
    bool isColdCatalogProfile(const QString &id) const;
    std::shared_ptr<LocalStorage> storage() const;

    fw::SharedTask<void> m_running;
    std::optional<QString> m_runningProfile;
    bool m_rerunRequested{false};
    bool m_rerunForced{false};
    int m_generation{0};
    QStringList m_undeliveredKinds;
    fw::Timer m_autoHide;
    // Ends the run's waits when the cell goes.
    fw::CancelToken m_runWaits;
};

// Never disposed on its own; removing the playlist invalidates it, which ends the old runs' say.
inline const auto playlistBackgroundRefreshProvider =
    fw::NotifierProvider<PlaylistBackgroundRefreshNotifier>({.name = "playlistBackgroundRefreshProvider"});

// One refresh of the profile's playlist: the Xtream run or the M3U refresh, then the last
// successful refresh time stored and the changed kinds' cells invalidated after the next frame.
// Throws std::logic_error("No active profile") for an empty profile id.
QCoro::Task<PlaylistRefreshOutcome> _refreshXtreamPlaylistFromRef(fw::ProviderContainer &container,
                                                                   PlaylistRefreshRunArgs args);

} // namespace tavoro
