/*
 * Finds the server-side id of the active profile, regularly posts this device's presence under it,
 * and polls the server for remote targets and for which known profiles are active. The two polls
 * are detached coroutines that ask, emit into their sink and pause, until the sink is inactive;
 * presence is driven by a timer instead. Disposing of a cell stops its timer or cancels its pause,
 * while a request already under way may still finish. Failures go through ReportOnce, so a server
 * that stays broken doesn't flood the error reports.
 */
#include "remote_providers.h"

#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/observability/report_error.h"
#include "core/profiles/active_profile.h"
#include "framework/clock.h"

#include <QHash>
#include <QSysInfo>

#include <memory>

namespace tavoro {

using namespace remotecells;

namespace {

// A streak of failures is reported once; network trouble never.
struct ReportOnce {
    // Set by the first report and cleared by the callers after a success: fail, fail, success,
    // fail gives two reports.
    bool reported{false};
    void failure(const std::exception_ptr &error, const QString &context)
    {
        // A transient network error leaves the flag alone, so a different failure later in the
        // same streak is still reported.
        if (reported || isTransientNetworkError(error))
            return;
        reported = true;
        reportError(backendFailureText(error), QString(), context);
    }
};

} // namespace

QString remoteDeviceDisplayName()
{
    const QString host = QSysInfo::machineHostName().trimmed();
    // "localhost" doesn't tell one device from another, so it is treated like an empty name and
    // the system's product name is used.
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return host;
    return QSysInfo::prettyProductName();
}

// An empty remoteId counts as none, so callers need to test only whether there is a value. None is
// also the answer when no profile is active or the active id isn't in the list.
std::optional<QString> buildActiveRemoteProfileId(fw::Ref &ref)
{
    const std::optional<QString> active = ref.watch(activeProfileIdProvider);
    const QList<ViewerProfile> profiles = ref.watch(viewerProfilesProvider);
    if (!active || active->isEmpty())
        return std::nullopt;
    for (const ViewerProfile &p : profiles) {
        if (p.id == *active)
            return p.remoteId && !p.remoteId->isEmpty() ? p.remoteId : std::nullopt;
    }
    return std::nullopt;
}

bool buildRemotePresenceController(fw::Ref &ref)
{
    if (!ref.watch(backgroundNetworkAllowedProvider))
        return false;
    const std::optional<QString> remoteProfileId = ref.watch(activeRemoteProfileIdProvider);
    if (!remoteProfileId) {
        const auto active = ref.read(activeProfileIdProvider);
        const QList<ViewerProfile> profiles = ref.read(viewerProfilesProvider);
        // Separates a stored profile that lacks a remoteId, which is reported, from having no
        // active profile or an id not in the list, which just means no presence.
        const bool stored = active && std::any_of(profiles.cbegin(), profiles.cend(), [&](const ViewerProfile &p) { return p.id == *active; });
        if (stored && !profiles.isEmpty())
            reportError(QStringLiteral("active profile has no backend remoteId"), QString(), QStringLiteral("remote_presence_no_profile"));
        return false;
    }
    // Lives as long as the dispose callback or a running beat holds it.
    struct Presence {
        std::shared_ptr<TavoroBackendClient> client;
        QString deviceId;
        QString profileId;
        ReportOnce reports;
        fw::Timer timer;
    };
    auto state = std::make_shared<Presence>();
    state->client = ref.watch(tavoroBackendClientProvider);
    state->deviceId = ref.watch(localStorageProvider)->getOrCreateRemoteDeviceId();
    state->profileId = *remoteProfileId;
    // Holds the state weakly because the timer inside the state keeps this callback; a strong
    // pointer would form a cycle that keeps both alive.
    const auto beat = [weak = std::weak_ptr<Presence>(state), name = remoteDeviceDisplayName()] {
        auto s = weak.lock();
        if (!s)
            return;
        // The lambda captures nothing and takes its values as parameters: those are copied into
        // the coroutine frame, while captures would die with the temporary lambda at the first
        // suspension. The task is dropped on purpose, as a QCoro task runs on without its handle,
        // and the strong pointer keeps the state until the request ends.
        [](std::shared_ptr<Presence> s, QString name) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                co_await s->client->postRemotePresence(s->deviceId, s->profileId, QString::fromLatin1(deviceKind), name);
                s->reports.reported = false;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                s->reports.failure(failure, QStringLiteral("remote_presence"));
        }(s, name);
    };
    // The first beat goes out at once rather than at the timer's first tick.
    beat();
    state->timer.startPeriodic(presenceEvery, beat);
    // This callback also holds the strong pointer that keeps the state, and with it the timer,
    // alive between beats.
    ref.onDispose([state] { state->timer.stop(); });
    return true;
}

