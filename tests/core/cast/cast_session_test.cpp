/*
 * Runs the real cast session over a local socket against a fake receiver, from connecting through
 * launch, load and control to the ways a cast can end. Tests observe three sides: the requests
 * that reached the receiver, the session's own state and log, and the end and error handlers. Time
 * is real here, so the timeouts are shortened and effects that cross the event loop are awaited
 * rather than checked at once. The FFmpeg start is replaced by a function that fails, except where
 * a test supplies its own or uses the real one.
 */
#include "core/cast/cast_notifier.h"
#include "core/cast/cast_session.h"
#include "core/prefs/playback_preferences.h"
#include "core/relay/audio_transcode.h"

#include "fake_cast_receiver.h"
#include "fake_server.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The path holds the word "secret" where a password would be, so tests can search the log for it
// and prove that credentials are masked.
const QString kMovie = QStringLiteral("http://127.0.0.1:9/movie/user/secret/42.mp4");
const QString kLive = QStringLiteral("http://127.0.0.1:9/live/user/secret/7.m3u8");

// The receiver comes first because the device entry reads its port, and because it must outlive
// the session connected to it. The list of endings is destroyed before the session, so the
// session's destructor must not call the handlers that write to it; a test below checks that it
// does not.
struct CastSessionTest : ::testing::Test {
    fakes::FakeCastReceiver receiver;
    CastSession session{CastSessionTimings{.statusBeforeLaunch = 300ms, .afterStoppingOldApp = 50ms, .launch = 1s,
                                           .mediaReady = 300ms, .loadResult = 1s}};
    CastDevice tv{.name = QStringLiteral("Fake TV"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()};
    QStringList ended;

    CastSessionTest()
    {
        // no FFmpeg here: the plain attempts only
        session.startTranscode = [](relay::CastAudioTranscodeOptions) -> std::unique_ptr<relay::CastAudioTranscodeStream> {
            throw relay::CastAudioTranscodeException("FFmpeg was not found");
        };
        session.onEnded = [this] { ended.append(QStringLiteral("ended")); };
        // Normal endings and errors go into one list, so a test can check that exactly one of them
        // arrived, or none.
        session.onError = [this](const QString &m) { ended.append(m); };
    }

    void castMovie()
    {
        runTask(session.connect(tv));
        runTask(session.loadMedia({.streamUrl = kMovie, .title = QStringLiteral("Film"), .startPosition = 90s}));
    }
    bool sent(const QString &type) const { return receiver.requestTypes().contains(type); }
};

// Returns the message of a CastException, or an empty string if nothing was thrown. Other
// exception types pass through and fail the test.
QString castError(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const CastException &e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST_F(CastSessionTest, ConnectsLaunchesLoadsAndStartsPlayback)
{
    castMovie();
    EXPECT_TRUE(session.hasLoadedMedia());
    // the receiver reads the last requests on its own turn of the event loop
    ASSERT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("PLAY")); }));
    // The first CONNECT opens the channel to the device and the second one follows the launch, for
    // the app just started. The whole sequence is compared, so an extra or reordered request fails
    // here.
    EXPECT_EQ(receiver.requestTypes(),
              (QStringList{QStringLiteral("CONNECT"), QStringLiteral("GET_STATUS"), QStringLiteral("LAUNCH"),
                           QStringLiteral("CONNECT"), QStringLiteral("SET_VOLUME"), QStringLiteral("LOAD"),
                           QStringLiteral("SET_VOLUME"), QStringLiteral("EDIT_TRACKS_INFO"), QStringLiteral("PLAY")}));
    // Index 5 is the LOAD in the sequence above. Its start position is sent in seconds, so 90 s
    // becomes 90.0.
    const auto load = receiver.requests()[5].payload;
    EXPECT_EQ(load.value(QStringLiteral("currentTime")).toDouble(), 90.0);
    EXPECT_EQ(load.value(QStringLiteral("media")).toMap().value(QStringLiteral("streamType")), QStringLiteral("BUFFERED"));
    ASSERT_TRUE(waitUntil([&] { return receiver.volume() == 0.75; }));
    ASSERT_TRUE(waitUntil([&] { return session.playbackStatus().has_value(); }));
    const auto status = session.playbackStatus();
    // The receiver may have played on since the load, so 90 s is a lower bound.
    EXPECT_GE(status->position, 90s);
    EXPECT_EQ(status->duration, Millis(5400s));
    for (const QString &line : session.log())
        EXPECT_FALSE(line.contains(QLatin1String("secret"))) << line.toStdString();
}

