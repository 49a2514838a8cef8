#include "core/libmpv/libmpv_loader.h"
#include "features/player/engine/mpv_core.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "framework/loopback_guard.h"
#include "test_media.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>
#include <mpv/client.h>

#include <optional>
#include <utility>
#include <vector>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::TestMedia;
using tavoro::testing::waitUntil;

namespace {

class MpvEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tavoro::testing::useSilentAudio(); }

    void SetUp() override
    {
        if (!TestMedia::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    std::unique_ptr<MpvPlaybackEngine> makeEngine(AudioPreset preset = AudioPreset::original, bool live = false,
                                                  std::optional<qint64> bufferBytes = std::nullopt)
    {
        auto engine = std::make_unique<MpvPlaybackEngine>(preset, bufferBytes, live, 32.0);
        EXPECT_FALSE(engine->isDisposed()) << "libmpv did not start";
        return engine;
    }

    static double number(const std::optional<QString> &text) { return text ? text->toDouble() : -1; }
};

} // namespace

TEST_F(MpvEngineTest, MkvListsTitledAudioAndForcedSubtitle)
{
    auto path = TestMedia::instance().tracksMkv();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    QSignalSpy tracksSpy(engine.get(), &PlaybackEngine::tracksChanged);
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->tracks().subtitles.size() == 4; }));

    const PlaybackTracks tracks = engine->tracks();
    ASSERT_EQ(tracks.audio.size(), 4u);
    EXPECT_TRUE(tracks.audio[0].isAuto());
    EXPECT_TRUE(tracks.audio[1].isNone());
    EXPECT_EQ(tracks.audio[2].label, QStringLiteral("Commentary"));
    EXPECT_EQ(tracks.audio[2].language, QStringLiteral("eng"));
    EXPECT_EQ(tracks.audio[3].label, QStringLiteral("Main"));
    EXPECT_TRUE(tracks.subtitles[2].forced);
    EXPECT_EQ(tracks.subtitles[2].language, QStringLiteral("eng"));
    // the container says not forced, whatever the title says
    EXPECT_EQ(tracks.subtitles[3].label, QStringLiteral("Forced"));
    EXPECT_FALSE(tracks.subtitles[3].forced);
    EXPECT_GE(tracksSpy.count(), 1);

    // auto resolves to what libmpv reports; an explicit request wins at once
    ASSERT_TRUE(waitUntil([&] { return engine->selection().playingAudio.has_value(); }));
    EXPECT_EQ(engine->selection().playingAudio->id, QStringLiteral("1"));
    engine->setAudioTrack(tracks.audio[3]);
    EXPECT_EQ(engine->selection().playingAudio->label, QStringLiteral("Main"));
    ASSERT_TRUE(waitUntil([&] { return engine->propertyText("aid") == QStringLiteral("2"); }));
    engine->setSubtitleTrack(std::nullopt);
    EXPECT_FALSE(engine->selection().playingSubtitle);
    EXPECT_TRUE(engine->selection().subtitle->isNone());
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, TenBitPqClipIsHdrAndEightBitIsNot)
{
    auto hdr = TestMedia::instance().hdrClip();
    auto sdr = TestMedia::instance().sdrClip();
    ASSERT_TRUE(hdr && sdr);
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    QSignalSpy hdrSpy(engine.get(), &PlaybackEngine::hdrInfoChanged);
    runTask(engine->open(*hdr));
    ASSERT_TRUE(waitUntil([&] { return engine->hdrInfo().sourceHdr; }));
    EXPECT_FALSE(engine->hdrInfo().displayHdr);
    EXPECT_EQ(hdrSpy.count(), 1);

    // reopening resets the information; the 8-bit clip never raises it
    runTask(engine->open(*sdr));
    EXPECT_FALSE(engine->hdrInfo().sourceHdr);
    ASSERT_TRUE(waitUntil([&] { return engine->videoParams().width == 320; }));
    EXPECT_FALSE(engine->hdrInfo().sourceHdr);
    EXPECT_EQ(hdrSpy.count(), 2);
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, NetworkTimeoutRelaxesAfterFirstFrameOfEachOpen)
{
    auto path = TestMedia::instance().sdrClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    EXPECT_DOUBLE_EQ(number(engine->propertyText("network-timeout")), 15);
    // a local clip may show its picture before libmpv acknowledges the load: the value is read
    // as the open starts, before any event of the file is handled
    auto opening = engine->open(*path);
    EXPECT_DOUBLE_EQ(number(engine->propertyText("network-timeout")), 15);
    runTask(std::move(opening));
    ASSERT_TRUE(waitUntil([&] { return number(engine->propertyText("network-timeout")) == 60; }));
    EXPECT_EQ(engine->videoParams().width, 320);

    opening = engine->open(*path);
    EXPECT_DOUBLE_EQ(number(engine->propertyText("network-timeout")), 15);
    runTask(std::move(opening));
    ASSERT_TRUE(waitUntil([&] { return number(engine->propertyText("network-timeout")) == 60; }));
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, LiveEngineKeepsShortTimeoutReconnectsAndNeverRebuffers)
{
    auto path = TestMedia::instance().sdrClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine(AudioPreset::original, true);
    engine->useNullVideoOutput();
    QSignalSpy rebuffering(engine.get(), &PlaybackEngine::rebufferingChanged);
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->videoParams().width == 320; }));
    waitUntil([] { return false; }, 200ms);
    EXPECT_DOUBLE_EQ(number(engine->propertyText("network-timeout")), 15);
    EXPECT_TRUE(engine->propertyText("stream-lavf-o")->contains(QStringLiteral("reconnect_streamed=1")));
    EXPECT_FALSE(engine->ridingOutRebuffer());
    EXPECT_EQ(rebuffering.count(), 0);
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, BufferSizeSetsForwardAndClampedBackBuffer)
{
    struct Case {
        std::optional<qint64> buffer;
        qint64 forward;
        qint64 back;
    };
    const Case cases[] = {
        {std::nullopt, 33554432, 8388608},
        {268435456, 268435456, 33554432},
        {16777216, 16777216, 8388608},
        {100663296, 100663296, 25165824},
    };
    for (const auto &c : cases) {
        auto engine = makeEngine(AudioPreset::original, false, c.buffer);
        EXPECT_EQ(engine->propertyText("demuxer-max-bytes")->toLongLong(), c.forward);
        EXPECT_EQ(engine->propertyText("demuxer-max-back-bytes")->toLongLong(), c.back);
        runTask(engine->dispose());
    }
}

