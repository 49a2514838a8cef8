// Whole paths through the player with real libmpv (no picture, no sound) against the fake
// panel serving media made by ffmpeg.
#include "core/api/xtream_providers.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/refresh_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "fake_xtream_panel.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/player_catalog.h"
#include "features/player/playback_issue_monitor.h"
#include "features/player/player_notifier.h"
#include "features/player/provider_error_page.h"
#include "features/player/track_preferences.h"
#include "local_storage_fixture.h"
#include "log_capture.h"
#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeXtreamPanel;
using tavoro::testing::LogCapture;
using tavoro::testing::runTask;
using tavoro::testing::TestMedia;
using tavoro::testing::waitUntil;

namespace {

Movie e2eMovie(qint64 id, QString name, QString ext)
{
    Movie m;
    m.streamId = id;
    m.name = std::move(name);
    m.containerExtension = std::move(ext);
    m.tmdbId = 438631;
    return m;
}

class PlayerEndToEnd : public tavoro::testing::LocalStorageFixture {
protected:
    static void SetUpTestSuite() { tavoro::testing::useSilentAudio(); }

    void SetUp() override
    {
        if (!TestMedia::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg is not installed";
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
        media = FakeXtreamPanel::makeSampleTransportStream(mediaDir.path(), 8);
        ASSERT_FALSE(media.isEmpty());
        panel.setMediaFile(media);
    }
    void TearDown() override
    {
        if (container) {
            runTask(player().disposePlayer());
            container.reset();
        }
        panel.stop();
        LocalStorageFixture::TearDown();
    }

    // connected: the panel account is the playlist; else no provider is set up at all
    void start(QList<Movie> movies = {}, bool connected = true)
    {
        catalog = std::make_shared<FixedPlayerCatalog>(std::nullopt, std::move(movies));
        container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            playerCatalogProvider.overrideWithValue(std::static_pointer_cast<PlayerCatalog>(catalog)),
            // pictures are decoded as with a video surface, only not drawn: the live start-up
            // watchdog sees a picture, as it does in the app
            playbackEngineFactoryProvider.overrideWithValue(
                [](AudioPreset preset, SubtitleSize size, const PlaybackEngineOptions &options) {
                    auto engine = createPlaybackEngine(preset, size, options);
                    if (auto *mpv = dynamic_cast<MpvPlaybackEngine *>(engine.get()))
                        mpv->useNullVideoOutput();
                    return engine;
                }),
        });
        if (connected)
            container->read(credentialProvider.notifier())
                .set(Credential::fromXtreamInput(panel.baseUrl(), panel.username(), panel.password()));
    }
    PlayerNotifier &player() { return container->read(playerProvider.notifier()); }
    const std::optional<PlayerState> &state() { return container->read(playerProvider); }
    QString moviePath(qint64 id, const QString &ext) const
    {
        return QStringLiteral("/movie/%1/%2/%3.%4").arg(panel.username(), panel.password()).arg(id).arg(ext);
    }
    void serveFile(const QString &path, const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        panel.route("GET", path, [bytes](const auto &r) { return FakeReply::ranged(r, bytes, "video/x-matroska"); });
    }

    QTemporaryDir mediaDir;
    QString media;
    FakeXtreamPanel panel;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    std::shared_ptr<FixedPlayerCatalog> catalog;
    std::unique_ptr<fw::ProviderContainer> container;
};

} // namespace

TEST_F(PlayerEndToEnd, LiveChannelPlays)
{
    start();
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    ASSERT_TRUE(state());
    PlaybackEngine *engine = player().engine();
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 300ms; }, 15s));
    EXPECT_EQ(state()->type, "live");
    EXPECT_FALSE(panel.requestsTo(QStringLiteral("/live/%1/%2/7.ts").arg(panel.username(), panel.password())).empty());
}

TEST_F(PlayerEndToEnd, FilmResumesWhereItsProgressWasSaved)
{
    start();
    runTask(player().openStream("movie", "31", "Film", "ts", std::nullopt, 0));
    WatchHistoryStore history(*storage);
    auto saved = [&] { return history.getWatchHistory().value(0).value("lastPositionMs").toLongLong(); };
    ASSERT_TRUE(waitUntil([&] { return saved() > 0; }, 15s)) << "progress is written within 5 s of playing";
    const qint64 resume = saved();
    runTask(player().disposePlayer());

    runTask(player().openStream("movie", "31", "Film", "ts", std::nullopt, resume));
    PlaybackEngine *engine = player().engine();
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > PlaybackDuration::zero(); }, 15s));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(engine->position()).count(), resume - 500);
}

