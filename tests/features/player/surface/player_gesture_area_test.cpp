// Keys and pointer gestures of the player in a real window: what each one asks of the player
// and the feedback it leaves.
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "fake_playback_engine.h"
#include "features/player/player_cells.h"
#include "features/player/player_feedback.h"
#include "features/player/player_gesture_area.h"
#include "features/player/player_window_control.h"
#include "features/player/player_notifier.h"
#include "features/player/player_view_model.h"
#include "features/player/video_framing_cells.h"
#include "framework/clock.h"
#include "core/api/xtream_providers.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Puts a gesture area into a shown 640x360 window and joins it to a real view model, chrome and
// window control; only the engine and the storage are replaced. Input goes in through the window,
// and tests read the result from the fake's call log, the view model or the chrome.
class PlayerGestures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here still runs TearDown, which is why that checks for a container before using
        // it.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real window (run under Xvfb)";
        container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
            localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
            playbackEngineFactoryProvider.overrideWithValue([this](AudioPreset, SubtitleSize, const PlaybackEngineOptions &) {
                auto e = std::make_unique<FakePlaybackEngine>();
                // Ownership moves to the caller of the factory on the next line, so the fixture
                // keeps only a QPointer. It is null until the player asks for an engine and
                // becomes null again when that engine is deleted.
                engine = e.get();
                return std::unique_ptr<PlaybackEngine>(std::move(e));
            }),
        });
        container->read(credentialProvider.notifier()).set(Credential::fromXtreamInput("http://127.0.0.1:9", "anna", "pw"));
        model = std::make_unique<PlayerViewModel>(*container);
        window.resize(640, 360);
        area = new PlayerGestureArea(window.contentItem());
        area->setSize(QSizeF(640, 360));
        area->setViewModel(model.get());
        chrome.setViewModel(model.get());
        area->setChrome(&chrome);
        windowControl.setWindow(&window);
        windowControl.setChrome(&chrome);
        // the page's wiring
        QObject::connect(&chrome, &PlayerChrome::fullScreenToggleRequested, &windowControl, &PlayerWindowControl::toggleFullScreen);
        QObject::connect(area, &PlayerGestureArea::doubleTapped, &windowControl, &PlayerWindowControl::toggleFullScreen);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The window hands key events to the item with active focus, so without this the keys sent
        // by the tests would not reach the area.
        area->forceActiveFocus();
    }
    void TearDown() override
    {
        // The player is ended while the window, the chrome and the view model still exist, before
        // the fixture's members are destroyed.
        if (container)
            runTask(container->read(playerProvider.notifier()).disposePlayer());
    }
    // Starts a film at 60000 ms with a length of 600 s, which is why the first 10 s step forward
    // lands on 70000 ms. The log is cleared at the end, so a test sees only the calls its own
    // input caused. The engine pointer may be used only after openStream has run, as that is what
    // fills it.
    void openFilm()
    {
        runTask(container->read(playerProvider.notifier()).openStream("movie", "7", "Film", "mp4", std::nullopt, 60000));
        engine->setDuration(600s);
        engine->clearCalls();
    }

    // media and remote keys have no text, so they go in as plain key events
    void pressKey(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers directly, so the key has been handled by the time this returns.
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
    }

    // installed by a test once the film plays; outlives everything that armed a timer on it
    std::optional<fw::ScopedFakeClock> clock;
    // Members are destroyed in reverse order: the window and the area inside it go before the
    // window control, chrome and view model they were joined to, and the view model goes before
    // the container it was built on.
    std::unique_ptr<fw::ProviderContainer> container;
    std::unique_ptr<PlayerViewModel> model;
    PlayerChrome chrome;
    PlayerWindowControl windowControl;
    QQuickWindow window;
    PlayerGestureArea *area{nullptr};
    QPointer<FakePlaybackEngine> engine;
};

} // namespace