void buildRemoteTargets(fw::Ref &ref, fw::StreamSink<RemoteTargetsSnapshot> sink)
{
    const std::optional<QString> remoteProfileId = ref.watch(activeRemoteProfileIdProvider);
    if (!remoteProfileId) {
        // With no profile to ask for, a single snapshot is sent and no polling starts.
        sink.add({RemoteTargetsStatus::noProfile, {}});
        return;
    }
    auto client = ref.watch(tavoroBackendClientProvider);
    const QString deviceId = ref.watch(localStorageProvider)->getOrCreateRemoteDeviceId();
    // the pause ends with the cell, so the loop does not outlive it by up to a pause
    fw::CancelToken ended;
    ref.onDispose([ended] { ended.cancel(); });
    [](std::shared_ptr<TavoroBackendClient> client, QString profileId, QString deviceId,
       fw::StreamSink<RemoteTargetsSnapshot> sink, fw::CancelToken ended) -> QCoro::Task<> {
        ReportOnce reports;
        // The pause starts after the answer has been handled, so requests of one loop never
        // overlap and the real interval is the pause plus the request's duration.
        while (sink.active()) {
            std::exception_ptr failure;
            QList<RemoteTarget> targets;
            try {
                targets = co_await client->getRemoteTargets(profileId, deviceId);
            } catch (...) {
                failure = std::current_exception();
            }
            // The cell may have ended during the request; its late result or failure is then
            // dropped, neither emitted nor reported.
            if (!sink.active())
                break;
            if (failure) {
                reports.failure(failure, QStringLiteral("remote_targets"));
                // A failed poll replaces the earlier targets with an empty list, and the status
                // tells this apart from a successful answer without targets.
                sink.add({RemoteTargetsStatus::unavailable, {}});
            } else {
                reports.reported = false;
                sink.add({RemoteTargetsStatus::ok, targets});
            }
            co_await fw::Clock::instance().delay(targetsEvery, ended);
        }
    }(client, *remoteProfileId, deviceId, sink, ended);
}

void buildProfilesInUseElsewhere(fw::Ref &ref, fw::StreamSink<QSet<QString>> sink)
{
    // Maps server ids back to local ones: a profile with id "p1" and remoteId "r7" is stored as r7
    // to p1. If two profiles share a remoteId, the later one in the list wins.
    QHash<QString, QString> localByRemote;
    for (const ViewerProfile &p : ref.watch(viewerProfilesProvider)) {
        if (p.remoteId && !p.remoteId->isEmpty())
            localByRemote.insert(*p.remoteId, p.id);
    }
    // No profile is known to the server, so the answer is an empty set without any request.
    if (localByRemote.isEmpty()) {
        sink.add({});
        return;
    }
    auto client = ref.watch(tavoroBackendClientProvider);
    const QString deviceId = ref.watch(localStorageProvider)->getOrCreateRemoteDeviceId();
    fw::CancelToken ended;
    ref.onDispose([ended] { ended.cancel(); });
    [](std::shared_ptr<TavoroBackendClient> client, QHash<QString, QString> localByRemote, QString deviceId,
       fw::StreamSink<QSet<QString>> sink, fw::CancelToken ended) -> QCoro::Task<> {
        ReportOnce reports;
        while (sink.active()) {
            std::exception_ptr failure;
            QSet<QString> remoteIds;
            try {
                remoteIds = co_await client->getRemoteActiveProfiles(localByRemote.keys(), deviceId);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!sink.active())
                break;
            // Unlike the targets poll, a failure emits nothing here, so a brief outage doesn't
            // send an empty set as if no profile were in use.
            if (failure) {
                reports.failure(failure, QStringLiteral("remote_active_profiles"));
            } else {
                reports.reported = false;
                QSet<QString> local;
                for (const QString &id : remoteIds) {
                    // The sink carries local ids. With just r7 to p1 in the map, an answer of r7
                    // and r9 gives {p1}; an id without a local profile is skipped.
                    if (localByRemote.contains(id))
                        local.insert(localByRemote.value(id));
                }
                sink.add(local);
            }
            // Reached after a failure too, so a failing server is asked again at the normal pace.
            co_await fw::Clock::instance().delay(inUseEvery, ended);
        }
    }(client, localByRemote, deviceId, sink, ended);
}

} // namespace tavoro