TEST_F(CastSessionTest, TheTranscodeStartsOnAWorkerWhileTheEventLoopKeepsRunning)
{
    // Atomic because the worker thread writes it while the test thread reads it.
    std::atomic<QThread *> startedOn{nullptr};
    session.startTranscode = [&](relay::CastAudioTranscodeOptions options) -> std::unique_ptr<relay::CastAudioTranscodeStream> {
        startedOn = QThread::currentThread();
        options.log(QStringLiteral("Probing ") + options.source.toString());
        // Blocks long enough for the 20 ms timer to fire about twenty times if the event loop is
        // free. Asking for just 5 ticks leaves slack for a busy machine, while a blocked loop
        // would give almost none.
        std::this_thread::sleep_for(400ms);
        throw relay::CastAudioTranscodeException("FFmpeg was not found");
    };
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    castMovie();
    EXPECT_NE(startedOn.load(), nullptr);
    EXPECT_NE(startedOn.load(), QThread::currentThread());
    EXPECT_GE(ticks, 5) << "the wait for FFmpeg froze the event loop";
    // A failed transcode does not fail a film: the load goes on with the plain attempts.
    EXPECT_TRUE(session.hasLoadedMedia());
    const QString log = session.log().join(QLatin1Char('\n'));
    // The line came from the worker with the full source URL, yet it is logged with the server
    // visible and the credentials removed.
    EXPECT_TRUE(log.contains(QLatin1String("Probing http://127.0.0.1:9/movie/"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Audio transcode unavailable: FFmpeg was not found"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("secret")));
}

TEST_F(CastSessionTest, ASessionDeletedWhileTheTranscodeStartsEndsTheLoadWithoutTouchingIt)
{
    // Two flags fix the order of events across threads: the first says the worker is inside the
    // start function, the second holds it there until the session has been deleted.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    auto doomed = std::make_unique<CastSession>(
        CastSessionTimings{.statusBeforeLaunch = 300ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s});
    doomed->startTranscode = [&](relay::CastAudioTranscodeOptions options) -> std::unique_ptr<relay::CastAudioTranscodeStream> {
        entered = true;
        while (!release)
            std::this_thread::sleep_for(5ms);
        // Logs after the session is gone, so the log function handed to the worker must not depend
        // on the session still existing.
        options.log(QStringLiteral("late line"));
        throw relay::CastAudioTranscodeException("FFmpeg was not found");
    };
    runTask(doomed->connect(tv));
    auto load = doomed->loadMedia({.streamUrl = kMovie});
    ASSERT_TRUE(waitUntil([&] { return entered.load(); }));
    // Deleting before the release guarantees that the load resumes with no session behind it. It
    // has to finish with an error rather than touch freed members.
    doomed.reset();
    release = true;
    const QString error = castError([&] { runTask(std::move(load)); });
    EXPECT_EQ(error, QStringLiteral("The Cast session ended."));
}

TEST_F(CastSessionTest, ASessionDestroyedWhileCastingCallsNoneOfItsOwnersHandlers)
{
    auto owned = std::make_unique<CastSession>(
        CastSessionTimings{.statusBeforeLaunch = 300ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s});
    owned->startTranscode = session.startTranscode;
    QStringList heard;
    owned->onEnded = [&] { heard.append(QStringLiteral("ended")); };
    owned->onError = [&](const QString &m) { heard.append(m); };
    runTask(owned->connect(tv));
    runTask(owned->loadMedia({.streamUrl = kMovie, .title = QStringLiteral("Film")}));
    ASSERT_TRUE(owned->hasLoadedMedia());
    // Destroying a session in mid-cast closes its connection, which must not be reported as a
    // loss: the owner is often being destroyed as well, and its handlers may refer to members
    // already gone.
    owned.reset();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(QStringLiteral(", ")).toStdString();
}

TEST_F(CastSessionTest, PauseSeekStatusAndStopReachTheReceiver)
{
    castMovie();
    runTask(session.pause());
    ASSERT_TRUE(waitUntil([&] { return receiver.playerState() == QLatin1String("PAUSED"); }));
    runTask(session.seek(1800s));
    ASSERT_TRUE(waitUntil([&] { return receiver.currentTime() == 1800.0; }));
    // The receiver having moved is not enough; the session's own status follows later, once the
    // receiver's report has been read.
    ASSERT_TRUE(waitUntil([&] {
        const auto s = session.playbackStatus();
        return s && s->position == 1800s && !s->playing;
    }));
    runTask(session.stop());
    // A plain cast sends no STOP, so both of these come from this one call.
    ASSERT_TRUE(waitUntil([&] { return receiver.requestTypes().count(QStringLiteral("STOP")) == 2; }));
    EXPECT_FALSE(session.hasLoadedMedia());
    // Stopping ends the media but keeps the connection, so another load needs no new connect. Only
    // disconnecting gives the device up.
    EXPECT_TRUE(session.holdsDevice());
    EXPECT_TRUE(ended.isEmpty()) << "stopping is not the end of the programme";
    runTask(session.disconnect());
    EXPECT_FALSE(session.holdsDevice());
}

TEST_F(CastSessionTest, ADeviceThatIsNotListeningGivesTheConnectMessage)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const QString error = castError([&] { runTask(session.connect({.host = QStringLiteral("127.0.0.1"), .port = port})); });
    EXPECT_EQ(error, QStringLiteral("Could not connect to 127.0.0.1:%1. Make sure the device is on and on the same network.")
                         .arg(port));
    // The user sees a sentence with advice, while the underlying cause is kept in the log.
    EXPECT_TRUE(session.log().last().contains(QLatin1String("Connection failed:")));
}

TEST_F(CastSessionTest, ARejectedAttemptMovesDownTheLadderAndTheLastRejectionIsTheError)
{
    // The film's attempts are .mp4 and then .m3u8. This pattern matches the first one alone, so
    // two LOADs are sent and the second is accepted.
    receiver.rejectContaining = QStringLiteral("42.mp4");
    castMovie();
    EXPECT_EQ(receiver.requestTypes().count(QStringLiteral("LOAD")), 2);
    EXPECT_TRUE(session.hasLoadedMedia());

    CastSession other{CastSessionTimings{.statusBeforeLaunch = 300ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s}};
    // An empty function leaves the session without a transcode, which again means plain attempts
    // only.
    other.startTranscode = {};
    // Matches both forms of the film, so the list of attempts runs out and the last rejection
    // becomes the error.
    receiver.rejectContaining = QStringLiteral("/42.");
    runTask(other.connect(tv));
    EXPECT_EQ(castError([&] { runTask(other.loadMedia({.streamUrl = kMovie})); }),
              QStringLiteral("Chromecast rejected the media: LOAD_FAILED. The format or URL may not be supported."));
    EXPECT_FALSE(other.hasLoadedMedia());
}

TEST_F(CastSessionTest, ALiveStreamWithoutTranscodeAsksForFfmpegBeforeAnyLoad)
{
    runTask(session.connect(tv));
    // Unlike a film, a live stream has no plain attempt to fall back on here, so the failed
    // transcode ends the load before the receiver is sent any media.
    EXPECT_EQ(castError([&] { runTask(session.loadMedia({.streamUrl = kLive})); }),
              QStringLiteral("Cast audio needs FFmpeg on this PC. Install FFmpeg or place ffmpeg.exe next to the app, then "
                             "cast again."));
    EXPECT_FALSE(sent(QStringLiteral("LOAD")));
}

TEST_F(CastSessionTest, ALiveChannelIsCastThroughTheFfmpegTranscode)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("live.ts");
    QProcess ffmpeg;
    // Makes a real 8-second transport stream with H.264 video and AC-3 audio. The test therefore
    // needs an ffmpeg on the path that can encode with libx264.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=25:duration=8", "-f", "lavfi",
                                            "-i", "sine=duration=8:sample_rate=48000", "-c:v", "libx264", "-g", "25", "-c:a", "ac3", "-f", "mpegts", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0);
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    fakes::FakeServer provider;
    provider.route("GET", "/live/bob/pw123/5.ts", [bytes = file.readAll()](const fakes::FakeRequest &r) {
        return fakes::FakeReply::ranged(r, bytes, "video/mp2t");
    });
    // A separate session, because the fixture's own has its transcode start replaced by one that
    // fails; this one keeps the default.
    CastSession live{CastSessionTimings{.statusBeforeLaunch = 300ms, .afterStoppingOldApp = 50ms, .launch = 1s, .mediaReady = 300ms,
                                        .loadResult = 1s}};
    // the television is on this machine: everything it is given listens on loopback
    runTask(live.connect(tv));
    runTask(live.loadMedia({.streamUrl = provider.url("/live/bob/pw123/5.ts").toString(), .title = QStringLiteral("News")}), 60s);
    ASSERT_TRUE(live.hasLoadedMedia()) << live.log().join('\n').toStdString();
    // Overwritten by each LOAD, so the last one sent is what gets examined.
    QVariantMap media;
    for (const fakes::FakeCastRequest &r : receiver.requests())
        if (r.type() == QLatin1String("LOAD"))
            media = r.payload.value(QStringLiteral("media")).toMap();
    const QUrl served(media.value(QStringLiteral("contentId")).toString());
    // The provider serves a transport stream, but the receiver is handed an HLS playlist from a
    // local server, so the media goes through this machine.
    EXPECT_EQ(media.value(QStringLiteral("contentType")), QStringLiteral("application/x-mpegURL"));
    EXPECT_EQ(served.host(), QStringLiteral("127.0.0.1"));
    // Fetches the playlist as the television would, to prove that the address given to the
    // receiver really answers.
    httplib::Client client(served.host().toStdString(), served.port());
    const auto playlist = client.Get(served.path().toStdString());
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->status, 200);
    EXPECT_TRUE(QByteArray::fromStdString(playlist->body).startsWith("#EXTM3U"));
    EXPECT_FALSE(live.log().join('\n').contains(QLatin1String("pw123")));
    runTask(live.stop());
    EXPECT_FALSE(client.Get(served.path().toStdString())) << "stopping the cast ends the transcode's server";
}