TEST_F(PlayerGestures, KeysDriveTransportAndFeedback)
{
    openFilm();
    // the feedback's pause is the fake clock's: a stalled machine does not hide it between keys
    clock.emplace();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString call;      // the engine call it leads to, empty for none
        int feedbackSeconds; // seek feedback shown afterwards
        bool forward;
    };
    // The rows build on each other. From 60000 ms two steps right give 70000 and 80000, and the
    // feedback adds up to 20 s; a step left returns to 70000 and starts again at 10 s in the other
    // direction. Space seeks nothing, so its row expects the feedback of the row before.
    const std::vector<Case> cases{
        {Qt::Key_Right, Qt::NoModifier, "seek 70000ms", 10, true},
        {Qt::Key_Right, Qt::NoModifier, "seek 80000ms", 20, true},
        {Qt::Key_Left, Qt::NoModifier, "seek 70000ms", 10, false},
        {Qt::Key_Space, Qt::NoModifier, "playOrPause", 10, false},
    };
    for (const auto &c : cases) {
        // "seek 70000ms" is expected in the first and the third row; without clearing, the third
        // would be satisfied by the first one's entry.
        engine->clearCalls();
        QTest::keyClick(&window, c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] { return c.call.isEmpty() || engine->calls().contains(c.call); }, 1s))
            << QKeySequence(c.key).toString().toStdString() << " " << engine->calls().join(",").toStdString();
        EXPECT_EQ(model->feedback()->seekSeconds(), c.feedbackSeconds) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(model->feedback()->seekForward(), c.forward);
    }
    (*clock)->advance(SeekFeedbackNotifier::kHideAfter - 1ms);
    // Fake time has stood still since the last key, so the feedback must still show 1 ms before
    // its limit and be gone exactly at it.
    EXPECT_TRUE(model->feedback()->seekVisible());
    (*clock)->advance(1ms);
    EXPECT_FALSE(model->feedback()->seekVisible()) << "the seek feedback hides by itself";
}

TEST_F(PlayerGestures, MTogglesMuteAndTheWheelOverAFilmLeavesTheVolumeAndTheTrays)
{
    openFilm();
    model->sound()->setVolume(40);
    // Waits for the engine as well as the model, so the steps below start with both at 40.
    ASSERT_TRUE(waitUntil([&] { return engine->volume() == 40; }, 1s));
    const auto wheel = [&](int delta) {
        // An angle delta of 120 is one notch of an ordinary mouse wheel, positive for up. The
        // position has to lie over the area for the window to deliver the event there.
        QWheelEvent event(QPointF(100, 100), window.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &event);
    };
    struct Step {
        std::function<void()> act;
        double expected;
    };
    // Two notches down and one up must leave 40 untouched. The first M then gives 0, and the
    // second must bring back 40, which shows that muting remembers the earlier volume.
    const std::vector<Step> steps{
        {[&] { wheel(-240); }, 40},
        {[&] { wheel(120); }, 40},
        {[&] { QTest::keyClick(&window, Qt::Key_M); }, 0},
        {[&] { QTest::keyClick(&window, Qt::Key_M); }, 40},
    };
    for (const auto &s : steps) {
        s.act();
        // The model has to be right at once, while the engine gets the volume through a task and
        // is therefore waited for.
        EXPECT_EQ(model->sound()->volume(), s.expected);
        ASSERT_TRUE(waitUntil([&] { return engine->volume() == s.expected; }, 1s)) << s.expected;
    }
    EXPECT_FALSE(chrome.episodeTrayVisible());
}

