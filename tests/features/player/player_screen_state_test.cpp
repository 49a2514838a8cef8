// The player screen's own rules: the key table, the chrome's auto-hide and its lock, the
// step-by-step back, the layout sizes, the bottom bar that redraws only for a visible change,
// the loading covers over the picture, the mini window's size and channel zapping.
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/selected_live_category.h"
#include "features/player/live_zap.h"
#include "features/player/player_feedback.h"
#include "features/player/player_chrome.h"
#include "features/player/player_key_table.h"
#include "features/player/player_loading_overlays.h"
#include "features/player/player_view_model.h"
#include "features/player/player_window_control.h"
#include "features/player/vod_bar_model.h"
#include "player_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The tests here use the fixture for its fake clock and container. Some build the chrome, bar or
// overlays directly and push values into a fake engine; others open a route through the view model
// first.
class PlayerScreenStateTest : public PlayerFixture {
protected:
    // The extension defaults to the one for live channels, so film routes have to pass their own.
    PlayerRouteArguments route(const char *type, const char *id, const char *ext = "ts")
    {
        PlayerRouteArguments a;
        a.type = QString::fromLatin1(type);
        a.id = QString::fromLatin1(id);
        a.extension = QString::fromLatin1(ext);
        return a;
    }
};

// Takes the category as well, because the zapping test depends on which channels share one.
StreamItem channel(qint64 id, const char *name, const char *category)
{
    StreamItem c;
    c.streamId = id;
    c.name = QString::fromUtf8(name);
    c.categoryId = QString::fromLatin1(category);
    return c;
}

} // namespace

// The lookup is a plain function of context and key, so a whole screen need not be built. The same
// key can mean different things: Right skips in a film but brings up the controls on a live
// channel, and Menu opens a tray where there is one and otherwise changes the aspect.
TEST(PlayerKeyTable, EachKeyDoesWhatTheScreenStateSays)
{
    using A = PlayerKeyAction;
    // The four flags are positional. As the rows use them, the first is set for live, the second
    // for a series with a queue, the third for an open channel tray and the fourth for an open
    // episode tray.
    const PlayerKeyContext movie{"movie", false, false, false, false};
    const PlayerKeyContext live{"live", true, false, false, false};
    const PlayerKeyContext liveTray{"live", true, false, true, false};
    const PlayerKeyContext series{"series", false, true, false, false};
    const PlayerKeyContext seriesNoQueue{"series", false, false, false, false};
    const PlayerKeyContext seriesTray{"series", false, true, false, true};
    const struct {
        PlayerKeyContext context;
        int key;
        A action;
    } cases[] = {
        {movie, Qt::Key_Space, A::togglePlayPause},
        {live, Qt::Key_Space, A::togglePlayPause},
        {movie, Qt::Key_MediaTogglePlayPause, A::togglePlayPause},
        {movie, Qt::Key_Right, A::skipForward},
        {movie, Qt::Key_Left, A::skipBackward},
        {movie, Qt::Key_AudioForward, A::skipForward},
        {movie, Qt::Key_AudioRewind, A::skipBackward},
        {live, Qt::Key_Right, A::showControls},
        {live, Qt::Key_AudioForward, A::showControls},
        {live, Qt::Key_Left, A::showControls},
        {movie, Qt::Key_F, A::toggleFullScreen},
        {movie, Qt::Key_F11, A::toggleFullScreen},
        {movie, Qt::Key_M, A::toggleMute},
        {movie, Qt::Key_Escape, A::back},
        {movie, Qt::Key_Back, A::back},
        {live, Qt::Key_ChannelUp, A::zapNext},
        {live, Qt::Key_ChannelDown, A::zapPrevious},
        {live, Qt::Key_PageUp, A::zapNext},
        {live, Qt::Key_PageDown, A::zapPrevious},
        {movie, Qt::Key_ChannelUp, A::ignored},
        {movie, Qt::Key_Down, A::ignored},
        {movie, Qt::Key_Up, A::ignored},
        {live, Qt::Key_Down, A::openChannelTray},
        {liveTray, Qt::Key_Up, A::closeChannelTray},
        {live, Qt::Key_Up, A::ignored},
        {series, Qt::Key_Down, A::openEpisodeTray},
        {seriesNoQueue, Qt::Key_Down, A::ignored},
        {seriesTray, Qt::Key_Up, A::closeEpisodeTray},
        {live, Qt::Key_Menu, A::toggleChannelTray},
        {series, Qt::Key_Menu, A::toggleEpisodeTray},
        {seriesNoQueue, Qt::Key_Menu, A::cycleAspectForward},
        {movie, Qt::Key_Menu, A::cycleAspectForward},
        {movie, Qt::Key_Zoom, A::cycleAspectForward},
        {movie, Qt::Key_ZoomIn, A::cycleAspectForward},
        {movie, Qt::Key_ZoomOut, A::cycleAspectBackward},
        {movie, Qt::Key_1, A::ignored},
        {live, Qt::Key_5, A::ignored},
    };
    // The key is printed in hex, the form in which Qt defines its key codes, so a failing row can
    // be looked up.
    for (const auto &c : cases)
        EXPECT_EQ(playerKeyAction(c.context, c.key), c.action) << c.context.routeType.toStdString() << " key " << std::hex << c.key;
}

