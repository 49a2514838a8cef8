// Arrow-key focus in a real window: the focusable card's keys and long press, lost focus,
// lists brought back to their start, focus that waits for its target and the modal page keys.
#include "shared/card_interaction_scope.h"
#include "shared/tv_focus.h"
#include "shared_ui_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TvFocusUi : public tavoro::testing::SharedUiTest {
protected:
    void keyEvent(QEvent::Type type, int key, bool repeat = false)
    {
        sendKeyEvent(type, key, repeat);
        harness.settle();
    }
    // Delivered at once, with no turn of the event loop after it: what comes next happens
    // before the card's 500 ms long-press timer could fire, however busy the machine.
    void sendKeyEvent(QEvent::Type type, int key, bool repeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QGuiApplication::sendEvent(harness.window(), &event);
    }
    // Runs the event loop until a timer started now and due after the card's long press has
    // fired: a long press still armed would have run before it.
    void waitPastTheLongPress()
    {
        bool past = false;
        QTimer::singleShot(600, Qt::PreciseTimer, [&past] { past = true; });
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return past; }, std::chrono::seconds(30)));
    }
    void press(int key, bool repeat = false) { keyEvent(QEvent::KeyPress, key, repeat); }
    void release(int key) { keyEvent(QEvent::KeyRelease, key); }
    QString focusedName() const
    {
        QQuickItem *item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void focus(const char *name)
    {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->forceActiveFocus();
        harness.settle();
    }
};

// Three cards in a row; the first routes up and left, the last stops right. The root logs the
// keys the cards pass on.
const char *cardRow = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property var log: []
    Keys.onPressed: function(event) { log = log.concat(["passed:" + event.key]) }
    FocusableCard { objectName: "above"; tvLayout: true; x: 20; y: 20; width: 100; height: 60 }
    Row {
        y: 200; x: 20; spacing: 20
        FocusableCard {
            objectName: "a"; tvLayout: true; width: 100; height: 150; ring: true
            hasLongPress: true
            upTarget: aboveCard
            onTapped: log = log.concat(["tap:a"])
            onLongPressed: log = log.concat(["long:a"])
        }
        FocusableCard {
            objectName: "b"; tvLayout: true; width: 100; height: 150
            leftTarget: function() { return parent.children[0] }
            onTapped: log = log.concat(["tap:b"])
        }
        FocusableCard { objectName: "c"; tvLayout: true; width: 100; height: 150; stopRight: true }
    }
    readonly property Item aboveCard: children[0]
}
)";

TEST_F(TvFocusUi, CardShortSelectTapsOnReleaseAndHoldRunsTheLongPressOnce)
{
    load(cardRow);
    focus("a");
    sendKeyEvent(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(log().isEmpty()); // nothing on key down with a long press set
    sendKeyEvent(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(log(), QStringList{"tap:a"});
    waitPastTheLongPress();
    EXPECT_EQ(log(), QStringList{"tap:a"}) << "a short press leaves no long press behind";

    QElapsedTimer held;
    held.start();
    press(Qt::Key_Select);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return log().size() == 2; }, std::chrono::seconds(30)));
    EXPECT_GE(held.elapsed(), 450) << "the long press waits for its 500 ms";
    release(Qt::Key_Select);
    EXPECT_EQ(log(), (QStringList{"tap:a", "long:a"}));

    press(Qt::Key_Enter);
    press(Qt::Key_Enter, true); // a repeat before 500 ms fires at once
    release(Qt::Key_Enter);
    EXPECT_EQ(log(), (QStringList{"tap:a", "long:a", "long:a"}));

    press(Qt::Key_Space); // space is never held: taps on key down
    EXPECT_EQ(log().last(), "tap:a");
}