TEST_F(CastSessionTest, ARunningReceiverAppIsStoppedBeforeTheLaunch)
{
    receiver.appAlreadyRunning = true;
    castMovie();
    const QStringList types = receiver.requestTypes();
    const auto launch = types.indexOf(QStringLiteral("LAUNCH"));
    ASSERT_GT(launch, 0);
    // Skips the opening CONNECT and takes what lies before the launch: with LAUNCH at index 5,
    // mid(1, 4) gives the four requests listed. The running app has to be joined with its own
    // CONNECT before it can be told to stop.
    EXPECT_EQ(types.mid(1, launch - 1), (QStringList{QStringLiteral("GET_STATUS"), QStringLiteral("CONNECT"),
                                                      QStringLiteral("STOP"), QStringLiteral("STOP")}));
}

TEST_F(CastSessionTest, AReceiverThatNeverLaunchesFailsTheLoad)
{
    // The device connects normally but never reports the app as started, so the load has to end by
    // the launch timeout of 1 s instead of waiting forever.
    receiver.ignoreLaunch = true;
    runTask(session.connect(tv));
    EXPECT_EQ(castError([&] { runTask(session.loadMedia({.streamUrl = kMovie})); }),
              QStringLiteral("Could not start the Cast receiver on the device."));
}

TEST_F(CastSessionTest, TheEndOfTheProgrammeAndAPlaybackErrorReachTheCallbacks)
{
    castMovie();
    receiver.endProgramme(QStringLiteral("FINISHED"));
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended, QStringList{QStringLiteral("ended")});

    ended.clear();
    // Loads again without connecting, which works because the end of a programme leaves the
    // connection open.
    runTask(session.loadMedia({.streamUrl = kMovie}));
    receiver.endProgramme(QStringLiteral("ERROR"));
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    // The reason sent by the receiver selects the handler: FINISHED reaches onEnded, while ERROR
    // reaches onError with a sentence.
    EXPECT_TRUE(ended.first().startsWith(QLatin1String("Cast playback error:")));
}