TEST_F(PlayerScreenStateTest, ChromeHidesThreeSecondsAfterTheLastActivityUnlessLocked)
{
    PlayerChrome chrome;
    EXPECT_TRUE(chrome.controlsVisible());
    EXPECT_FALSE(chrome.hideTimerRunning()) << "no timer before playback has started";
    chrome.pointerMoved();
    // Before playback starts there must be no countdown, or the controls could vanish while the
    // stream is still loading. The pointer movement just before must not leave one running either.
    chrome.showUntilStarted();
    EXPECT_FALSE(chrome.hideTimerRunning()) << "a new start holds the chrome until it has started";
    // Traced from here: movement at 2.9 s restarts the countdown, so at 5.8 s the chrome is still
    // up, and at 6.0 s, which is 3.1 s after the movement, it is gone.
    chrome.startHideTimer();
    clock->advance(2900ms);
    chrome.pointerMoved();
    clock->advance(2900ms);
    EXPECT_TRUE(chrome.controlsVisible()) << "movement restarts the 3 s";
    clock->advance(200ms);
    EXPECT_FALSE(chrome.controlsVisible());

    chrome.pointerMoved();
    chrome.lockAutoHide();
    clock->advance(10s);
    EXPECT_TRUE(chrome.controlsVisible()) << "a scrub keeps the chrome up";
    // The lock wins over a direct request to hide, not just over the timer.
    chrome.hideControlsNow();
    EXPECT_TRUE(chrome.controlsVisible()) << "a click on the picture does not hide a locked chrome";
    chrome.unlockAutoHide();
    clock->advance(3s);
    EXPECT_FALSE(chrome.controlsVisible()) << "hides 3 s after the scrub ends";

    chrome.showControlsBriefly();
    // While another route is on top, the timer goes on firing but starts over instead of hiding.
    // The 9 s span three such rounds, and once the player is in front again the next one hides the
    // chrome.
    chrome.setRouteIsCurrent(false);
    clock->advance(9s);
    EXPECT_TRUE(chrome.controlsVisible()) << "a dialog over the player re-arms the timer";
    chrome.setRouteIsCurrent(true);
    clock->advance(3s);
    EXPECT_FALSE(chrome.controlsVisible());

    chrome.showControlsBriefly();
    chrome.hideControlsNow();
    EXPECT_FALSE(chrome.controlsVisible()) << "a click on the picture hides at once";
    // The chrome was hidden a moment ago, so showing the standings also has to bring it back.
    // Closing them starts the normal 3 s again.
    chrome.setStandingsVisible(true);
    EXPECT_TRUE(chrome.controlsVisible());
    clock->advance(10s);
    EXPECT_TRUE(chrome.controlsVisible()) << "the standings hold the chrome";
    chrome.setStandingsVisible(false);
    clock->advance(3s);
    EXPECT_FALSE(chrome.controlsVisible());
}

