// The periodic account services on the fake clock: session ping (45 s), keep-alive (240 s),
// reachability (15 s, lost and regained), presence (30 s), remote targets and profiles in use.
#include "backend_test_support.h"

#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/backend/remote/remote_providers.h"
#include "core/profiles/active_profile.h"
#include "framework/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Fixture for services driven by timers: a fake clock decides when they fire, while their requests
// go to the fake backend and take real time. Tests therefore move the clock first and then wait
// for the requests to arrive.
class BackendServicesTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        cells = makeCells();
    }
    void TearDown() override
    {
        cells.reset();
        BackendTest::TearDown();
    }

    int hits(const char *method, const char *path) const
    {
        return backend.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
    }
    // The count once it reaches the expected one, or after five seconds: a loaded machine may
    // take longer than the settle time of advance() to deliver a request.
    int hitsReaching(const char *method, const char *path, int expected) const
    {
        // The wait ends as soon as the count is reached, at once when zero is expected. The real
        // count is returned, so a request too many still fails an equality check.
        waitUntil([&] { return hits(method, path) >= expected; });
        return hits(method, path);
    }
    // Moves the clock and lets the requests that fired complete.
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
        backend.waitForIdle();
        // A fixed real pause, since the condition is never true. It leaves room for work that
        // follows a reply, such as a log line or a provider update.
        waitUntil([] { return false; }, 100ms);
    }
    // An account profile, linked locally and active.
    QString activateLinkedProfile()
    {
        const QString remote = backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"));
        ViewerProfile p;
        p.id = ViewerProfile::newId();
        p.name = QStringLiteral("Anna");
        p.remoteId = remote;
        // The profile is saved before it is activated, and straight to storage. A test whose
        // container may already have read the profile list must invalidate that provider
        // afterwards.
        storage->saveViewerProfiles({p});
        cells->read(activeProfileIdProvider.notifier()).activate(p.id, *storage);
        return remote;
    }

    fw::ScopedFakeClock clock;
    std::unique_ptr<fw::ProviderContainer> cells;
};

TEST_F(BackendServicesTest, SessionPingEvery45SecondsOnlyWithASession)
{
    auto ping = std::make_shared<BackendSessionPingService>(
        client, storage, QStringLiteral("macos"), []() -> QCoro::Task<AppVersionInfo> { co_return AppVersionInfo{"2.3.0", "41"}; },
        [] { return QLocale(QLocale::French, QLocale::Canada); });
    ping->start();
    // A second start() must not double the pings; the exact counts below would show it.
    ping->start();
    advance(1s);
    EXPECT_EQ(hitsReaching("POST", "/session/ping", 0), 0); // signed out: the timer runs, nothing is sent

    signIn();
    // One second has passed since start(), so this reaches 45 s. The interval runs from start()
    // and not from signing in.
    advance(44s);
    EXPECT_EQ(hitsReaching("POST", "/session/ping", 1), 1);
    const QJsonObject body = backend.sessionPings().at(0).toObject();
    EXPECT_EQ(body.value("platform").toString(), QStringLiteral("macos"));
    EXPECT_EQ(body.value("language").toString(), QStringLiteral("fr"));
    EXPECT_EQ(body.value("country").toString(), QStringLiteral("CA"));
    EXPECT_EQ(body.value("app_version").toString(), QStringLiteral("2.3.0"));
    EXPECT_EQ(body.value("app_build").toString(), QStringLiteral("41"));
    EXPECT_EQ(body.value("device_id").toString(), storage->getOrCreateRemoteDeviceId());
    EXPECT_EQ(storage->getOrCreateRemoteDeviceId().size(), 32);
    advance(45s);
    EXPECT_EQ(hitsReaching("POST", "/session/ping", 2), 2);
    ping->stop();
    // Two full intervals pass after stop() with no further ping.
    advance(90s);
    EXPECT_EQ(hitsReaching("POST", "/session/ping", 2), 2);

    // Neither a version loader that throws nor a locale without a country may hold back the ping;
    // the unknown fields are left out instead of being sent empty. ping() is called directly, so
    // no timer is needed.
    auto bare = std::make_shared<BackendSessionPingService>(
        client, storage, QStringLiteral("macos"), []() -> QCoro::Task<AppVersionInfo> { throw std::runtime_error("no version"); },
        [] { return QLocale::c(); });
    runTask(bare->ping());
    ASSERT_EQ(backend.sessionPings().size(), 3);
    const QJsonObject second = backend.sessionPings().last().toObject();
    EXPECT_FALSE(second.contains("country")) << QJsonDocument(second).toJson().toStdString();
    EXPECT_FALSE(second.contains("app_version"));
    EXPECT_FALSE(second.contains("app_build"));
}