TEST_F(TvFocusUi, FocusLeavingWhileSelectIsHeldCancelsTheLongPress)
{
    load(cardRow);
    focus("a");
    sendKeyEvent(QEvent::KeyPress, Qt::Key_Select);
    harness.find(QStringLiteral("b"))->forceActiveFocus();
    waitPastTheLongPress();
    release(Qt::Key_Select);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(TvFocusUi, CardArrowsFollowTheirTargetsAndPassTheRestOn)
{
    load(cardRow);
    focus("b");
    press(Qt::Key_Left);
    EXPECT_EQ(focusedName(), "a");
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), "above");
    focus("c");
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), "c"); // stop right keeps focus
    press(Qt::Key_Up);             // no handler, no target: passed on
    press(Qt::Key_Left);
    EXPECT_EQ(log(), (QStringList{"passed:" + QString::number(Qt::Key_Up), "passed:" + QString::number(Qt::Key_Left)}));
    focus("b");
    press(Qt::Key_Return); // no long press: taps on key down
    EXPECT_EQ(log().last(), "tap:b");
}

TEST_F(TvFocusUi, DesktopCardsNeverTakeFocusOrShowTheRing)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    FocusableCard { objectName: "card"; x: 50; y: 50; width: 100; height: 100; ring: true; activeScale: 1.05 }
}
)");
    harness.window()->contentItem()->forceActiveFocus();
    harness.sendKey(Qt::Key_Tab);
    EXPECT_FALSE(harness.find(QStringLiteral("card"))->hasActiveFocus());
    QTest::mouseMove(harness.window(), QPoint(100, 100));
    QTest::qWait(300);
    EXPECT_TRUE(harness.read(QStringLiteral("card"), "lifted").toBool());
    EXPECT_FALSE(harness.read(QStringLiteral("card"), "ringVisible").toBool());
    EXPECT_DOUBLE_EQ(harness.read(QStringLiteral("focusRing"), "opacity").toDouble(), 0);
}

TEST_F(TvFocusUi, PosterRingShowsOnlyInsideAnActiveTvCard)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    FocusableCard {
        objectName: "outer"; tvLayout: true; x: 50; y: 50; width: 100; height: 100
        FocusableCard { objectName: "inner"; tvLayout: true; width: 50; height: 50 }
        TvPosterFocusRing { objectName: "tvRing"; tvLayout: true; anchors.fill: parent }
    }
    FocusableCard {
        x: 300; y: 50; width: 100; height: 100
        TvPosterFocusRing { objectName: "deskRing"; anchors.fill: parent }
    }
}
)");
    EXPECT_FALSE(harness.read(QStringLiteral("tvRing"), "ringShown").toBool());
    focus("outer");
    EXPECT_TRUE(harness.read(QStringLiteral("tvRing"), "ringShown").toBool());
    // a card inside an active card publishes true although it is not highlighted itself
    EXPECT_FALSE(harness.read(QStringLiteral("inner"), "highlight").toBool());
    auto *innerScope = qobject_cast<tavoro::CardInteractionScope *>(
        qmlAttachedPropertiesObject<tavoro::CardInteractionScope>(harness.find(QStringLiteral("inner")), false));
    ASSERT_NE(innerScope, nullptr);
    EXPECT_TRUE(innerScope->value());
    QTest::mouseMove(harness.window(), QPoint(350, 100));
    QTest::qWait(100);
    EXPECT_FALSE(harness.read(QStringLiteral("deskRing"), "ringShown").toBool());
}

TEST_F(TvFocusUi, FocusFallingBackToItsScopeCountsAsOrphan)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    id: root
    property bool orphan: false
    function check() { orphan = TvFocus.focusIsOrphan(root) }
    FocusScope {
        objectName: "scope"; width: 300; height: 200; focus: true
        Loader {
            objectName: "loader"
            active: true
            sourceComponent: FocusableCard { objectName: "card"; tvLayout: true; width: 100; height: 100 }
        }
    }
}
)");
    focus("card");
    QMetaObject::invokeMethod(harness.root(), "check");
    EXPECT_FALSE(harness.root()->property("orphan").toBool());
    harness.find(QStringLiteral("loader"))->setProperty("active", false);
    harness.settle();
    QMetaObject::invokeMethod(harness.root(), "check");
    EXPECT_TRUE(harness.root()->property("orphan").toBool());
}