TEST_F(MpvEngineTest, MoreBassFilterIsExactAndLibmpvPlaysThroughIt)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine(AudioPreset::moreBass);
    EXPECT_EQ(engine->audioFilter(), QStringLiteral("format=format=floatp,lavfi=[equalizer=f=70:t=q:w=0.8:g=6]"));
    // set during the set-up, before anything was opened
    ASSERT_TRUE(engine->propertyText("af"));
    EXPECT_TRUE(engine->propertyText("af")->contains(QStringLiteral("equalizer=f=70")));
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    runTask(engine->open(*path));
    // the audio chain only comes up when the filter graph was built
    ASSERT_TRUE(waitUntil([&] { return engine->position() > 300ms; }));
    EXPECT_TRUE(engine->propertyText("audio-params/format").has_value());
    EXPECT_EQ(engine->propertyText("current-ao"), QStringLiteral("null"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    runTask(engine->setAudioPreset(AudioPreset::original));
    EXPECT_EQ(engine->audioFilter(), QString());
    EXPECT_EQ(engine->propertyText("af"), QString());
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, SamePresetWritesNothing)
{
    auto engine = makeEngine(AudioPreset::lessBass);
    // a filter changed behind the engine's back stays when the preset is set again
    ASSERT_GE(mpv_set_property_string(engine->core()->handle(), "af", "volume=0.5"), 0);
    const auto changed = engine->propertyText("af");
    runTask(engine->setAudioPreset(AudioPreset::lessBass));
    EXPECT_EQ(engine->propertyText("af"), changed);
    runTask(engine->setAudioPreset(AudioPreset::softTreble));
    EXPECT_NE(engine->propertyText("af"), changed);
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, EndOfFileCompletesOnceAndDropsTrackLists)
{
    auto path = TestMedia::instance().tracksMkv(2);
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    QSignalSpy completed(engine.get(), &PlaybackEngine::completed);
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->tracks().audio.size() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 1; }, 8s));
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(engine->playing());
    EXPECT_FALSE(engine->buffering());
    EXPECT_EQ(engine->tracks().audio.size(), 2u);
    EXPECT_EQ(engine->tracks().subtitles.size(), 2u);
    EXPECT_TRUE(engine->selection().audio->isAuto());

    // play after the end starts over, and the next end completes again
    runTask(engine->play());
    EXPECT_TRUE(engine->playing());
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 2; }, 8s));
    runTask(engine->dispose());
}

