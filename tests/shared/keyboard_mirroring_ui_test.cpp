// Shared controls as a keyboard user and a right-to-left reader meet them, in a real window: the
// outlined pill button, the status message's action and the no-playlist callout run from Tab and
// Enter, Return, Space or Select; mirrored, their icons and buttons move to the reading side and
// a sliding marquee starts at the right edge and slides the other way, and a progress line fills
// from the right.
#include "framework/clock.h"
#include "shared_ui_fixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using KeyboardMirroringUi = tavoro::testing::SharedUiTest;

QByteArray controlsHost(bool mirrored)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    property var log: []
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    Column {
        x: 20; y: 20; spacing: 20
        OutlinedPillButton {
            objectName: "outlined"
            icon: "playlist_add"; text: "Add playlist"
            onClicked: log = log.concat(["outlined"])
        }
        OutlinedPillButton {
            objectName: "disabledOutlined"
            enabled: false
            icon: "playlist_add"; text: "Not now"
            onClicked: log = log.concat(["disabled"])
        }
        AppStatusMessage {
            objectName: "status"
            width: 420
            title: "Nothing here"; message: "The list could not be loaded."
            hasAction: true; actionLabel: "Retry"
            onActionTriggered: log = log.concat(["status"])
        }
        NoPlaylistCallout {
            objectName: "callout"
            width: 820
            onAddPlaylistRequested: log = log.concat(["callout"])
        }
    }
}
)";
}

// The item's horizontal centre in the window.
qreal centreX(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, 0)).x();
}

// The visible child items of a row-like item, in their order in the tree.
QList<QQuickItem *> visibleChildren(QQuickItem *item)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : item->childItems())
        if (child->isVisible() && child->width() > 0)
            out.append(child);
    return out;
}

QQuickItem *findDescendant(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    for (QQuickItem *child : item->childItems()) {
        if (match(child))
            return child;
        if (QQuickItem *found = findDescendant(child, match))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(KeyboardMirroringUi, ControlsRunFromTheKeyboardInBothDirections)
{
    struct Control {
        const char *name;      // the item that takes focus
        const char *logEntry;  // what running it writes
    };
    const Control controls[] = {{"outlined", "outlined"}, {"statusAction", "status"}, {"calloutButton", "callout"}};
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(controlsHost(mirrored));
        // the callout's button has no name of its own: the outlined button inside the callout
        QQuickItem *callout = harness.find(QStringLiteral("callout"));
        ASSERT_TRUE(callout);
        QQuickItem *calloutButton = findDescendant(callout, [](QQuickItem *i) { return i->inherits("QQuickItem") && i->property("icon").toString() == QLatin1String("playlist_add"); });
        ASSERT_TRUE(calloutButton);
        calloutButton->setObjectName(QStringLiteral("calloutButton"));
        int runs = 0;
        for (const Control &control : controls) {
            for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select}) {
                tabTo(control.name);
                harness.sendKey(key);
                ++runs;
                ASSERT_EQ(log().size(), runs) << control.name << " key " << key;
                EXPECT_EQ(log().last(), QLatin1String(control.logEntry));
            }
            // other keys pass on
            harness.sendKey(Qt::Key_A);
            EXPECT_EQ(log().size(), runs) << control.name;
        }
        // a disabled button is skipped by Tab and runs nothing
        QQuickItem *disabled = harness.find(QStringLiteral("disabledOutlined"));
        harness.window()->contentItem()->forceActiveFocus();
        for (int i = 0; i < 8; ++i) {
            harness.sendKey(Qt::Key_Tab);
            EXPECT_FALSE(disabled->hasActiveFocus());
        }
        EXPECT_FALSE(log().contains(QStringLiteral("disabled")));
    }
}

