// The AirPlay route through the local relay: which sources are repackaged, which pass through,
// which are refused, against a provider on loopback and a fake AirPlay service that fetches
// what it is given, as a receiver would.
#include "core/cast/airplay_handoff.h"
#include "core/cast/cast_notifier.h"
#include "core/relay/cast_relay.h"
#include "fake_server.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>

using namespace tavoro;
using namespace tavoro::cast;
using namespace std::chrono_literals;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fakes::FakeServer;

namespace {

// A status of 0 means that no HTTP answer came at all, which the tests use to tell a stopped relay
// from one that answers with an error.
struct RelayFetched {
    int status{0};
    QByteArray body;
};

RelayFetched relayFetch(const QString &url)
{
    const QUrl u(url);
    // Speaks plain HTTP and takes the port from the address, so the address must name one:
    // QUrl::port() gives -1 otherwise.
    httplib::Client client(u.host().toStdString(), u.port());
    client.set_read_timeout(20, 0);
    // Path and query stay percent-encoded, so the request line carries the address as it was
    // handed over.
    const auto res = client.Get(u.path(QUrl::FullyEncoded).toStdString() + (u.hasQuery() ? "?" + u.query(QUrl::FullyEncoded).toStdString() : ""));
    if (!res)
        return {};
    return {res->status, QByteArray::fromStdString(res->body)};
}

// An AirPlay service on this side of the platform boundary: it plays what it is given by
// fetching it, and answers like a receiver.
struct FetchingAirPlay : AirPlayService {
    // Every address handed over, in order; an empty list proves that the service was never called.
    QStringList urls;
    // The reply to the latest castMedia, as each call overwrites it. The test that reads it makes
    // one cast per service.
    RelayFetched first;
    bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> castMedia(QString url, Millis) override
    {
        urls << url;
        // Blocks inside the hand-off, so the relay must already be serving when castMedia is
        // called and has to answer from other threads than this one.
        first = relayFetch(url);
        co_return QStringLiteral("Living Room Apple TV");
    }
    QCoro::Task<std::optional<QVariantMap>> progress() override { co_return std::nullopt; }
    QCoro::Task<> seekTo(Millis) override { co_return; }
    QCoro::Task<> seekBy(Millis) override { co_return; }
    QCoro::Task<std::optional<bool>> playPause() override { co_return true; }
    QCoro::Task<> stop() override { co_return; }
};

// Media made once per run with FFmpeg: two seconds of small video.
QString madeClip(const QString &name, const QStringList &codecArgs)
{
    // Shared by all clips of the run and removed with its contents when the process exits
    // normally.
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The name alone is the key: a second call with the same name gets the first file, whatever
    // its codec arguments, so each set of arguments needs its own name.
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    // FFmpeg applies options to the file that follows them, so both generated inputs come first,
    // then the codec arguments, then the output path.
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=2",
                                                       "-f", "lavfi", "-i", "sine=duration=2:sample_rate=48000"}
                                               + codecArgs + QStringList{path});
    ffmpeg.waitForFinished(120000);
    // An empty path reports a failed encode, and the tests assert on it before using a clip.
    return ffmpeg.exitCode() == 0 ? path : QString();
}

QByteArray clipBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The relay bound to loopback; remembers the addresses it served from.
struct LoopbackRelays {
    // Held through shared pointers because the starter copies them into its closure, which the
    // provider keeps; list and mutex thus live as long as either side needs them.
    std::shared_ptr<QStringList> bases = std::make_shared<QStringList>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    AirPlayRelayStarter starter()
    {
        return [bases = bases, mutex = mutex](const QUrl &source) {
            relay::CastRelayOptions options;
            // Without this the relay would pick an address by its own rules; loopback keeps it
            // reachable from the test on any machine.
            options.bindAddress = QHostAddress(QHostAddress::LocalHost);
            options.threads = 8;
            auto relay = relay::CastRelay::start(source, options);
            // Taken after the start, so a slow start does not hold up readers of the list. A relay
            // that failed to start is not recorded, so the list counts those that came up.
            std::lock_guard lock(*mutex);
            if (relay)
                bases->append(relay->baseUrl());
            return relay;
        };
    }
    // Returns a copy made under the lock, so the caller can go through it while a starter appends.
    QStringList started() const
    {
        std::lock_guard lock(*mutex);
        return *bases;
    }
};