// libmpv is the source of truth: the operations complete once it has reported the new state
TEST_F(MpvEngineTest, PauseAndPlayCompleteOnceLibmpvReportsThemAndSeekMoves)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 100ms && !engine->buffering(); }));
    EXPECT_GT(engine->duration(), 2s);
    QSignalSpy playing(engine.get(), &PlaybackEngine::playingChanged);
    runTask(engine->pause());
    EXPECT_FALSE(engine->playing());
    EXPECT_EQ(engine->propertyText("pause"), QStringLiteral("yes"));
    ASSERT_EQ(playing.count(), 1);
    EXPECT_FALSE(playing.takeFirst().at(0).toBool());
    runTask(engine->seek(2s));
    ASSERT_TRUE(waitUntil([&] { return engine->position() >= 1900ms; }));
    EXPECT_FALSE(engine->buffering());
    runTask(engine->playOrPause());
    EXPECT_TRUE(engine->playing());
    EXPECT_EQ(engine->propertyText("pause"), QStringLiteral("no"));
    EXPECT_EQ(playing.count(), 1);
    runTask(engine->setVolume(40));
    ASSERT_TRUE(waitUntil([&] { return engine->volume() == 40; }));
    runTask(engine->dispose());
}

// libmpv only queues a seek; the seek completes once it landed, and paused no later report
// would correct a position read then (closing the player saves what it reads).
TEST_F(MpvEngineTest, ASeekWhilePausedCompletesWithThePositionWhereItLanded)
{
    auto path = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 100ms && !engine->buffering(); }));
    runTask(engine->pause());
    for (const auto target : {13s, 3s, 10s}) {
        runTask(engine->seek(target));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(engine->position()).count();
        EXPECT_NEAR(double(ms), double(std::chrono::milliseconds(target).count()), 250.0);
    }
    EXPECT_FALSE(engine->playing());
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, StartPositionIsHonoured)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path, PlaybackDuration(2s)));
    ASSERT_TRUE(waitUntil([&] { return engine->position() >= 2s; }));
    runTask(engine->dispose());
}