TEST_F(CastSessionTest, ReceiverPingsAreAnsweredAndAnOversizedFrameDropsTheConnection)
{
    castMovie();
    receiver.sendPing();
    ASSERT_TRUE(waitUntil([&] { return receiver.pongs() == 1; }));

    // After a frame above the size limit the stream can no longer be cut into messages, so the
    // connection is given up. Comparing the whole list and counting the log line prove that the
    // loss is reported once.
    receiver.sendOversizedFrame();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended, QStringList{QStringLiteral("Cast connection was lost.")});
    EXPECT_TRUE(session.log().filter(QStringLiteral("frame above")).size() == 1);
}

TEST_F(CastSessionTest, TheControllerCastsThroughARealSession)
{
    // Joins the two halves tested separately elsewhere: the real controller builds real sessions
    // through its factory, so the wiring of the session's callbacks into the state is covered too.
    fw::ProviderContainer cells{
        castSessionFactoryProvider.overrideWithValue(CastSessionFactory([] {
            auto s = std::make_unique<CastSession>(
                CastSessionTimings{.statusBeforeLaunch = 300ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s});
            s->startTranscode = {};
            return s;
        })),
        skipDurationProvider.overrideWithValue(std::chrono::seconds(10)),
    };
    auto &cast = cells.read(castProvider.notifier());
    runTask(cast.connectAndCast(tv, {.streamUrl = kMovie, .title = QStringLiteral("Film")}));
    EXPECT_TRUE(cells.read(castProvider).casting) << cells.read(castProvider).error.value_or(QString()).toStdString();
    receiver.endProgramme();
    // The ending travels from the receiver over the socket to the session and on to the
    // controller, so the state changes some time after the call.
    ASSERT_TRUE(waitUntil([&] { return !cells.read(castProvider).casting; }));
    EXPECT_EQ(cells.read(castProvider).connectedDevice, tv);
    runTask(cast.disconnect());
    EXPECT_FALSE(cast.isActive());
}