const CastDevice kAirPlayTv{.name = QStringLiteral("AirPlay"), .host = QString(), .port = 0, .isAirPlay = true};

} // namespace

// Runs a real relay between the fake provider and the fetching service. Matroska and transport
// streams must arrive as playlists, and an MP4 byte for byte.
TEST(AirPlayRelay, EachSourceGoesTheWayTheReceiverCanPlayIt)
{
    // At 25 frames a second, -g 25 allows at most one second between keyframes, so a two second
    // clip has more than one point where a segment can begin.
    const QString mkv = madeClip("film.mkv", {"-c:v", "libx264", "-g", "25", "-c:a", "aac", "-f", "matroska"});
    const QString ts = madeClip("clip.ts", {"-c:v", "libx264", "-g", "25", "-c:a", "aac", "-f", "mpegts"});
    // The faststart flag moves the index ahead of the media data, so a reader finds it without
    // fetching the end of the file.
    const QString mp4 = madeClip("film.mp4", {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart", "-f", "mp4"});
    ASSERT_FALSE(mkv.isEmpty() || ts.isEmpty() || mp4.isEmpty());

    FakeServer provider;
    // Each route owns a copy of its clip and answers range requests, so parts of a file can be
    // asked for.
    for (const auto &[path, file] : {std::pair{"/movie/u/p/1.mkv", mkv}, {"/movie/u/p/2.ts", ts}, {"/movie/u/p/3.mp4", mp4}})
        provider.route("GET", path, [bytes = clipBytes(file)](const FakeRequest &r) { return FakeReply::ranged(r, bytes); });

    struct Case {
        const char *path;
        const char *servedAs; // below the relay's base
        // Null where the reply is media and not a playlist; the whole body is then compared with
        // the MP4 clip.
        const char *firstLine;
    } cases[] = {
        {"/movie/u/p/1.mkv", "/mkv.m3u8", "#EXTM3U"},
        {"/movie/u/p/2.ts", "/hls.m3u8", "#EXTM3U"},
        {"/movie/u/p/3.mp4", "/vod.mp4", nullptr},
    };
    for (const Case &c : cases) {
        // Everything is new for each case, so no state carries over. The container is declared
        // after the clock, relays and service, and is therefore destroyed before them.
        fw::ScopedFakeClock clock;
        LoopbackRelays relays;
        auto service = std::make_shared<FetchingAirPlay>();
        fw::ProviderContainer cells{airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(service)),
                                    airPlayRelayStarterProvider.overrideWithValue(relays.starter())};
        CastNotifier &cast = cells.read(castProvider.notifier());
        tavoro::testing::runTask(cast.connectAndCast(kAirPlayTv, {.streamUrl = provider.url(c.path).toString(), .startPosition = 0ms}), 60s);
        ASSERT_TRUE(cells.read(castProvider).casting) << c.path;
        // Must hold before first() is called below, which needs a list that is not empty.
        ASSERT_EQ(relays.started().size(), 1) << c.path;
        EXPECT_EQ(service->urls, QStringList{relays.started().first() + c.servedAs}) << c.path;
        EXPECT_EQ(service->first.status, 200) << c.path;
        if (c.firstLine)
            EXPECT_TRUE(service->first.body.startsWith(c.firstLine)) << c.path;
        else
            EXPECT_EQ(service->first.body, clipBytes(mp4)) << "other files pass through unchanged";

        tavoro::testing::runTask(cast.stopCasting());
        // The address that answered 200 a moment ago must now refuse the connection, which
        // relayFetch reports as 0.
        EXPECT_EQ(relayFetch(service->urls.first()).status, 0) << c.path << ": the relay stops with the hand-off";
    }
}

// Each clip has a single obstacle, so the expected failure has one cause. The user must get local
// playback back in both cases.
TEST(AirPlayRelay, MatroskaTheReceiverCannotPlayIsRefusedBeforeAnyServiceCall)
{
    // The video is H.264 as in the playable clip, so the sound alone causes the refusal. FFmpeg
    // treats its DTS encoder as experimental and needs -strict -2 to use it.
    const QString dts = madeClip("dts.mkv", {"-c:v", "libx264", "-c:a", "dca", "-strict", "-2", "-ac", "2", "-f", "matroska"});
    // With -an there is no audio track, so the refusal can only come from the video and must be
    // the general format failure.
    const QString vp9 = madeClip("vp9.mkv", {"-c:v", "libvpx-vp9", "-an", "-f", "matroska"});
    ASSERT_FALSE(dts.isEmpty() || vp9.isEmpty());
    FakeServer provider;
    provider.route("GET", "/movie/u/p/4.mkv", [b = clipBytes(dts)](const FakeRequest &r) { return FakeReply::ranged(r, b); });
    provider.route("GET", "/movie/u/p/5.mkv", [b = clipBytes(vp9)](const FakeRequest &r) { return FakeReply::ranged(r, b); });

    struct Case {
        const char *path;
        CastFailure failure;
    } cases[] = {
        {"/movie/u/p/4.mkv", CastFailure::airPlayAudioUnsupported},
        {"/movie/u/p/5.mkv", CastFailure::airPlayFormatUnsupported},
    };
    for (const Case &c : cases) {
        fw::ScopedFakeClock clock;
        LoopbackRelays relays;
        auto service = std::make_shared<FetchingAirPlay>();
        fw::ProviderContainer cells{airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(service)),
                                    airPlayRelayStarterProvider.overrideWithValue(relays.starter())};
        tavoro::testing::runTask(cells.read(castProvider.notifier()).connectAndCast(kAirPlayTv, {.streamUrl = provider.url(c.path).toString()}), 60s);
        const CastState &s = cells.read(castProvider);
        EXPECT_EQ(s.failure, c.failure) << c.path;
        EXPECT_FALSE(s.casting);
        EXPECT_TRUE(s.resumeLocalPlayback);
        EXPECT_TRUE(service->urls.isEmpty()) << "nothing reaches the receiver";
        // A relay did come up before the refusal, which gives the next check an address to try.
        ASSERT_EQ(relays.started().size(), 1);
        // The path hardly matters: a running relay would give some HTTP status even for a path it
        // does not serve, and only a stopped one gives 0.
        EXPECT_EQ(relayFetch(relays.started().first() + "/vod.mp4").status, 0) << c.path << ": no relay is left running";
    }

    // where the platform has no AirPlay the checks still run first: the format is what is reported
    fw::ScopedFakeClock clock;
    LoopbackRelays relays;
    // Leaves the service at the platform's own. Were availability checked first, the error text
    // would be set and the failure would not.
    fw::ProviderContainer cells{airPlayRelayStarterProvider.overrideWithValue(relays.starter())};
    tavoro::testing::runTask(cells.read(castProvider.notifier()).connectAndCast(kAirPlayTv, {.streamUrl = provider.url(cases[0].path).toString()}), 60s);
    EXPECT_EQ(cells.read(castProvider).failure, CastFailure::airPlayAudioUnsupported);
    EXPECT_FALSE(cells.read(castProvider).error);
}