// A position kept from a longer copy of the title: the file plays from its beginning instead of
// opening on its last frame and ending there.
TEST_F(MpvEngineTest, AStartPastTheEndPlaysTheFileFromItsBeginning)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    QSignalSpy completed(engine.get(), &PlaybackEngine::completed);
    runTask(engine->open(*path, PlaybackDuration(3600s)));
    // a busy machine: libmpv reaches the end of the file before the load is seen here
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 100ms && engine->position() < engine->duration() / 2; }))
        << "at " << engine->position().count() << " of " << engine->duration().count();
    EXPECT_EQ(completed.count(), 0);
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, LocalFilesAloneMayReadFilesAndAnyExtension)
{
    auto path = TestMedia::instance().sdrClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    const QString initial = engine->propertyText("demuxer-lavf-o").value_or(QString());
    EXPECT_FALSE(initial.contains(QStringLiteral("file"))) << initial.toStdString();
    EXPECT_FALSE(initial.contains(QStringLiteral("allowed_extensions")));

    runTask(engine->open(*path));
    const QString local = engine->propertyText("demuxer-lavf-o").value_or(QString());
    EXPECT_TRUE(local.contains(QStringLiteral("allowed_extensions=ALL"))) << local.toStdString();
    EXPECT_TRUE(local.contains(QStringLiteral("file"))) << local.toStdString();

    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    runTask(engine->open(QStringLiteral("http://127.0.0.1:9/live/stream.m3u8")));
    const QString remote = engine->propertyText("demuxer-lavf-o").value_or(QString());
    EXPECT_FALSE(remote.contains(QStringLiteral("allowed_extensions"))) << remote.toStdString();
    EXPECT_FALSE(remote.contains(QStringLiteral("file"))) << remote.toStdString();
    EXPECT_TRUE(remote.contains(QStringLiteral("https"))) << remote.toStdString();
    // the refused connection arrives as an event, not as a failed open
    EXPECT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 8s));
    runTask(engine->dispose());
}

// the player watches an engine's errors only once its open returned, and libmpv may report a
// failed load before that: the engine keeps the open's first error for such a late watcher
TEST_F(MpvEngineTest, AnOpensFirstErrorIsKeptUntilTheNextOpen)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    runTask(engine->open(QStringLiteral("http://127.0.0.1:9/movie/anna/pw/5.ts")));
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 8s));
    EXPECT_EQ(engine->errorSinceOpen(), errors.first());

    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->position() > 300ms; }));
    EXPECT_EQ(engine->errorSinceOpen(), std::nullopt) << errors.join(QLatin1Char('|')).toStdString();
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, DisposedEngineStaysValidAndQuiet)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->position() > 100ms; }));
    runTask(engine->dispose());
    EXPECT_TRUE(engine->isDisposed());
    EXPECT_TRUE(engine->core()->destroyed());
    runTask(engine->dispose());

    QSignalSpy anyPosition(engine.get(), &PlaybackEngine::positionChanged);
    QSignalSpy anySelection(engine.get(), &PlaybackEngine::selectionChanged);
    EXPECT_THROW(runTask(engine->open(*path)), PlaybackEngineError);
    EXPECT_THROW(runTask(engine->play()), PlaybackEngineError);
    EXPECT_THROW(runTask(engine->seek(1s)), PlaybackEngineError);
    engine->setAudioTrack(PlaybackTrack::autoTrack());
    engine->setSubtitleTrack(std::nullopt);
    runTask(engine->setAudioPreset(AudioPreset::moreBass));
    EXPECT_FALSE(engine->propertyText("pause"));
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(anyPosition.count(), 0);
    EXPECT_EQ(anySelection.count(), 0);
}

// An open whose end the test can see after its engine has gone.
static QCoro::Task<> openNotingTheEnd(MpvPlaybackEngine *engine, QString file, bool &failed, bool &done)
{
    try {
        co_await engine->open(file);
    } catch (const PlaybackEngineError &) {
        failed = true;
    }
    done = true;
}

TEST_F(MpvEngineTest, DisposeFailsAnOpenStillWaitingForLibmpv)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    bool failed = false, done = false;
    auto opening = openNotingTheEnd(engine.get(), *path, failed, done);
    runTask(engine->dispose());
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(failed);
}

// The window can go while a file is still loading: the open then fails from the event loop,
// after the engine has gone, and must not write to it (the sanitizer build sees such a write).
TEST_F(MpvEngineTest, DeletingTheEngineFailsAnOpenStillWaitingWithoutTouchingIt)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    bool failed = false, done = false;
    auto opening = openNotingTheEnd(engine.get(), *path, failed, done);
    engine.reset();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(failed);
}