TEST_F(PlayerEndToEnd, ProviderErrorPageIsDetectedAndTheNextSourcePlays)
{
    LogCapture logs;
    LogCapture::clear();
    start({e2eMovie(101, "Dune (2021)", "ts"), e2eMovie(102, "Dune (2021) 1080p", "ts")});
    panel.route("GET", moviePath(101, "ts"),
                FakeReply::bytes("<html><head><style>p{}</style></head><body><p>Max connections reached</p></body></html>",
                                 "text/html; charset=utf-8"));
    runTask(player().openStream("movie", "101", "Dune", "ts", std::nullopt, 0));
    ASSERT_TRUE(waitUntil([&] { return state() && state()->streamId == 102 && player().engine() && player().engine()->playing(); }, 30s))
        << LogCapture::lines().join('\n').toStdString();
    // the page was probed, then its cache-busted address, before the next source opened
    const auto probes = panel.requestsTo(moviePath(101, "ts"));
    EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const auto &r) { return r.header("range") == "bytes=0-4095"; }));
    EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const auto &r) { return r.query.hasQueryItem("_sbt"); }));
    EXPECT_FALSE(container->read(playerFailureProvider));
    const QString all = LogCapture::lines().join('\n');
    EXPECT_TRUE(all.contains("Max connections reached")) << "the excerpt is logged";
    EXPECT_FALSE(all.contains(panel.password())) << "no line carries the password";
}

TEST_F(PlayerEndToEnd, AudioAndSubtitlesFollowTheTrackPreferences)
{
    const auto file = TestMedia::instance().tracksMkv();
    ASSERT_TRUE(file);
    start();
    serveFile(QStringLiteral("/series/%1/%2/55.mkv").arg(panel.username(), panel.password()), *file);
    runTask(player().openStream("series", "55", "Episode", "mkv", std::nullopt, 0, {.seriesId = 9}));
    PlaybackEngine *engine = player().engine();
    TrackChoiceInputs inputs{{QStringLiteral("en"), QStringLiteral("main"), std::nullopt, false}, false, {"fr", "en"}, true};
    ASSERT_TRUE(waitUntil([&] { return applyPreferredTracks(*engine, inputs); }, 15s));
    ASSERT_TRUE(waitUntil([&] { return engine->selection().playingAudio && engine->selection().playingAudio->label == "Main"; }, 10s));
    // no remembered subtitle: the forced English one goes with the English audio
    ASSERT_TRUE(engine->selection().playingSubtitle);
    EXPECT_TRUE(engine->selection().playingSubtitle->forced);
    EXPECT_EQ(canonicalPlaybackLanguageCode(engine->selection().playingSubtitle->language), QStringLiteral("en"));
}