// All four layers are set at once to fix the order: episode tray, channel tray, standings, full
// screen, and last the player itself.
TEST_F(PlayerScreenStateTest, BackClosesOneThingPerPressThenLeavesFullScreenThenThePlayer)
{
    PlayerChrome chrome;
    QSignalSpy fullScreen(&chrome, &PlayerChrome::fullScreenToggleRequested);
    QSignalSpy leave(&chrome, &PlayerChrome::goBackRequested);
    chrome.setEpisodeTrayVisible(true);
    chrome.setChannelTrayVisible(true);
    chrome.setStandingsVisible(true);
    chrome.setFullScreen(true);
    const auto press = [&] { return chrome.handleKey(Qt::Key_Escape); };
    ASSERT_TRUE(press());
    EXPECT_FALSE(chrome.episodeTrayVisible());
    EXPECT_TRUE(chrome.channelTrayVisible());
    press();
    EXPECT_FALSE(chrome.channelTrayVisible());
    press();
    EXPECT_FALSE(chrome.standingsVisible());
    EXPECT_EQ(fullScreen.count(), 0);
    press();
    EXPECT_EQ(fullScreen.count(), 1) << "full screen is left before the player";
    EXPECT_EQ(leave.count(), 0);
    // The chrome merely asks for full screen to be left and does not change its own flag. The test
    // plays the window's part here; without this line the next press would ask for full screen
    // again instead of leaving.
    chrome.setFullScreen(false);
    press();
    EXPECT_EQ(leave.count(), 1);
    // The second argument marks an auto-repeated key. It returns false, so holding Escape cannot
    // close several layers in a row.
    EXPECT_FALSE(chrome.handleKey(Qt::Key_Escape, true)) << "a held key repeats nothing";
}

// The first argument says whether the event is a wheel step, and a positive amount means down. The
// controls are hidden beforehand so that the test can see the tray bring them back.
TEST_F(PlayerScreenStateTest, WheelDownOverAQueuedEpisodeOpensTheTrayOnceWithin400Ms)
{
    PlayerChrome chrome;
    chrome.setRouteType(QStringLiteral("series"));
    chrome.setSeriesQueueActive(true);
    chrome.hideControlsNow();
    EXPECT_FALSE(chrome.scrollOpensEpisodeTray(true, -120)) << "scrolling up never opens it";
    EXPECT_FALSE(chrome.scrollOpensEpisodeTray(false, 120)) << "a trackpad pan is no wheel step";
    ASSERT_TRUE(chrome.scrollOpensEpisodeTray(true, 120));
    EXPECT_TRUE(chrome.episodeTrayVisible());
    EXPECT_TRUE(chrome.controlsVisible()) << "the tray brings the controls";
    EXPECT_FALSE(chrome.scrollOpensEpisodeTray(true, 120)) << "nothing while it is open";
    chrome.handleKey(Qt::Key_Escape);
    ASSERT_FALSE(chrome.episodeTrayVisible());
    // The limit is exact: 399 ms after the tray was opened and closed it stays shut, and at 400 ms
    // it may open again. Without the pause, the rest of one wheel movement could reopen what the
    // user has just closed.
    clock->advance(399ms);
    EXPECT_FALSE(chrome.scrollOpensEpisodeTray(true, 120)) << "closed by Escape, not reopened within 400 ms";
    clock->advance(1ms);
    EXPECT_TRUE(chrome.scrollOpensEpisodeTray(true, 120));

    // a movie, a live channel or a series without its queue never opens a tray by scrolling
    struct Case {
        const char *type;
        bool queue;
    };
    // The film and the live channel have the queue flag set on purpose, so it is the route type
    // that refuses them; the series is refused for want of a queue.
    for (const Case c : {Case{"movie", true}, Case{"live", true}, Case{"series", false}}) {
        PlayerChrome other;
        other.setRouteType(QString::fromLatin1(c.type));
        other.setSeriesQueueActive(c.queue);
        EXPECT_FALSE(other.scrollOpensEpisodeTray(true, 120)) << c.type;
        EXPECT_FALSE(other.episodeTrayVisible());
        EXPECT_FALSE(other.channelTrayVisible());
    }
}