TEST_F(MpvEngineTest, StreamWithoutAVideoTrackIsAudioOnly)
{
    auto radio = TestMedia::instance().radioClip();
    auto film = TestMedia::instance().playClip();
    ASSERT_TRUE(radio && film);
    auto engine = makeEngine(AudioPreset::original, true);
    engine->useNullVideoOutput();
    EXPECT_FALSE(engine->audioOnly()) << "nothing is known before a stream loads";
    runTask(engine->open(*radio));
    EXPECT_TRUE(waitUntil([&] { return engine->audioOnly(); }, 10s));
    runTask(engine->open(*film));
    ASSERT_TRUE(waitUntil([&] { return engine->videoParams().width.value_or(0) > 0; }, 10s));
    EXPECT_FALSE(engine->audioOnly());
}

TEST_F(MpvEngineTest, SubtitleLinesComeFromLibmpvAndClearOnTrackChange)
{
    auto path = TestMedia::instance().tracksMkv();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->tracks().subtitles.size() == 4; }));
    engine->setSubtitleTrack(engine->tracks().subtitles[2]);
    ASSERT_TRUE(waitUntil([&] { return engine->subtitleText() == QStringLiteral("Sign: Exit"); }, 5s))
        << engine->subtitleText().toStdString() << " sid=" << engine->propertyText("sid").value_or("-").toStdString()
        << " subtext=" << engine->propertyText("sub-text").value_or("-").toStdString()
        << " pos=" << engine->position().count();
    EXPECT_TRUE(engine->selection().playingSubtitle->forced);
    engine->setSubtitleTrack(engine->tracks().subtitles[3]);
    EXPECT_TRUE(engine->subtitleText().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return engine->subtitleText() == QStringLiteral("Bonjour"); }, 5s));
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, PauseChangedBehindTheEngineIsPublishedWhenLibmpvReportsIt)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->playing(); }));
    ASSERT_GE(mpv_set_property_string(engine->core()->handle(), "pause", "yes"), 0);
    // nothing is published before libmpv's report arrives on the event loop
    EXPECT_TRUE(engine->playing());
    EXPECT_TRUE(waitUntil([&] { return !engine->playing(); }));
    runTask(engine->dispose());
}

TEST_F(MpvEngineTest, ErrorTextsReachListenersWithTheStreamAccountScrubbed)
{
    auto engine = makeEngine();
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    // nothing listens on port 9: libmpv reports the refused stream, address included
    runTask(engine->open(QStringLiteral("http://alice:s3cret@127.0.0.1:9/live/alice/s3cret/1.ts?token=t0ken")));
    ASSERT_TRUE(waitUntil([&] { return errors.join(QLatin1Char('|')).contains(QStringLiteral("127.0.0.1:9/")); }, 8s))
        << errors.join(QLatin1Char('|')).toStdString();
    for (const QString &error : errors) {
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("alice"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("t0ken"))) << error.toStdString();
    }
    runTask(engine->dispose());
}