TEST_F(BackendServicesTest, KeepAliveEvery240SecondsAndItsFailureIsLogged)
{
    // Reading the provider is enough to have the service running; the test never calls start().
    auto keepAlive = cells->read(backendKeepAliveProvider);
    EXPECT_TRUE(keepAlive->isRunning());
    advance(1s);
    EXPECT_EQ(hitsReaching("GET", "/health", 1), 1);
    // With the second already passed this makes 240 s, the first repeat after the initial request.
    advance(239s);
    EXPECT_EQ(hitsReaching("GET", "/health", 2), 2);
    backend.failNext(QStringLiteral("/health"), FakeReply::error(503));
    advance(240s);
    waitUntil([] { return !BackendLogCapture::lines().filter(QStringLiteral("[KeepAlive] /health failed: ")).isEmpty(); });
    EXPECT_EQ(BackendLogCapture::lines().filter(QStringLiteral("[KeepAlive] /health failed: ")).size(), 1);
    // A trailing slash is removed so that paths can be appended, and an empty address falls back
    // to the built-in one.
    EXPECT_EQ(BackendKeepAliveService(QStringLiteral("https://api.example.com/")).baseUrl(), QStringLiteral("https://api.example.com"));
    EXPECT_EQ(BackendKeepAliveService(QString()).baseUrl(), builtInBackendBaseUrl());
}

TEST_F(BackendServicesTest, ReachabilityLostAndRegainedEvery15Seconds)
{
    std::vector<bool> values;
    auto sub = cells->listen(backendReachableProvider, [&](const fw::AsyncValue<bool> &v) {
        // An AsyncValue can hold its earlier value while it reloads. Skipping loading states
        // counts each finished probe once.
        if (v.hasValue() && !v.isLoading())
            values.push_back(v.value());
    });
    EXPECT_TRUE(cells->read(backendReachableProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return values.size() == 1; }));
    EXPECT_TRUE(values.back());

    backend.setOverride(FakeReply::error(500));
    advance(14s);
    // At 14 s the backend is already failing, but the last answer stands until the probe at 15 s.
    EXPECT_EQ(values.size(), 1u);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return values.size() == 2; }));
    // A failed probe is delivered as the value false, not as an error state, so listeners have one
    // kind of result to handle.
    EXPECT_FALSE(values.back());

    backend.setOverride(std::nullopt);
    advance(15s);
    ASSERT_TRUE(waitUntil([&] { return values.size() == 3; }));
    EXPECT_TRUE(values.back());
    const int probes = hits("GET", "/health");
    // Closing the last listener must end the probing: 60 s would otherwise bring four more
    // requests.
    sub.close();
    advance(60s);
    EXPECT_EQ(hits("GET", "/health"), probes);
}

TEST_F(BackendServicesTest, PresenceEvery30SecondsForTheActiveLinkedProfile)
{
    signIn();
    EXPECT_FALSE(cells->read(remotePresenceControllerProvider));
    const QString remote = activateLinkedProfile();
    // The profile went straight to storage, so the profile list is invalidated to let the
    // controller see it.
    cells->invalidate(viewerProfilesProvider);
    auto sub = cells->listen(remotePresenceControllerProvider, [](const bool &) {});
    EXPECT_TRUE(cells->read(remotePresenceControllerProvider));
    advance(1s);
    EXPECT_EQ(hitsReaching("POST", "/remote/presence", 1), 1);
    const QJsonObject body = QJsonDocument::fromJson(backend.requests().back().body).object();
    EXPECT_EQ(body.value("profile_id").toString(), remote);
    EXPECT_EQ(body.value("kind").toString(), QStringLiteral("phone"));
    EXPECT_EQ(body.value("name").toString(), remoteDeviceDisplayName());
    EXPECT_FALSE(body.value("name").toString().isEmpty());
    advance(29s);
    EXPECT_EQ(hitsReaching("POST", "/remote/presence", 2), 2);

    backend.setOverride(FakeReply::error(500));
    // Presence keeps failing over three intervals, yet a single report is expected, so a long
    // outage does not flood the error reports.
    advance(90s);
    // on a busy machine the failed post's answer can come after the clock's step has settled
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
    // Moves no time but still runs the settling steps, so that a second report already on its way
    // would arrive before the count is checked.
    advance(0s);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.at(0).context, QStringLiteral("remote_presence"));
    backend.setOverride(std::nullopt);
}