TEST_F(PlayerEndToEnd, LiveStreamThatStallsForEightSecondsPlaysAgain)
{
    QTemporaryDir longDir;
    const QString longMedia = FakeXtreamPanel::makeSampleTransportStream(longDir.path(), 30);
    ASSERT_FALSE(longMedia.isEmpty());
    QFile f(longMedia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    auto requests = std::make_shared<std::atomic<int>>(0);
    const qint64 slice = bytes.size() / 300; // ten slices a second: the stream arrives in real time
    panel.route("GET", QStringLiteral("/live/%1/%2/88.ts").arg(panel.username(), panel.password()),
                [bytes, slice, requests](const auto &r) {
                    // the recovery's reachability probe asks with HEAD: only reads of the stream count
                    const int request = r.method == "GET" ? ++*requests : 0;
                    FakeReply reply = FakeReply::stream(
                        [bytes, slice, request](qint64 i) -> std::optional<QByteArray> {
                            if (request == 1 && i == 40)
                                std::this_thread::sleep_for(8s); // the provider stops sending mid-stream
                            if (i * slice >= bytes.size())
                                return std::nullopt;
                            return bytes.mid(i * slice, slice);
                        },
                        "video/mp2t");
                    reply.chunkDelay = 100ms;
                    return reply;
                });
    start();
    runTask(player().openStream("live", "88", "News", "ts", std::nullopt, 0));
    ASSERT_TRUE(waitUntil([&] { return player().engine() && player().engine()->position() > 1s; }, 15s));
    // past the stall: playing and moving, by riding it out or through the recovery ladder
    auto positionNow = [&] { return player().engine() ? player().engine()->position() : PlaybackDuration::zero(); };
    ASSERT_TRUE(waitUntil([&] { return requests->load() > 1 || positionNow() > 6s; }, 40s));
    const PlaybackDuration before = positionNow();
    ASSERT_TRUE(waitUntil([&] { return player().engine() && player().engine()->playing() && positionNow() > before + 1s; }, 20s));
    EXPECT_FALSE(container->read(playerFailureProvider));
}

TEST_F(PlayerEndToEnd, FilmThatStallsResumesFromWhereItStopped)
{
    // a film whose length is in its header, so a stream that stops early is seen as cut
    QTemporaryDir longDir;
    const QString film = longDir.filePath("film.mkv");
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=40:size=160x90:rate=10", "-f",
                  "lavfi", "-i", "sine=duration=40", "-c:v", "mpeg4", "-c:a", "mp2", film});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    QFile f(film);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    auto requests = std::make_shared<std::atomic<int>>(0);
    panel.route("GET", moviePath(44, "mkv"), [bytes, requests](const auto &request) {
        if (request.method != "GET") // the recovery's reachability probe
            return FakeReply::ranged(request, bytes, "video/x-matroska");
        if (++*requests == 1)
            return FakeReply::stalled(bytes, bytes.size() / 4); // a quarter arrives, then silence
        return FakeReply::ranged(request, bytes, "video/x-matroska");
    });
    start();
    runTask(player().openStream("movie", "44", "Film", "mkv", std::nullopt, 0));
    ASSERT_TRUE(waitUntil([&] { return requests->load() >= 2; }, 60s)) << "the stalled film is reopened";
    // the engine is read each time: recovery may replace it again
    ASSERT_TRUE(waitUntil([&] { return player().engine() && player().engine()->playing() && player().engine()->position() > 5s; }, 20s))
        << "it goes on from where it stopped, not from the start";
}

namespace {

// The machine has no sound output that opens, as one without a sound card.
class PlayerWithoutSoundOutput : public PlayerEndToEnd {
protected:
    void SetUp() override
    {
        tavoro::testing::useFailingAudioOutput();
        PlayerEndToEnd::SetUp();
    }
    void TearDown() override
    {
        PlayerEndToEnd::TearDown();
        tavoro::testing::useSilentAudio();
    }
    // The download folder with a copy of file named as a download of the film id.
    QString download(const QString &file, qint64 id, const QString &ext)
    {
        const QString root = QDir(dir.path()).filePath(QStringLiteral("downloads"));
        QDir().mkpath(root);
        setOfflineDownloadDirectory(*storage, root);
        if (container)
            container->invalidate(offlineDownloadDirectoryProvider);
        const QString path = QDir(root).filePath(QStringLiteral("vod_%1.%2").arg(id).arg(ext));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(file, path));
        return path;
    }
};

} // namespace

// Without sound the channel plays on: no error, no reopen, the machine's missing output noted.
TEST_F(PlayerWithoutSoundOutput, ALiveChannelPlaysOnWithoutSoundAndIsNeverReopened)
{
    LogCapture logs;
    LogCapture::clear();
    start();
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    // a reopen disposes the engine
    QPointer<PlaybackEngine> engine = player().engine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitUntil([&] { return !engine || (engine->playing() && engine->position() > 500ms); }, 15s));
    // the clip is 8 s long: by its middle a reopen for the sound would have come. Watched on the
    // clip's clock: the test's waits stretch with the machine's load and would outlast the clip
    ASSERT_TRUE(waitUntil([&] { return !engine || engine->position() > 4s; }, 15s));
    const QStringList problems = LogCapture::lines().filter(QStringLiteral("problem="));
    ASSERT_EQ(player().engine(), engine.data()) << "the channel was opened again\n" << problems.join('\n').toStdString();
    EXPECT_TRUE(engine->soundOutputMissing());
    EXPECT_FALSE(engine->errorSinceOpen()) << engine->errorSinceOpen().value_or(QString()).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_FALSE(container->read(playerFailureProvider));
}