// The first picture is libmpv's playback restart with video on; with video off only a source
// without a picture counts its sound, and a picture turned on later counts once it is shown.
// With video off (no view yet) a file without sound has nothing to play: that is no failure
// until video is on, when it plays; a file with nothing in it to play fails then.
TEST_F(MpvEngineTest, AFileOpenedWithVideoOffPlaysOnceVideoIsOnUnlessNothingInItCanPlay)
{
    struct Case {
        const char *name;
        std::optional<QString> file;
        bool plays;
    };
    const Case cases[] = {
        {"video without sound", TestMedia::instance().sdrClip(), true},
        {"a subtitle alone", TestMedia::instance().subtitlesOnlyMkv(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.file);
        auto engine = makeEngine();
        QSignalSpy errors(engine.get(), &PlaybackEngine::errorOccurred);
        QSignalSpy shown(engine.get(), &PlaybackEngine::firstFrameShown);
        bool started = false;
        QObject::connect(engine.get(), &PlaybackEngine::bufferingChanged, [&](bool b) { started = started || b; });
        runTask(engine->open(*c.file));
        ASSERT_TRUE(waitUntil([&] { return started && engine->propertyText("idle-active") == QLatin1String("yes"); }));
        const auto said = [&] {
            QStringList out;
            for (const QList<QVariant> &e : errors)
                out << e.value(0).toString();
            return out.join(u" | ").toStdString();
        };
        EXPECT_EQ(errors.count(), 0) << said();
        EXPECT_FALSE(engine->errorSinceOpen());

        engine->useNullVideoOutput();
        if (c.plays) {
            ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }));
            // libmpv may report the picture's parameters just after the restart that showed it
            EXPECT_TRUE(waitUntil([&] { return engine->videoParams().width.has_value(); }));
            EXPECT_EQ(engine->videoParams().width, 320);
            EXPECT_TRUE(waitUntil([&] { return engine->position() > 200ms; }));
            EXPECT_EQ(shown.count(), 1);
            EXPECT_EQ(errors.count(), 0) << said();
            EXPECT_FALSE(engine->errorSinceOpen());
        } else {
            // the opened file's own error, whenever libmpv gets to logging it
            ASSERT_TRUE(waitUntil([&] { return engine->errorSinceOpen().has_value(); }));
            EXPECT_GT(errors.count(), 0);
            EXPECT_FALSE(engine->hasShownFirstFrame());
            EXPECT_EQ(shown.count(), 0);
        }
        runTask(engine->dispose());
    }
}

TEST_F(MpvEngineTest, FirstFrameShownOncePerOpenAndOnlyForAPicture)
{
    auto radio = TestMedia::instance().radioClip();
    auto film = TestMedia::instance().playClip();
    auto longFilm = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(radio && film && longFilm);

    auto engine = makeEngine();
    QSignalSpy shown(engine.get(), &PlaybackEngine::firstFrameShown);
    runTask(engine->open(*longFilm));
    // the sound has started (libmpv's restart came); video goes on well before the clip ends
    ASSERT_TRUE(waitUntil([&] { return engine->position() > 0ms; }, 10s));
    EXPECT_FALSE(engine->hasShownFirstFrame()) << "sound alone is no picture for a film";
    EXPECT_EQ(shown.count(), 0);
    QSignalSpy completed(engine.get(), &PlaybackEngine::completed);
    engine->useNullVideoOutput();
    ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s))
        << "at " << engine->position().count() << " us of " << engine->duration().count() << " us, picture "
        << engine->videoParams().width.value_or(0) << " wide, " << completed.count() << " ends";
    EXPECT_GT(engine->videoParams().width.value_or(0), 0);
    EXPECT_EQ(shown.count(), 1);

    // each open starts over; a seek shows no "first" frame again
    runTask(engine->open(*film));
    EXPECT_FALSE(engine->hasShownFirstFrame());
    ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s));
    EXPECT_EQ(shown.count(), 2);
    runTask(engine->seek(1s));
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(shown.count(), 2);

    runTask(engine->open(*radio));
    ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s));
    EXPECT_EQ(shown.count(), 3);
    runTask(engine->dispose());
    EXPECT_EQ(shown.count(), 3);
}

namespace {

// Engines on a machine where no sound output opens; the other tests' silent output afterwards.
class MpvEngineWithoutSoundTest : public MpvEngineTest {
protected:
    void SetUp() override
    {
        MpvEngineTest::SetUp();
        tavoro::testing::useFailingAudioOutput();
    }
    void TearDown() override { tavoro::testing::useSilentAudio(); }
};

} // namespace