TEST_F(CastSessionTest, AReceiverSilentForSixHeartbeatsIsALostConnectionAndFreesTheDevice)
{
    // With a heartbeat of 100 ms, six silent beats take about 600 ms, so the loss fits well within
    // the 3 s allowed below.
    CastSession quick{CastSessionTimings{.heartbeat = 100ms, .statusBeforeLaunch = 300ms, .afterStoppingOldApp = 50ms, .launch = 1s,
                                         .mediaReady = 300ms, .loadResult = 1s}};
    quick.startTranscode = session.startTranscode;
    quick.onEnded = [this] { ended.append(QStringLiteral("ended")); };
    quick.onError = [this](const QString &m) { ended.append(m); };
    runTask(quick.connect(tv));
    runTask(quick.loadMedia({.streamUrl = kMovie, .title = QStringLiteral("Film")}));

    // a receiver that answers its pings is casting however long it runs
    EXPECT_FALSE(waitUntil([&] { return !ended.isEmpty(); }, 1500ms));
    EXPECT_TRUE(quick.holdsDevice());
    EXPECT_TRUE(quick.hasLoadedMedia());

    // Before this, 1500 ms passed, or about fifteen heartbeats, well over the limit of six. The
    // answers must therefore reset the count; a plain limit on running time would have failed
    // there.
    receiver.silent = true;
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 3s));
    EXPECT_EQ(ended, QStringList{QStringLiteral("Cast connection was lost.")});
    // A lost connection clears both the media and the device, unlike stop(), which keeps the
    // device.
    EXPECT_FALSE(quick.holdsDevice());
    EXPECT_FALSE(quick.hasLoadedMedia());
    EXPECT_EQ(quick.log().filter(QStringLiteral("heartbeats")).size(), 1);
}

TEST_F(CastSessionTest, AReceiverClosingTheConnectionFreesTheDevice)
{
    castMovie();
    ASSERT_TRUE(session.holdsDevice());
    // The receiver closes its side without a message, so the closed socket is the only sign the
    // session gets, and it must free the device without waiting for missed heartbeats to add up.
    receiver.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_FALSE(session.holdsDevice());
}