// A downloaded film plays from its file with no provider set up, whatever the demo downloads:
// MPEG-2 and MP2 in a transport stream named .mp4, or an MP4 film with several tracks.
TEST_F(PlayerWithoutSoundOutput, ADownloadedFilmPlaysFromItsFileWithNoProvider)
{
    QTemporaryDir filmDir;
    const QString film = FakeXtreamPanel::makeSampleFilm(filmDir.path(), 6);
    ASSERT_FALSE(film.isEmpty());
    const struct {
        const char *name;
        QString file;
        int audioTracks;
        int subtitleTracks;
    } cases[] = {{"transport stream named .mp4", media, 1, 0}, {"MP4 with two audio and two subtitle tracks", film, 2, 2}};
    start({}, false);
    ASSERT_FALSE(container->read(xtreamServiceProvider));
    PlaybackIssueMonitor card(*container);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = download(c.file, 31, QStringLiteral("mp4"));
        ASSERT_TRUE(runTask(player().openLocalFile(path, "mp4", std::nullopt, 0, std::nullopt, 31, "Film", "movie")));
        PlaybackEngine *engine = player().engine();
        ASSERT_TRUE(engine);
        EXPECT_TRUE(state()->url.startsWith("file://"));
        ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 1s; }, 15s))
            << engine->errorSinceOpen().value_or(QString()).toStdString();
        EXPECT_GT(engine->videoParams().width.value_or(0), 0);
        // besides the automatic and the none rows
        EXPECT_EQ(int(engine->tracks().audio.size()) - 2, c.audioTracks);
        EXPECT_EQ(int(engine->tracks().subtitles.size()) - 2, c.subtitleTracks);
        EXPECT_FALSE(engine->errorSinceOpen()) << engine->errorSinceOpen().value_or(QString()).toStdString();
        EXPECT_FALSE(card.shown()) << card.bodyKey().toStdString();
        runTask(player().disposePlayer());
    }
    EXPECT_TRUE(panel.requestsTo(moviePath(31, "mp4")).empty());
}

// A downloaded file that cannot play says so about the file, never about a provider.
TEST_F(PlayerWithoutSoundOutput, ADownloadedFileThatCannotPlayDoesNotBlameTheProvider)
{
    LogCapture logs;
    LogCapture::clear();
    QTemporaryDir junkDir;
    const QString junk = junkDir.filePath("junk.mp4");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64 * 1024, 'x'));
    f.close();
    start({}, false);
    PlaybackIssueMonitor card(*container);
    const QString path = download(junk, 32, QStringLiteral("mp4"));
    runTask(player().openLocalFile(path, "mp4", std::nullopt, 0, std::nullopt, 32, "Film", "movie"));
    ASSERT_TRUE(waitUntil([&] { return card.shown() && !card.slow(); }, 15s));
    EXPECT_EQ(card.bodyKey(), QStringLiteral("offlinePlaybackFailed"));
    EXPECT_FALSE(card.connectionHint());
    EXPECT_TRUE(card.wrapKey().isEmpty()) << card.wrapKey().toStdString();
    // the file is not opened again, nor anything else in its place
    waitUntil([] { return false; }, 1s);
    ASSERT_TRUE(state());
    EXPECT_TRUE(state()->url.startsWith("file://")) << state()->url.toStdString();
    const QStringList reopens = LogCapture::lines().filter(QStringLiteral("reopen"));
    EXPECT_TRUE(reopens.isEmpty()) << reopens.join('\n').toStdString();
}

// At the end of a film the controls still work: back ten seconds, a seek, and Play starting over.
TEST_F(PlayerEndToEnd, AtTheEndOfAFilmSkipSeekAndPlayStillMoveIt)
{
    start();
    runTask(player().openStream("movie", "31", "Film", "ts", std::nullopt, 0));
    PlaybackEngine *engine = player().engine();
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->duration() > 5s; }, 15s));
    const PlaybackDuration length = engine->duration();
    player().seekTo(length - 1s);
    ASSERT_TRUE(waitUntil([&] { return !engine->playing() && engine->position() >= length - 500ms; }, 15s))
        << "ms " << std::chrono::duration_cast<std::chrono::milliseconds>(engine->position()).count();

    player().skipBackward();
    ASSERT_TRUE(waitUntil([&] { return engine->position() < length - 4s; }, 10s))
        << "ms " << std::chrono::duration_cast<std::chrono::milliseconds>(engine->position()).count();
    ASSERT_TRUE(waitUntil([&] { return !engine->playing() && engine->position() >= length - 500ms; }, 20s));

    player().seekTo(2s);
    ASSERT_TRUE(waitUntil([&] { return engine->position() < 4s; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !engine->playing() && engine->position() >= length - 500ms; }, 20s));

    player().togglePlayPause();
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() < 3s; }, 10s))
        << "ms " << std::chrono::duration_cast<std::chrono::milliseconds>(engine->position()).count();
}
