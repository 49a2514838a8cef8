// The frame monitor in a real window: it counts the frames an action draws, tells a frame whose
// sync was held up as late, and sees the UI thread held away from its events.
#include "frame_monitor.h"
#include "shared_ui_fixture.h"

#include <QQuickWindow>

#include <thread>

namespace tavoro::testing {
namespace {

class FrameMonitorUi : public SharedUiTest {
protected:
    void draw(int count)
    {
        int swapped = 0;
        const auto c = QObject::connect(harness.window(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
        ASSERT_TRUE(waitUntil([&] {
            harness.root()->setProperty("shade", harness.root()->property("shade").toInt() + 1);
            return swapped >= count;
        })) << swapped << " frames";
        QObject::disconnect(c);
    }
};

const QByteArray kQml = R"(
import QtQuick
Item {
    width: 200; height: 100
    property int shade: 0
    Rectangle { anchors.fill: parent; color: Qt.rgba((shade % 10) / 10, 0.5, 0.5, 1) }
}
)";

TEST_F(FrameMonitorUi, CountsFramesLateFramesAndTheLongestUiThreadGapPerAction)
{
    load(kQml);
    FrameMonitor monitor(harness.window());

    monitor.begin(QStringLiteral("draw"));
    draw(4);
    const FrameReport drawn = monitor.end();
    EXPECT_GE(drawn.frames, 4);

    // a frame whose sync waits 40 ms is late, and so is the action's worst frame
    const auto slow = QObject::connect(harness.window(), &QQuickWindow::beforeSynchronizing, harness.window(),
                                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }, Qt::DirectConnection);
    monitor.begin(QStringLiteral("slow frames"));
    // the first may have begun before the action
    draw(3);
    const FrameReport late = monitor.end();
    QObject::disconnect(slow);
    EXPECT_GE(late.lateFrames, 2);
    EXPECT_GE(late.worstFrameMs, 40.0);
    EXPECT_FALSE(late.onTarget());

    // the UI thread held for 60 ms with no frame at all
    monitor.begin(QStringLiteral("stall"));
    QTest::qWait(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    QTest::qWait(20);
    const FrameReport stalled = monitor.end();
    EXPECT_GE(stalled.longestGapMs, 60.0);
    EXPECT_FALSE(stalled.onTarget());

    ASSERT_EQ(monitor.reports().size(), 3u);
    EXPECT_EQ(monitor.reports()[1].action, QStringLiteral("slow frames"));
    EXPECT_TRUE(stalled.line().startsWith(QStringLiteral("stall: "))) << stalled.line().toStdString();
}

} // namespace
} // namespace tavoro::testing