TEST(AirPlayRelay, LiveStreamsSkipTheRelayAndAMissingAddressPassesTheSourceAsItIs)
{
    fw::ScopedFakeClock clock;
    // Counts how often the starter is asked, which tells a skipped relay from one that was asked
    // for and could not be had; both end without a relay.
    int relaysAsked = 0;
    auto service = std::make_shared<FetchingAirPlay>();
    fw::ProviderContainer cells{airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(service)),
                                airPlayRelayStarterProvider.overrideWithValue(AirPlayRelayStarter([&](const QUrl &) {
                                    ++relaysAsked;
                                    return std::unique_ptr<relay::CastRelay>();
                                }))};
    CastNotifier &cast = cells.read(castProvider.notifier());
    // Nothing needs to answer at this address: a failed fetch only leaves a status of 0, and
    // castMedia still names a device. The .ts becomes .m3u8 and the token stays.
    tavoro::testing::runTask(cast.connectAndCast(kAirPlayTv, {.streamUrl = "http://127.0.0.1:9/live/u/p/7.ts?token=1"}));
    EXPECT_EQ(service->urls.value(0), "http://127.0.0.1:9/live/u/p/7.m3u8?token=1");
    EXPECT_EQ(relaysAsked, 0);

    // Follows without stopCasting in between, so a new cast must replace the running one. The
    // count rises from 0 to 1 because a film, unlike a live stream, asks for a relay.
    tavoro::testing::runTask(cast.connectAndCast(kAirPlayTv, {.streamUrl = "http://127.0.0.1:9/movie/u/p/8.mkv"}));
    EXPECT_EQ(relaysAsked, 1);
    EXPECT_EQ(service->urls.value(1), "http://127.0.0.1:9/movie/u/p/8.mkv") << "no local address: the source as it is";
}