// Either side being too small makes the chrome compact: 700x600 is too narrow and 1000x420 too
// low, while exactly 720x430 still gets the full layout. Within the compact layout the inset also
// depends on the size, with 10 at 360 wide and 14 at 700.
TEST(PlayerLayout, CompactChromeBelow720By430)
{
    const struct {
        double w, h;
        bool compact;
        int bottom, inset;
    } cases[] = {{1280, 720, false, 150, 32}, {1920, 1080, false, 150, 32}, {700, 600, true, 96, 14},
                 {1000, 420, true, 96, 14},   {360, 640, true, 96, 10},     {720, 430, false, 150, 32}};
    for (const auto &c : cases) {
        EXPECT_EQ(PlayerChrome::compactChrome(c.w, c.h), c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(PlayerChrome::bottomChromeHeight(c.w, c.h), c.bottom) << c.w << "x" << c.h;
        EXPECT_EQ(PlayerChrome::horizontalInset(c.w, c.h), c.inset) << c.w << "x" << c.h;
    }
}

TEST(PlayerWindowGeometry, MiniWindowFollowsThePictureRatioWithinItsLimits)
{
    // The width is fixed at 1120, and the expected heights are the picture's height plus 128, kept
    // between 520 and 760. For 16:9 that is 630 + 128 = 758. For 4:3 it would be 968 and is cut to
    // 760; for a ratio of 10 it would be 240 and is raised to 520.
    EXPECT_EQ(pipInitialWindowSize(16.0 / 9.0).toSize(), QSize(1120, 758));
    EXPECT_EQ(pipInitialWindowSize(0).toSize(), QSize(1120, 758)) << "unknown ratio counts as 16:9";
    // NaN fails every ordered comparison, so a test such as ratio <= 0 alone would let it through
    // to the height.
    EXPECT_EQ(pipInitialWindowSize(std::nan("")).toSize(), QSize(1120, 758));
    EXPECT_EQ(pipInitialWindowSize(4.0 / 3.0).toSize(), QSize(1120, 760));
    EXPECT_NEAR(pipInitialWindowSize(2.39).height(), 596.6, 0.1);
    EXPECT_EQ(pipInitialWindowSize(10).height(), 520) << "never below the window's minimum";
}

TEST(VodBar, TimesAreFormattedLikeAClock)
{
    // Milliseconds are cut off, not rounded, so 999 is still "00:00". Hours appear from 3600000 ms
    // on and are not padded. A negative time gives the shorter "0:00", distinct from a real zero.
    const struct {
        qint64 ms;
        const char *text;
    } cases[] = {{-1000, "0:00"}, {0, "00:00"}, {59000, "00:59"}, {307000, "05:07"}, {3599000, "59:59"},
                 {3600000, "1:00:00"}, {3723000, "1:02:03"}, {36000000, "10:00:00"}, {999, "00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatVodTime(c.ms), c.text) << c.ms;
    // Fractions below 0.012 are drawn as 0.018, so the start of the bar stays visible; from 0.012
    // on the true value is used.
    EXPECT_DOUBLE_EQ(vodScrubFillFraction(0, 1000), 0.018);
    EXPECT_DOUBLE_EQ(vodScrubFillFraction(0.011, 1000), 0.018);
    EXPECT_DOUBLE_EQ(vodScrubFillFraction(0.012, 1000), 0.012);
    EXPECT_DOUBLE_EQ(vodScrubFillFraction(0.5, 0), 0) << "nothing while the duration is unknown";
    // The key changes when the picture of the bar would. 95400 and 95900 fall in the same second
    // and share a key, 96000 begins the next one, and the flag counts too even at the same time.
    EXPECT_EQ(vodBarPaintKey(0, 7200000, true, 95400), vodBarPaintKey(0, 7200000, true, 95900));
    EXPECT_NE(vodBarPaintKey(0, 7200000, true, 95400), vodBarPaintKey(0, 7200000, true, 96000));
    EXPECT_NE(vodBarPaintKey(0, 7200000, true, 95400), vodBarPaintKey(0, 7200000, false, 95400));
}

TEST_F(PlayerScreenStateTest, BottomBarRedrawsOnlyForAVisibleChangeAndNotWhileHidden)
{
    PlayerViewModel vm(*container);
    PlayerChrome chrome;
    VodBarModel bar;
    bar.setChrome(&chrome);
    bar.setViewModel(&vm);
    vm.open(route("movie", "7", "mp4"));
    // The open runs on after open() returns, so the engine may not exist yet. Both conditions are
    // needed before current() is used.
    ASSERT_TRUE(waitUntil([&] { return !vm.opening() && current(); }, 2s));
    FakePlaybackEngine *e = current();
    e->setDuration(7200s);
    e->setPosition(95s);
    EXPECT_EQ(bar.elapsedText(), "01:35");
    // 7200 s less 95 s leaves 7105 s, which is 1:58:25.
    EXPECT_EQ(bar.remainingText(), "-1:58:25");
    // Redraws are compared with a starting count, because opening the film and setting the
    // duration may already have caused some.
    const int before = bar.redraws();
    // the engine reports every 50 ms: twenty reports inside one second draw nothing new
    for (int i = 1; i < 20; ++i)
        e->setPosition(95s + i * 50ms);
    EXPECT_EQ(bar.redraws(), before);
    e->setPosition(96s);
    EXPECT_EQ(bar.redraws(), before + 1);

    chrome.hideControlsNow();
    const int hidden = bar.redraws();
    for (int i = 0; i < 10; ++i)
        e->setPosition(100s + i * 1s);
    EXPECT_EQ(bar.redraws(), hidden) << "nothing is drawn while the chrome is hidden";
    chrome.showControlsBriefly();
    // Ten positions arrived while hidden, and showing the chrome draws once for all of them. The
    // text is that of the last, 109 s, so the hidden bar must still keep the newest position.
    EXPECT_EQ(bar.redraws(), hidden + 1);
    EXPECT_EQ(bar.elapsedText(), "01:49");
}

TEST_F(PlayerScreenStateTest, ScrubShowsThePreviewTimeLocksTheChromeAndSeeksOnRelease)
{
    PlayerViewModel vm(*container);
    PlayerChrome chrome;
    VodBarModel bar;
    bar.setChrome(&chrome);
    bar.setViewModel(&vm);
    vm.open(route("movie", "7", "mp4"));
    ASSERT_TRUE(waitUntil([&] { return !vm.opening() && current(); }, 2s));
    FakePlaybackEngine *e = current();
    e->setDuration(1000s);
    e->setPosition(10s);
    // Clears the calls made while opening, so that any seek found later comes from the drag.
    e->clearCalls();
    // A quarter of 1000 s is 250 s, shown as 04:10. The drag also locks the chrome, which would
    // otherwise hide under the pointer after 3 s.
    bar.dragStart(0.25);
    EXPECT_TRUE(chrome.autoHideLocked());
    EXPECT_EQ(bar.elapsedText(), "04:10") << "the elapsed time previews the scrub position";
    bar.dragUpdate(0.5);
    EXPECT_EQ(bar.positionMs(), 500000);
    EXPECT_EQ(bar.remainingText(), "-08:20");
    // The engine plays on during the drag. If its reports moved the bar, the handle would jump
    // between 11 s and the 500 s chosen.
    e->setPosition(11s);
    EXPECT_EQ(bar.positionMs(), 500000) << "the engine's echo does not move the bar while dragging";
    EXPECT_TRUE(e->calls().filter("seek").isEmpty()) << "nothing is sought before the release";
    // A release beyond the end is limited to the full length, so 1.4 seeks to 1000000 ms and not
    // 1400000. The seek may reach the engine a little later, hence the wait.
    bar.dragEnd(1.4);
    EXPECT_TRUE(waitUntil([&] { return e->calls().contains("seek 1000000ms"); }, 1s)) << e->calls().join(",").toStdString();
    EXPECT_FALSE(chrome.autoHideLocked());
    EXPECT_FALSE(bar.scrubbing());

    // With a duration of zero, a fraction cannot be turned into a time, so the drag must end
    // without a seek.
    e->setDuration(0s);
    e->clearCalls();
    bar.dragStart(0.5);
    bar.dragEnd(0.5);
    EXPECT_TRUE(e->calls().filter("seek").isEmpty()) << "no duration, nowhere to seek";
    EXPECT_TRUE(bar.remainingText().isEmpty());
}

TEST_F(PlayerScreenStateTest, LiveSpinnerWaitsSixHundredMillisecondsForAPicture)
{
    FakePlaybackEngine engine;
    LiveLoadingSpinner spinner(*container);
    spinner.setEngine(&engine);
    clock->advance(599ms);
    EXPECT_FALSE(spinner.shown()) << "a quick channel never flashes it";
    clock->advance(1ms);
    EXPECT_TRUE(spinner.shown());
    // The first report is just a starting point. 1 s to 2 s is one forward move, the step back to
    // 1.5 s resets the count, and 1.6 s and 1.7 s make the two in a row that stand for a picture.
    engine.setPosition(1s);
    engine.setPosition(2s);
    engine.setPosition(1500ms);
    engine.setPosition(1600ms);
    EXPECT_TRUE(spinner.shown()) << "a position going back resets the count";
    engine.setPosition(1700ms);
    EXPECT_FALSE(spinner.shown()) << "two forward moves in a row are a picture";
    // shown() changes at once, but the value published through the container follows later, so it
    // is waited for.
    EXPECT_TRUE(waitUntil([&] { return !container->read(liveLoadingSpinnerProvider); }, 1s));

    // A new address starts the 600 ms again and forgets the earlier picture. This time the video
    // size hides the spinner at once, without any movement.
    spinner.setUrl("http://other");
    clock->advance(700ms);
    EXPECT_TRUE(spinner.shown()) << "a new source looks again";
    EXPECT_TRUE(waitUntil([&] { return container->read(liveLoadingSpinnerProvider); }, 1s));
    engine.setVideoParams({1280, 720, std::nullopt});
    EXPECT_FALSE(spinner.shown());
}

TEST_F(PlayerScreenStateTest, VodOverlayBlacksOutTheStartAndDimsOnlyRebuffersLongerThan160Ms)
{
    FakePlaybackEngine engine;
    VodBufferingOverlay overlay(*container);
    overlay.setEngine(&engine);
    // Unlike the live spinner, the cover is there from the start with no delay, until the first
    // picture.
    EXPECT_TRUE(overlay.blackout());
    engine.setVideoParams({1280, 720, std::nullopt});
    EXPECT_FALSE(overlay.shown());
    engine.setBuffering(true);
    clock->advance(150ms);
    engine.setBuffering(false);
    // In total 250 ms have passed since the rebuffer began, beyond the 160 ms delay. The cover
    // stays away only if the end of the buffering cancels the pending delay.
    clock->advance(100ms);
    EXPECT_FALSE(overlay.shown()) << "a short rebuffer shows nothing";
    engine.setBuffering(true);
    clock->advance(160ms);
    EXPECT_TRUE(overlay.shown());
    EXPECT_FALSE(overlay.blackout());
    // The engine still says it is buffering. 1 s is the starting point, so 3 s completes the
    // second forward move and lifts the cover, without which it would hang over a running film.
    engine.setPosition(1s);
    engine.setPosition(2s);
    EXPECT_TRUE(overlay.shown());
    engine.setPosition(3s);
    EXPECT_FALSE(overlay.shown()) << "two forward moves end a rebuffer the engine did not report";
    // The interruption flag shows the cover by itself, with no delay and whatever the engine
    // reports.
    overlay.setInterruptionActive(true);
    EXPECT_TRUE(overlay.shown());

    FakePlaybackEngine radio;
    VodBufferingOverlay audio(*container);
    audio.setEngine(&radio);
    // No video size is ever reported here, so the time limit is what lifts the opening cover.
    clock->advance(12s);
    EXPECT_FALSE(audio.shown()) << "a stream without a picture is shown after 12 s";
}

// The scope is chosen in order: the selected category if the channel is in it, else the channel's
// own category, and the whole catalogue when that one is hidden.
TEST_F(PlayerScreenStateTest, ZappingWalksTheSelectedScopeElseTheChannelsOwnCategory)
{
    catalog->setChannels({channel(1, "A", "news"), channel(2, "B", "news"), channel(3, "C", "news"), channel(4, "D", "sport"),
                          channel(5, "E", "sport"), channel(6, "F", "kids")});
    LiveZapper zapper(*container);
    const auto step = [&](qint64 from, int by) {
        std::optional<StreamItem> next;
        // The lambda captures nothing and takes all it needs as parameters, because a coroutine's
        // captures live in the lambda object and not in its frame. The result goes through a
        // reference, which holds as runTask finishes before it is read.
        runTask([](LiveZapper &z, qint64 f, int s, std::optional<StreamItem> &out) -> QCoro::Task<> {
            out = co_await z.neighbor(f, s);
        }(zapper, from, by, next));
        // Ids here are positive, so -1 can stand for no neighbour.
        return next ? next->streamId : -1;
    };
    EXPECT_EQ(step(3, 1), 1) << "the last wraps to the first";
    EXPECT_EQ(step(1, -1), 3) << "the first wraps to the last";
    EXPECT_EQ(step(99, 1), -1) << "a channel not in the catalogue cannot be zapped from";
    container->read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("sport"));
    EXPECT_EQ(step(4, 1), 5) << "the live screen's category";
    EXPECT_EQ(step(1, 1), 2) << "not in the selected category: its own";
    // The replay entry is not a scope to zap in, so channel 5 falls back to its own category,
    // where the step wraps to 4.
    container->read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("__replay__"));
    EXPECT_EQ(step(5, 1), 4);
    // Channel 6 is alone in its category and would have no neighbour there. As the last in the
    // catalogue it wraps to channel 1, which shows that the whole list was used.
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("kids")});
    EXPECT_EQ(step(6, 1), 1) << "a hidden category: the whole catalogue";

    // the screen's zap replaces its location with the neighbour's
    PlayerViewModel vm(*container);
    QSignalSpy replaced(&vm, &PlayerViewModel::replaceLocationRequested);
    vm.open(route("live", "2"));
    // Called right after open(), without waiting for the stream, so a zap does not depend on the
    // open having finished. Channel 2 leads to 3, the next in its own category.
    vm.zap(1);
    ASSERT_TRUE(waitUntil([&] { return replaced.count() == 1; }, 2s));
    EXPECT_TRUE(replaced.at(0).at(0).toString().startsWith("/player/live/3?title=C"));
}