// The two inputs that must do nothing come first, while the tray is still closed; the opening step
// comes last, as an open tray would hide a wrong reaction to the others.
TEST_F(PlayerGestures, AWheelStepDownOverAQueuedEpisodeOpensItsTray)
{
    openFilm();
    chrome.setRouteType(QStringLiteral("series"));
    chrome.setSeriesQueueActive(true);
    // The phase tells the devices apart: a plain wheel sends NoScrollPhase, a trackpad's pan
    // ScrollUpdate. The same delta of -120 is sent with both, so only the phase can make the
    // difference.
    const auto wheel = [&](int delta, Qt::ScrollPhase phase) {
        QWheelEvent event(QPointF(100, 100), window.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QGuiApplication::sendEvent(&window, &event);
    };
    wheel(120, Qt::NoScrollPhase);
    EXPECT_FALSE(chrome.episodeTrayVisible()) << "up does nothing";
    wheel(-120, Qt::ScrollUpdate);
    EXPECT_FALSE(chrome.episodeTrayVisible()) << "a trackpad's pan is no wheel step";
    wheel(-120, Qt::NoScrollPhase);
    EXPECT_TRUE(chrome.episodeTrayVisible());
}

// Goes in and out of full screen twice, so that double click and F each enter it once, and Escape
// and double click each leave it once. The window system applies the change some time after the
// request, so each step waits for it before the next toggle.
TEST_F(PlayerGestures, DoubleClickAndFToggleFullScreen)
{
    openFilm();
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 180));
    EXPECT_TRUE(waitUntil([&] { return window.visibility() == QWindow::FullScreen; }, 2s));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.visibility() != QWindow::FullScreen; }, 2s));
    QTest::keyClick(&window, Qt::Key_F);
    EXPECT_TRUE(waitUntil([&] { return window.visibility() == QWindow::FullScreen; }, 2s));
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 180));
    EXPECT_TRUE(waitUntil([&] { return window.visibility() != QWindow::FullScreen; }, 2s));
}

TEST_F(PlayerGestures, ASingleClickIsToldFromADoubleClick)
{
    openFilm();
    QSignalSpy taps(area, &PlayerGestureArea::tapped);
    QSignalSpy doubles(area, &PlayerGestureArea::doubleTapped);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 180));
    // Waits past the double-click interval, so a delayed single tap would have fired by now. It
    // also keeps the click below from being taken as part of the double click.
    QTest::qWait(interval + 150);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(taps.count(), 0) << "a double click is not also a click";
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 180));
    EXPECT_EQ(taps.count(), 0) << "a click waits for the double-click interval";
    EXPECT_TRUE(waitUntil([&] { return taps.count() == 1; }, 2s));
}

// Each key starts from the mode the previous one left: A gives trimBars, the zoom-out key leads
// back to original, and plus goes from there to zoom at 125.
TEST_F(PlayerGestures, AspectAndZoomKeysShowTheirFeedback)
{
    openFilm();
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(model->framing()->aspectMode(), "trimBars");
    EXPECT_EQ(model->feedback()->aspect(), "trimBars");
    pressKey(Qt::Key_ZoomOut);
    EXPECT_EQ(model->framing()->aspectMode(), "original");
    QTest::keyClick(&window, Qt::Key_Plus);
    EXPECT_EQ(model->framing()->aspectMode(), "zoom");
    EXPECT_EQ(model->framing()->zoomLevel(), 125);
    // No fake clock is installed in this test, so the feedback runs out in real time; an empty
    // text means it is hidden.
    EXPECT_TRUE(waitUntil([&] { return model->feedback()->aspect().isEmpty(); }, 3s));
}

TEST_F(PlayerGestures, LiveChannelKeysAskTheScreenToZap)
{
    runTask(container->read(playerProvider.notifier()).openStream("live", "3", "News", "ts", std::nullopt, 0));
    std::vector<int> zaps;
    chrome.setRouteType("live");
    QObject::connect(&chrome, &PlayerChrome::zapRequested, [&](int step) { zaps.push_back(step); });
    engine->clearCalls();
    QTest::keyClick(&window, Qt::Key_PageDown);
    QTest::keyClick(&window, Qt::Key_PageUp);
    // Sent between the zapping keys: were it taken as a zap, the list below would have four
    // entries, and were it taken as a seek, the engine's log would show it.
    QTest::keyClick(&window, Qt::Key_Right);
    pressKey(Qt::Key_ChannelUp);
    // Page down asks for -1, page up and channel up for +1 each. The signal is delivered directly,
    // so the list is complete without waiting.
    EXPECT_EQ(zaps, (std::vector<int>{-1, 1, 1}));
    EXPECT_TRUE(engine->calls().filter("seek").isEmpty()) << "live does not seek";
}