TEST_F(KeyboardMirroringUi, MirroredControlsPutTheirIconsAndButtonsOnTheReadingSide)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(controlsHost(mirrored));
        // icon before the label in reading order: left of it, or right of it when mirrored
        for (const char *name : {"outlined", "statusAction"}) {
            QQuickItem *control = harness.find(QLatin1String(name));
            ASSERT_TRUE(control) << name;
            QQuickItem *row = findDescendant(control, [](QQuickItem *i) { return i->inherits("QQuickRow"); });
            ASSERT_TRUE(row) << name;
            const QList<QQuickItem *> parts = visibleChildren(row);
            ASSERT_EQ(parts.size(), 2) << name;
            const bool iconLeft = centreX(parts[0]) < centreX(parts[1]);
            EXPECT_EQ(iconLeft, !mirrored) << name;
        }
        // the wide callout's button sits at the end of the reading line
        QQuickItem *callout = harness.find(QStringLiteral("callout"));
        QQuickItem *button = findDescendant(callout, [](QQuickItem *i) { return i->property("icon").toString() == QLatin1String("playlist_add"); });
        ASSERT_TRUE(callout && button);
        const bool buttonRight = centreX(button) > centreX(callout);
        EXPECT_EQ(buttonRight, !mirrored);
    }
}

TEST_F(KeyboardMirroringUi, MirroredMarqueeStartsAtTheRightEdgeAndSlidesTheOtherWay)
{
    tavoro::fw::ScopedFakeClock clock;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 100
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    MarqueeText {
        objectName: "marquee"
        x: 50; y: 40; width: 200; height: 20
        text: "A title far too long to fit in two hundred pixels of its card"
    }
}
)");
        QQuickItem *marquee = harness.find(QStringLiteral("marquee"));
        ASSERT_TRUE(marquee);
        ASSERT_TRUE(marquee->property("scrolling").toBool());
        // the sliding line: the text inside the clipping box
        QQuickItem *line = findDescendant(marquee, [](QQuickItem *i) {
            return i->inherits("QQuickText") && i->parentItem() && i->parentItem()->clip();
        });
        ASSERT_TRUE(line);
        auto ends = [&] {
            const qreal left = line->mapToItem(marquee, QPointF(0, 0)).x();
            return std::make_pair(left, left + line->width());
        };
        ASSERT_DOUBLE_EQ(marquee->property("offset").toReal(), 0.0);
        const auto [startLeft, startRight] = ends();
        // at rest the reading start is in view: the left end, or the right end when mirrored
        if (mirrored)
            EXPECT_NEAR(startRight, marquee->width(), 0.5);
        else
            EXPECT_NEAR(startLeft, 0, 0.5);
        // the marquee reads the clock on the window's frames
        for (int i = 0; i < 120 && marquee->property("offset").toReal() < 20; ++i) {
            clock->advance(std::chrono::milliseconds(50));
            marquee->window()->update();
            tavoro::testing::waitUntil([] { return false; }, std::chrono::milliseconds(20));
        }
        const qreal offset = marquee->property("offset").toReal();
        ASSERT_GE(offset, 20);
        const auto [left, right] = ends();
        EXPECT_NEAR(left - startLeft, mirrored ? offset : -offset, 0.5);
        EXPECT_NEAR(right - startRight, mirrored ? offset : -offset, 0.5);
    }
}

TEST_F(KeyboardMirroringUi, MirroredProgressLineFillsFromTheRight)
{
    struct Case {
        bool mirrored;
        double value;
        double fillLeft; // of a 200-wide line
    };
    for (const Case &c : {Case{false, 0.25, 0}, Case{true, 0.25, 150}, Case{true, 1.0, 0}, Case{true, 0.0, 200}}) {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 300; height: 50
    LayoutMirroring.enabled: )") + (c.mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    ProgressLine { objectName: "line"; x: 50; y: 20; width: 200; value: )" + QByteArray::number(c.value) + R"( }
}
)");
        QQuickItem *fill = harness.find(QStringLiteral("progressFill"));
        ASSERT_TRUE(fill);
        EXPECT_NEAR(fill->x(), c.fillLeft, 0.01) << c.mirrored << " " << c.value;
        EXPECT_NEAR(fill->width(), 200 * c.value, 0.01);
    }
}