// Two nested vertical lists and a horizontal one; the probe sits inside all three.
const char *nestedLists = R"(
import QtQuick
import TavoroTV.Shared
Item {
    Flickable {
        objectName: "outer"; width: 400; height: 300; contentHeight: 2000
        Flickable {
            objectName: "inner"; width: 400; height: 300; contentHeight: 1000
            Flickable {
                objectName: "across"; width: 400; height: 200; contentWidth: 2000
                flickableDirection: Flickable.HorizontalFlick
                Item { objectName: "probe"; width: 10; height: 10 }
            }
        }
    }
}
)";

TEST_F(TvFocusUi, ScrollToTopBringsEveryVerticalAncestorBackButLeavesTinyOffsets)
{
    load(nestedLists);
    QQuickItem *outer = harness.find(QStringLiteral("outer"));
    QQuickItem *inner = harness.find(QStringLiteral("inner"));
    QQuickItem *across = harness.find(QStringLiteral("across"));
    outer->setProperty("contentY", 500);
    inner->setProperty("contentY", 0.6);
    across->setProperty("contentX", 300);
    tavoro::tvScrollVerticalAncestorsToTop(harness.find(QStringLiteral("probe")));
    QTest::qWait(120);
    EXPECT_GT(outer->property("contentY").toDouble(), 0); // still animating at 120 of 220 ms
    // a slow machine may take longer than the animation's 220 ms to run it out
    tavoro::testing::waitUntil([&] { return outer->property("contentY").toDouble() == 0 && inner->property("contentY").toDouble() == 0; },
                               std::chrono::seconds(3));
    EXPECT_DOUBLE_EQ(outer->property("contentY").toDouble(), 0);
    EXPECT_DOUBLE_EQ(inner->property("contentY").toDouble(), 0);
    EXPECT_DOUBLE_EQ(across->property("contentX").toDouble(), 300);

    inner->setProperty("contentY", 0.4);
    tavoro::tvScrollVerticalAncestorsToTop(harness.find(QStringLiteral("probe")));
    QTest::qWait(250);
    EXPECT_DOUBLE_EQ(inner->property("contentY").toDouble(), 0.4);
}

// A target that a Loader builds some time after it is asked for.
const char *lateTarget = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property int buildAfter: 100
    function request() {
        if (buildAfter > 0)
            builder.start()
        TvFocus.focusRestoringScroll(function() { return loader.item }, origin)
    }
    FocusableCard { objectName: "top"; tvLayout: true; x: 20; y: 10; width: 100; height: 40 }
    FocusableCard { objectName: "origin"; id: origin; tvLayout: true; x: 20; y: 300; width: 100; height: 40 }
    FocusableCard { objectName: "other"; tvLayout: true; x: 200; y: 300; width: 100; height: 40 }
    Loader {
        id: loader
        y: 100; active: false
        sourceComponent: FocusableCard { objectName: "late"; tvLayout: true; width: 100; height: 40 }
    }
    Timer { id: builder; interval: buildAfter; onTriggered: loader.active = true }
}
)";

TEST_F(TvFocusUi, FocusWaitsForATargetBuiltLater)
{
    load(lateTarget);
    focus("origin");
    QMetaObject::invokeMethod(harness.root(), "request");
    QTest::qWait(60);
    EXPECT_EQ(focusedName(), "origin");
    // a loaded machine builds the target late: the focus follows whenever it comes
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return focusedName() == "late"; }, std::chrono::seconds(3))) << focusedName().toStdString();
}

TEST_F(TvFocusUi, ATargetNeverBuiltLeavesFocusOneStepUp)
{
    load(QByteArray(lateTarget).replace("property int buildAfter: 100", "property int buildAfter: 0"));
    focus("origin");
    QMetaObject::invokeMethod(harness.root(), "request");
    QTest::qWait(150);
    EXPECT_EQ(focusedName(), "origin");
    // the wait gives up after its last retry (about 200 ms of chained timers, later on a loaded
    // machine): the focus then goes one step up
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return focusedName() == "top"; }, std::chrono::seconds(3))) << focusedName().toStdString();
}