TEST_F(BackendServicesTest, TargetsAndProfilesInUseElsewhere)
{
    signIn();
    // Collects the states in order. The first subscription lives in its own block, so it is closed
    // before a profile becomes active and cannot add to the later results.
    std::vector<RemoteTargetsSnapshot> snapshots;
    {
        auto sub = cells->listen(remoteTargetsProvider, [&](const fw::AsyncValue<RemoteTargetsSnapshot> &v) {
            if (v.hasValue())
                snapshots.push_back(v.value());
        }, true);
        ASSERT_TRUE(waitUntil([&] { return !snapshots.empty(); }));
        // Having no linked profile is an ordinary status, and no request is sent for it.
        EXPECT_EQ(snapshots.back().status, RemoteTargetsStatus::noProfile);
        EXPECT_EQ(hitsReaching("GET", "/remote/targets", 0), 0);
    }
    snapshots.clear();
    const QString remote = activateLinkedProfile();
    cells->invalidate(viewerProfilesProvider);
    // Plays another device of the same profile by posting presence under a different device id;
    // that device is the target expected below.
    run(client->postRemotePresence(QStringLiteral("living-room"), remote, QStringLiteral("tv"), QStringLiteral("Salon")));
    auto targets = cells->listen(remoteTargetsProvider, [&](const fw::AsyncValue<RemoteTargetsSnapshot> &v) {
        if (v.hasValue() && !v.isLoading())
            snapshots.push_back(v.value());
    });
    ASSERT_TRUE(waitUntil([&] { return !snapshots.empty(); })) << cells->read(remoteTargetsProvider).isLoading() << " "
                                                               << cells->read(remoteTargetsProvider).hasValue() << " "
                                                               << cells->read(activeRemoteProfileIdProvider).has_value() << " "
                                                               << hits("GET", "/remote/targets");
    EXPECT_EQ(snapshots.back().status, RemoteTargetsStatus::ok);
    EXPECT_EQ(snapshots.back().targets.value(0).name, QStringLiteral("Salon"));

    backend.setOverride(FakeReply::error(500));
    advance(12s);
    ASSERT_TRUE(waitUntil([&] { return snapshots.back().status == RemoteTargetsStatus::unavailable; }))
        << int(snapshots.back().status) << " " << snapshots.size();
    // Two more failing rounds follow the first, and still only one report may exist. It is counted
    // by context, so reports from other services do not disturb the result.
    advance(12s);
    advance(12s);
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const ErrorReport &r) { return r.context == QLatin1String("remote_targets"); }), 1);
    backend.setOverride(std::nullopt);

    std::vector<QSet<QString>> inUse;
    auto sub = cells->listen(profilesInUseElsewhereProvider, [&](const fw::AsyncValue<QSet<QString>> &v) {
        if (v.hasValue() && !v.isLoading())
            inUse.push_back(v.value());
    });
    ASSERT_TRUE(waitUntil([&] { return !inUse.empty(); }));
    // The set holds local profile ids: presence was posted under the remote id, and it comes back
    // as the id of the local profile linked to it.
    EXPECT_EQ(inUse.back(), QSet<QString>{cells->read(activeProfileIdProvider).value()});
    EXPECT_TRUE(backend.lastRequest()->param(QStringLiteral("device_id")) == storage->getOrCreateRemoteDeviceId());
}

TEST(RemoteIncomingPlay, EndsWithoutAValue)
{
    // Uses a container of its own, without the fixture's backend or clock. Changes of state that
    // carry no value are ignored, so the test fails only if a play request is actually delivered.
    fw::ProviderContainer cells;
    int events = 0;
    auto sub = cells.listen(remoteIncomingPlayProvider, [&](const fw::AsyncValue<QString> &v) {
        if (v.hasValue())
            ++events;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(events, 0);
}

} // namespace
} // namespace tavoro::testing
