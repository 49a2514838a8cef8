/*
 * Checks the scripted engine that stands in for a real one: it logs each call as text, reports the
 * state a test sets and fails or holds an open when told to. The second test takes one engine
 * through a refused, a plain and a held open and then disposes of it, so its steps build on each
 * other and the last count covers them all.
 */
#include "fake_playback_engine.h"
#include "test_support.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;

TEST(FakePlaybackEngine, LogsCallsAndReplaysScriptedState)
{
    FakePlaybackEngine engine;
    QSignalSpy positions(&engine, &PlaybackEngine::positionChanged);
    runTask(engine.open(QStringLiteral("http://panel/movie/1.mkv"), PlaybackDuration(12s)));
    runTask(engine.seek(5s));
    engine.setAudioTrack(PlaybackTrack::autoTrack());
    std::unique_ptr<QQuickItem> surface(engine.buildSurface(VideoAspectMode::zoom, 1.2));
    // Durations are logged in milliseconds whatever unit the caller used: 12s becomes
    // "start=12000ms" and 5s becomes "5000ms".
    EXPECT_EQ(engine.calls(), (QStringList{QStringLiteral("open http://panel/movie/1.mkv start=12000ms"),
                                           QStringLiteral("seek 5000ms"), QStringLiteral("setAudioTrack auto"),
                                           QStringLiteral("buildSurface zoom 1.2")}));
    EXPECT_EQ(positions.count(), 2);
    EXPECT_TRUE(engine.playing());

    engine.setTracks({{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), {QStringLiteral("2"), {}, {}, false}},
                      {}});
    // Id 2 belongs to the third entry set above, after auto and none, and must come back as the
    // playing audio track.
    engine.setReportedTrackIds(QStringLiteral("2"), std::nullopt);
    ASSERT_TRUE(engine.selection().playingAudio);
    EXPECT_EQ(engine.selection().playingAudio->id, QStringLiteral("2"));
}

TEST(FakePlaybackEngine, ScriptedFailuresAndDisposal)
{
    FakePlaybackEngine engine;
    engine.failNextOpen(QStringLiteral("refused"));
    EXPECT_THROW(runTask(engine.open(QStringLiteral("a"))), PlaybackEngineError);
    // The scripted failure is used up by one open, so this one succeeds.
    runTask(engine.open(QStringLiteral("b")));

    engine.holdOpens(true);
    bool done = false;
    // parameters, not captures: a lambda's captures die before its coroutine finishes
    auto held = [](FakePlaybackEngine &e, bool &finished) -> QCoro::Task<> {
        co_await e.open(QStringLiteral("c"));
        finished = true;
    }(engine, done);
    EXPECT_FALSE(done);
    engine.holdOpens(false);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return done; }));

    QSignalSpy errors(&engine, &PlaybackEngine::errorOccurred);
    runTask(engine.dispose());
    engine.emitError(QStringLiteral("late"));
    engine.setPosition(PlaybackDuration(1s));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_THROW(runTask(engine.play()), PlaybackEngineError);
    // The opens of a, b and c: the refused one is logged as well.
    EXPECT_EQ(engine.callCount(QStringLiteral("open")), 3);
}