TEST_F(TvFocusUi, AWaitOvertakenByTheUserDoesNothingMore)
{
    load(lateTarget);
    focus("origin");
    QMetaObject::invokeMethod(harness.root(), "request");
    focus("other");
    QTest::qWait(300);
    EXPECT_EQ(focusedName(), "other");
}

// A page of text with one control at the top; arrow keys nothing else used reach the logger.
const char *modalPage = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property var log: []
    Keys.onPressed: function(event) { log = log.concat(["passed"]) }
    TvModalScrollShortcuts {
        objectName: "keys"
        width: 400; height: 500
        flickable: page
        Flickable {
            id: page
            objectName: "page"
            anchors.fill: parent
            contentHeight: 1500
            FocusableCard { objectName: "first"; tvLayout: true; x: 20; y: 20; width: 100; height: 40 }
            FocusableCard { objectName: "second"; tvLayout: true; x: 20; y: 100; width: 100; height: 40 }
        }
    }
}
)";

TEST_F(TvFocusUi, ModalKeysMoveFocusFirstThenPageTheContent)
{
    load(modalPage);
    QQuickItem *page = harness.find(QStringLiteral("page"));
    focus("first");
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), "second");
    press(Qt::Key_Down);
    tavoro::testing::waitUntil([&] { return page->property("contentY").toDouble() == 0.52 * 500; }, std::chrono::seconds(3));
    EXPECT_DOUBLE_EQ(page->property("contentY").toDouble(), 0.52 * 500);
    press(Qt::Key_Down, true); // held keys are not handled here
    QTest::qWait(220);
    EXPECT_DOUBLE_EQ(page->property("contentY").toDouble(), 0.52 * 500);
    page->setProperty("contentY", 1000 - 0.5);
    press(Qt::Key_Down); // half a pixel from the end: passed on
    EXPECT_EQ(log(), (QStringList{"passed", "passed"}));
    press(Qt::Key_Up); // a control above, though scrolled away, takes focus before any paging
    EXPECT_EQ(focusedName(), "first");
    // the page then scrolls to the control (its 220 ms scroll is under way by now on a busy
    // machine), not a page up to 739.5
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return page->property("contentY").toDouble() == 20; }, std::chrono::seconds(5)))
        << page->property("contentY").toDouble();
}

TEST_F(TvFocusUi, ModalKeysSwitchedOffLeaveTheContentAlone)
{
    load(QByteArray(modalPage).replace("flickable: page", "flickable: page; active: false"));
    focus("first");
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), "first");
    EXPECT_EQ(log(), QStringList{"passed"});
}

TEST_F(TvFocusUi, DetailScopeScalesItsCanvasAndMovesFocusByDirection)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    DesktopTvDetailScope {
        objectName: "scope"
        width: 1600; height: 1000
        FocusableCard { objectName: "left"; tvLayout: TvDetailScope.contains(this); x: 20; y: 20; width: 100; height: 40 }
        FocusableCard { objectName: "right"; tvLayout: true; x: 300; y: 30; width: 100; height: 40 }
        FocusableCard { objectName: "below"; tvLayout: true; x: 200; y: 300; width: 100; height: 40 }
    }
    Item { objectName: "outside"; property bool inside: TvDetailScope.contains(this) }
}
)");
    EXPECT_NEAR(harness.read(QStringLiteral("scope"), "tvScale").toDouble(), 1000.0 / 680, 1e-9);
    EXPECT_TRUE(harness.read(QStringLiteral("left"), "tvLayout").toBool());
    EXPECT_FALSE(harness.read(QStringLiteral("outside"), "inside").toBool());
    focus("left");
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), "right");
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), "below");
    press(Qt::Key_Down); // nothing below: focus stays
    EXPECT_EQ(focusedName(), "below");
}

} // namespace