// No sound output is the machine's, not the source's: a film, a radio channel and a live
// channel play on without sound, report no error, and say once that sound is missing.
TEST_F(MpvEngineWithoutSoundTest, SourcesPlayOnWithoutSoundAndReportNoError)
{
    struct Case {
        const char *name;
        std::optional<QString> file;
        bool live;
        bool video;
    };
    const Case cases[] = {
        {"a film", TestMedia::instance().playClip(), false, true},
        {"a film opened before its view could draw", TestMedia::instance().playClip(), false, false},
        {"a live channel", TestMedia::instance().playClip(), true, true},
        {"a radio channel", TestMedia::instance().radioClip(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.file);
        auto engine = makeEngine(AudioPreset::original, c.live);
        if (c.video)
            engine->useNullVideoOutput();
        QStringList errors;
        QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
        QSignalSpy missing(engine.get(), &PlaybackEngine::soundOutputMissingChanged);
        runTask(engine->open(*c.file));
        ASSERT_TRUE(waitUntil([&] { return engine->position() > 1s; }, 10s))
            << "at " << engine->position().count() << " us; " << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(engine->playing());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(engine->errorSinceOpen());
        EXPECT_TRUE(engine->soundOutputMissing());
        ASSERT_EQ(missing.count(), 1);
        EXPECT_TRUE(missing.first().first().toBool());
        if (c.video)
            EXPECT_EQ(engine->videoParams().width, 320);
        runTask(engine->dispose());
    }
}

// An output that appears while the source plays is taken up without opening the source again.
TEST_F(MpvEngineWithoutSoundTest, SoundComesBackWhenAnOutputAppears)
{
    auto path = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(path);
    // the file output cannot open until its folder exists: a sound output that appears later
    QTemporaryDir scratch;
    const QString folder = QDir(scratch.path()).filePath(QStringLiteral("sink"));
    const QByteArray file = QDir(folder).filePath(QStringLiteral("sound.wav")).toUtf8();
    MpvPlaybackEngine::setOptionOverrides({{"ao", "pcm"}, {"ao-pcm-file", file}});
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    engine->setSoundOutputProbe([folder] { return QDir(folder).exists() ? QStringLiteral("sink") : QString(); });
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    QSignalSpy opened(engine.get(), &PlaybackEngine::firstFrameShown);
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->soundOutputMissing() && engine->position() > 500ms; }, 10s));
    EXPECT_EQ(engine->propertyText("current-ao"), QStringLiteral("null"));
    waitUntil([] { return false; }, MpvPlaybackEngine::kSoundOutputCheck + 500ms);
    EXPECT_TRUE(engine->soundOutputMissing()) << "nothing changed: the output is not tried again";

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(waitUntil([&] { return !engine->soundOutputMissing(); }, MpvPlaybackEngine::kSoundOutputCheck * 3));
    EXPECT_EQ(engine->propertyText("current-ao"), QStringLiteral("pcm"));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(QString::fromUtf8(file)).size() > 0; }, 5s)) << "sound reaches the output";
    const auto before = engine->position();
    EXPECT_TRUE(waitUntil([&] { return engine->position() > before + 300ms; }, 5s)) << "the film plays on";
    EXPECT_EQ(opened.count(), 1) << "the source was not opened again";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    runTask(engine->dispose());
}

