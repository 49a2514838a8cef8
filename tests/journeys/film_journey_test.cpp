// A film: its detail opens, it plays, it is paused and sought, the player is left (the detail
// closed before playing, so Back lands where the detail was opened from); the detail offers to
// resume, and resuming lands within a second of where the user left; the audio and subtitle
// menu lists the film's tracks.
#include "journey.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>

namespace tavoro::journeys {
namespace {

class FilmJourney : public Journey {
protected:
    // The shown player's view model, or null.
    const QObject *playerModel() const
    {
        QQuickItem *player = shown(QStringLiteral("playerScreen"));
        return player ? player->property("vm").value<QObject *>() : nullptr;
    }
    // The player's elapsed time in seconds, -1 when none is shown.
    int elapsedSeconds()
    {
        static const QRegularExpression clock(QStringLiteral("^(?:(\\d+):)?(\\d+):(\\d\\d)$"));
        const auto m = clock.match(textOf(shown(QStringLiteral("playerElapsed"))).trimmed());
        if (!m.hasMatch())
            return -1;
        return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    }
    // Clicks Play/Pause until it offers the other: a click as the controls fade lands on the picture.
    bool setPlaying(bool playing)
    {
        const QString offered = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
        return waitFor([&] {
            QQuickItem *button = playerControl(QStringLiteral("playerPlayPause"), 3s);
            if (!button)
                return false;
            if (shown(offered) == button)
                return true;
            click(button);
            QTest::qWait(800);
            return shown(offered) == shown(QStringLiteral("playerPlayPause"));
        }, 30s);
    }
    // The film's detail from the top bar's search.
    void openFilmDetail()
    {
        ASSERT_NO_FATAL_FAILURE(openSearchResult(QStringLiteral("Last Harbor"), QStringLiteral("home-search-movies")));
        ASSERT_NE(waitShown(QStringLiteral("action_play"), 30s), nullptr) << screen();
    }
};

TEST_F(FilmJourney, PlaySeekWhilePausedLeaveAndResumeWhereTheUserLeftWithTheFilmsTracks)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));
    ASSERT_NO_FATAL_FAILURE(openFilmDetail());
    step(QStringLiteral("detail"));

    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("action_play"))));
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/")); })) << screen();
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("playerSpinner")) && playerControl(QStringLiteral("playerElapsed"), 1s); }, 40s))
        << "the film plays" << screen();
    EXPECT_EQ(shown(QStringLiteral("playerError")), nullptr) << screen();
    step(QStringLiteral("playing"));

    // paused, then sought: ten seconds on, back, and a click on the bar
    currentStep = QStringLiteral("seek while paused");
    press(Qt::Key_Space);
    ASSERT_NE(playerControl(QStringLiteral("playerSeekBar")), nullptr) << screen();
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    QQuickItem *bar = playerControl(QStringLiteral("playerScrubArea"));
    ASSERT_NE(bar, nullptr) << screen();
    ASSERT_NO_FATAL_FAILURE(click(bar, QPointF(0.55, 0.5)));
    // where the click's seek lands: the player's position at the clicked place, the same over two
    // readings, and the bar showing it (on a loaded machine the bar can stand still a while on the
    // keys' time before the seek is through)
    qint64 leftMs = -1;
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        const QObject *vm = playerModel();
        if (!vm)
            return false;
        const qint64 clicked = vm->property("durationMs").toLongLong() * 55 / 100;
        const qint64 first = vm->property("positionMs").toLongLong();
        QTest::qWait(300);
        leftMs = vm->property("positionMs").toLongLong();
        return first == leftMs && std::abs(leftMs - clicked) <= 1500 && std::abs(elapsedSeconds() - leftMs / 1000) <= 1;
    }, 15s)) << screen();
    const int left = int(leftMs / 1000);
    step(QStringLiteral("paused-sought"));
    ASSERT_TRUE(leavePlayer()) << screen();
    EXPECT_EQ(shown(QStringLiteral("vodMovieDetail")), nullptr) << "the detail closed before playing: Back lands where it was opened from"
                                                               << screen();
    step(QStringLiteral("left"));

    // the detail again: it offers to resume, and resuming lands where the user left
    ASSERT_NO_FATAL_FAILURE(openFilmDetail());
    ASSERT_NE(waitShown(QStringLiteral("action_play-from-start")), nullptr) << "the film can be resumed" << screen();
    step(QStringLiteral("detail-resume"));
    ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("action_play"))));
    ASSERT_TRUE(waitFor([&] { return path().startsWith(QStringLiteral("/player/")); })) << screen();
    // Where playback lands is the player's first position: the bar's time can be read only once
    // the controls show, and on a loaded machine the film may play on for seconds before that.
    qint64 landedMs = -1;
    int shownAt = -1;
    ASSERT_TRUE(waitFor([&] {
        if (const QObject *vm = playerModel(); vm && landedMs < 0)
            if (const qint64 ms = vm->property("positionMs").toLongLong(); ms > 0)
                landedMs = ms;
        wakeControls();
        shownAt = elapsedSeconds();
        return landedMs > 0 && shownAt > 0 && !shown(QStringLiteral("playerSpinner"));
    }, 40s)) << screen();
    EXPECT_LE(std::abs(landedMs - leftMs), 1000) << "left at " << leftMs << " ms, resumed at " << landedMs << " ms" << screen();
    EXPECT_GE(shownAt, left - 1) << "the bar counts on from where the user left: " << shownAt << " s" << screen();
    step(QStringLiteral("resumed"));
    // paused, so that a loaded machine cannot play the short demo film to its end, which drops
    // its tracks, before the menu is read
    ASSERT_TRUE(setPlaying(false)) << screen();

    // the audio and subtitle menu: the film's one audio track, subtitles off
    // the menu is a pop-over: its name is on no item drawn, so what it shows stands for it
    ASSERT_TRUE(openFromControl(QStringLiteral("playerTracksButton"), QStringLiteral("playerTracksHeading_equalizer"))) << screen();
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("playerTrack_audio")) != nullptr; }, 10s)) << screen();
    EXPECT_NE(shown(QStringLiteral("playerTracksHeading_audio")), nullptr) << screen();
    EXPECT_NE(shown(QStringLiteral("playerTracksHeading_subtitles")), nullptr) << screen();
    EXPECT_NE(shownWithPrefix(QStringLiteral("playerTrack_subtitleOff")), nullptr) << screen();
    step(QStringLiteral("tracks"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitGone(QStringLiteral("playerTracksHeading_audio"))) << screen();
    QTest::qWait(500);
    ASSERT_TRUE(path().startsWith(QStringLiteral("/player/"))) << "Escape closes the menu only" << screen();
    ASSERT_TRUE(setPlaying(true)) << screen();

    // at the end of the film the controls still move it: back ten seconds, Play from there, and Play
    // once it ended again starts it over
    currentStep = QStringLiteral("at the end");
    QQuickItem *scrub = playerControl(QStringLiteral("playerScrubArea"));
    ASSERT_NE(scrub, nullptr) << screen();
    ASSERT_NO_FATAL_FAILURE(click(scrub, QPointF(0.995, 0.5)));
    int end = -1;
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        const int first = elapsedSeconds();
        QTest::qWait(1200);
        end = elapsedSeconds();
        return end > 10 && first == end;
    }, 30s)) << "the film ends" << screen();
    step(QStringLiteral("ended"));
    press(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        const int now = elapsedSeconds();
        return now >= 0 && now <= end - 5;
    }, 15s)) << "ten seconds back from " << end << " s" << screen();
    // the end paused the film: Play goes on from there to the end
    press(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        const int first = elapsedSeconds();
        QTest::qWait(1200);
        return first == elapsedSeconds() && first >= end - 1;
    }, 30s)) << "it plays to the end again" << screen();
    ASSERT_TRUE(setPlaying(true)) << "Play at the end" << screen();
    ASSERT_TRUE(waitFor([&] {
        wakeControls();
        const int now = elapsedSeconds();
        return now >= 0 && now < end - 5;
    }, 15s)) << "Play at the end starts the film again" << screen();
    step(QStringLiteral("played-again"));
    ASSERT_TRUE(leavePlayer()) << screen();
}

} // namespace
} // namespace tavoro::journeys
