// FrameGate: closed until a frame drawn while it was ready is on screen, then open for good
// unless asked again, when it opens once more after the next such frame; the same for a gate
// apart (which after a long frame opens a turn of the loop later).
#include "shared/frame_gate.h"
#include "shared_ui_fixture.h"

#include <QQuickWindow>
#include <QThread>

namespace tavoro::testing {
namespace {

class FrameGateUi : public SharedUiTest, public ::testing::WithParamInterface<bool> {
protected:
    void loadGate()
    {
        load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 200; height: 100
    property bool rows: false
    FrameGate { objectName: "gate"; ready: parent.rows; apart: )" + QByteArray(GetParam() ? "true" : "false") + R"( }
}
)");
    }
    FrameGate *gate() const { return qobject_cast<FrameGate *>(harness.find(QStringLiteral("gate"))); }
    bool open() const { return gate()->isOpen(); }
    // lets the window draw and show `count` frames
    void frames(int count)
    {
        int swapped = 0;
        const auto c = QObject::connect(harness.window(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
        ASSERT_TRUE(waitUntil([&] {
            harness.window()->update();
            return swapped >= count;
        })) << swapped << " frames";
        QObject::disconnect(c);
        harness.settle();
    }
};

TEST_P(FrameGateUi, OpensOnlyOnceAFrameDrawnWhileReadyIsShownAndStaysOpen)
{
    loadGate();
    ASSERT_NE(gate(), nullptr);
    frames(3);
    EXPECT_FALSE(open()) << "frames drawn while not ready do not count";

    int swapped = 0;
    int swappedWhenOpened = -1;
    const auto counting = QObject::connect(harness.window(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
    const auto opening = QObject::connect(gate(), &FrameGate::openChanged, [&] { swappedWhenOpened = swapped; });
    harness.root()->setProperty("rows", true);
    EXPECT_FALSE(open()) << "not before its frame";
    ASSERT_TRUE(waitUntil([&] {
        harness.window()->update();
        return open();
    }));
    QObject::disconnect(counting);
    QObject::disconnect(opening);
    EXPECT_GE(swappedWhenOpened, 1) << "opened after a frame was on screen";

    harness.root()->setProperty("rows", false);
    frames(2);
    EXPECT_TRUE(open()) << "an open gate does not close";
}

// frames of a software rasteriser's first programs: a gate apart opens a turn later, still once
TEST_P(FrameGateUi, AfterLongFramesItOpensOnceTheFrameIsShownAndStaysOpen)
{
    loadGate();
    ASSERT_NE(gate(), nullptr);
    const auto slow = QObject::connect(harness.window(), &QQuickWindow::afterAnimating, harness.window(),
                                       [] { QThread::msleep(10); }, Qt::DirectConnection);
    int swapped = 0;
    int swappedWhenOpened = -1;
    int openings = 0;
    const auto counting = QObject::connect(harness.window(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
    const auto opening = QObject::connect(gate(), &FrameGate::openChanged, [&] {
        swappedWhenOpened = swapped;
        ++openings;
    });
    harness.root()->setProperty("rows", true);
    EXPECT_FALSE(open()) << "not before its frame";
    ASSERT_TRUE(waitUntil([&] {
        harness.window()->update();
        return open();
    }));
    frames(2);
    QObject::disconnect(slow);
    QObject::disconnect(counting);
    QObject::disconnect(opening);
    EXPECT_GE(swappedWhenOpened, 1) << "opened after a frame was on screen";
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(open());
}

TEST_P(FrameGateUi, AGateReadyOnlyBetweenFramesStaysClosed)
{
    loadGate();
    ASSERT_NE(gate(), nullptr);
    harness.root()->setProperty("rows", true);
    harness.root()->setProperty("rows", false);
    frames(3);
    EXPECT_FALSE(open());
}

TEST_P(FrameGateUi, AskedAgainItOpensOnceMoreOnlyAfterTheNextFrameWhileReady)
{
    loadGate();
    ASSERT_NE(gate(), nullptr);
    harness.root()->setProperty("rows", true);
    ASSERT_TRUE(waitUntil([&] {
        harness.window()->update();
        return open();
    }));

    // a step a frame: each opening after a frame of its own
    int swapped = 0;
    const auto counting = QObject::connect(harness.window(), &QQuickWindow::frameSwapped, [&] { ++swapped; });
    for (int step = 0; step < 3; ++step) {
        const int before = swapped;
        QMetaObject::invokeMethod(gate(), "again");
        EXPECT_FALSE(open()) << "closed once asked again, step " << step;
        ASSERT_TRUE(waitUntil([&] {
            harness.window()->update();
            return open();
        })) << "step " << step;
        EXPECT_GT(swapped, before) << "opened again only after a frame, step " << step;
    }

    // asked again while not ready, it waits for a frame drawn once it is
    harness.root()->setProperty("rows", false);
    QMetaObject::invokeMethod(gate(), "again");
    frames(3);
    EXPECT_FALSE(open()) << "frames drawn while not ready do not count";
    harness.root()->setProperty("rows", true);
    ASSERT_TRUE(waitUntil([&] {
        harness.window()->update();
        return open();
    }));
    QObject::disconnect(counting);
}

INSTANTIATE_TEST_SUITE_P(, FrameGateUi, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "Apart" : "AtOnce");
});

} // namespace
} // namespace tavoro::testing