// With nothing offered to play sound on, the player goes straight to the null output instead of
// having each sound library fail aloud, and still says sound is missing; once something is
// offered, every output is tried again.
TEST_F(MpvEngineWithoutSoundTest, NothingOfferedGoesStraightToTheNullOutputUntilSomethingIs)
{
    auto path = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(path);
    MpvPlaybackEngine::setOptionOverrides({});
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    bool offered = false;
    engine->setSoundOutputProbe([&offered] { return offered ? QStringLiteral("pcmC0D0p") : QString(); });
    QSignalSpy missing(engine.get(), &PlaybackEngine::soundOutputMissingChanged);
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->soundOutputMissing() && engine->position() > 500ms; }, 10s));
    EXPECT_EQ(engine->propertyText("ao"), QStringLiteral("null"));
    EXPECT_EQ(engine->propertyText("current-ao"), QStringLiteral("null"));
    EXPECT_EQ(missing.count(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    offered = true;
    ASSERT_TRUE(waitUntil([&] { return engine->propertyText("ao") == QString::fromLatin1(libmpv::kSoundOutputs); },
                          MpvPlaybackEngine::kSoundOutputCheck * 3))
        << "every output is tried again";
    // this machine may still have none: then the null output is taken again, and said once
    ASSERT_TRUE(waitUntil([&] { return !engine->propertyText("current-ao").value_or(QString()).isEmpty(); }, 5s));
    EXPECT_EQ(engine->soundOutputMissing(), engine->propertyText("current-ao") == QStringLiteral("null"));
    const auto before = engine->position();
    EXPECT_TRUE(waitUntil([&] { return engine->position() > before + 300ms; }, 5s)) << "the film plays on";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    runTask(engine->dispose());
}

// An output offered while a file without sound plays is still taken up by the next file's sound.
TEST_F(MpvEngineWithoutSoundTest, AnOutputOfferedBeforeSoundWasMissedIsTriedToo)
{
    auto silent = TestMedia::instance().sdrClip();
    auto film = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(silent && film);
    MpvPlaybackEngine::setOptionOverrides({});
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    bool offered = false;
    engine->setSoundOutputProbe([&offered] { return offered ? QStringLiteral("pcmC0D0p") : QString(); });
    runTask(engine->open(*silent));
    ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s));
    EXPECT_EQ(engine->propertyText("ao"), QStringLiteral("null"));
    EXPECT_FALSE(engine->soundOutputMissing()) << "nothing to play sound of";

    offered = true;
    runTask(engine->open(*film));
    ASSERT_TRUE(waitUntil([&] { return engine->propertyText("ao") == QString::fromLatin1(libmpv::kSoundOutputs); },
                          MpvPlaybackEngine::kSoundOutputCheck * 3))
        << "the output offered meanwhile is never tried";
    runTask(engine->dispose());
}

namespace {

// The sound outputs the engine finds by itself (no test's choice) on a machine that offers one
// that does not open, where no session bus runs while a display is named (a desktop session
// started without D-Bus). A stand-in dbus-launch on the search path notes any start of it.
class MpvEngineOnTheMachinesOwnSoundOutputs : public MpvEngineTest {
protected:
    void SetUp() override
    {
        MpvEngineTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(tools.isValid());
        QFile script(dbusLaunch());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"$0.started\"\nexit 1\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *name : {"PATH", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
            saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + qgetenv("PATH"));
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("DISPLAY", ":77");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        MpvPlaybackEngine::setOptionOverrides({});
    }
    void TearDown() override
    {
        tavoro::testing::useSilentAudio();
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    QString dbusLaunch() const { return QDir(tools.path()).filePath(QStringLiteral("dbus-launch")); }

    QTemporaryDir tools;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved;
};

} // namespace

// The film plays on without sound, and trying the outputs started no other program: SDL's sound
// output, which would start dbus-launch from a fork of the player's thread, is not among them.
TEST_F(MpvEngineOnTheMachinesOwnSoundOutputs, TryingTheOutputsStartsNoOtherProgram)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    auto engine = makeEngine();
    engine->useNullVideoOutput();
    engine->setSoundOutputProbe([] { return QStringLiteral("pcmC0D0p"); });
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 500ms; }, 10s));
    EXPECT_EQ(engine->propertyText("ao"), QString::fromLatin1(libmpv::kSoundOutputs));
    EXPECT_FALSE(engine->errorSinceOpen()) << engine->errorSinceOpen().value_or(QString()).toStdString();
    EXPECT_FALSE(QFile::exists(dbusLaunch() + QStringLiteral(".started"))) << "a sound output started dbus-launch";
    runTask(engine->dispose());
}

// Kept to this machine, the player refuses another host's stream before libmpv is asked.
TEST_F(MpvEngineTest, KeptToThisMachineAnotherHostsStreamIsRefused)
{
    qputenv(fw::kLoopbackOnlyVariable, "1");
    auto engine = makeEngine();
    bool refused = false;
    try {
        runTask(engine->open(QStringLiteral("http://198.51.100.7/movie/anna/pw/1.mkv")), 5s);
    } catch (const PlaybackEngineError &) {
        refused = true;
    }
    qunsetenv(fw::kLoopbackOnlyVariable);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(engine->playing());
    runTask(engine->dispose());
}
