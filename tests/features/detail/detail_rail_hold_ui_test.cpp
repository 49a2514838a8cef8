// A detail page's rail in a real window: select held on a card with a menu opens the TV options
// menu for that card and its release picks nothing; a short press opens the card on release; a
// card without a menu opens on the press itself.
#include "shared_ui_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

// the modules' plugins are imported once for the program, in tv_detail_page_ui_test.cpp

namespace {

class DetailRailHoldUi : public tavoro::testing::SharedUiTest {
protected:
    void loadRail()
    {
        ASSERT_NO_FATAL_FAILURE(load(R"(
import QtQuick
import TavoroTV.Detail
Item {
    width: 800; height: 300
    property var log: []
    DetailRail {
        objectName: "rail"
        title: "More like this"
        model: [{ title: "Alien", menuTarget: { kind: "movie", id: 3, name: "Alien", containerExtension: "mkv" } },
                { title: "Heat" }]
        card: Component { Item { property var cardData; property bool current } }
        onActivated: function(index) { parent.log = parent.log.concat(["open " + index]) }
    }
}
)"));
        QQuickItem *list = harness.find(QStringLiteral("railList"));
        ASSERT_NE(list, nullptr);
        list->forceActiveFocus();
        harness.settle();
    }
    void send(QEvent::Type type, bool repeat = false)
    {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QGuiApplication::sendEvent(harness.window(), &event);
        harness.settle();
    }
    QQuickItem *menuRow() const { return harness.findVisible(QStringLiteral("tvMenuRow0")); }
};

} // namespace

TEST_F(DetailRailHoldUi, HoldingSelectOpensTheCardsTvMenuAndItsReleasePicksNothing)
{
    ASSERT_NO_FATAL_FAILURE(loadRail());
    send(QEvent::KeyPress);
    EXPECT_TRUE(log().isEmpty()) << "a card with a menu waits for the release";
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return menuRow() != nullptr; })) << "held for 500 ms: the TV options menu";
    EXPECT_EQ(harness.read(QStringLiteral("tvMenuTitle"), "text").toString(), "Alien");
    send(QEvent::KeyRelease);
    QTest::qWait(100);
    EXPECT_NE(menuRow(), nullptr) << "the release of the hold picks nothing";
    EXPECT_TRUE(log().isEmpty()) << "nor does it open the card";
}

TEST_F(DetailRailHoldUi, AShortPressOpensOnReleaseAndARepeatFiresTheHoldAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(loadRail());
    send(QEvent::KeyPress);
    send(QEvent::KeyRelease);
    EXPECT_EQ(log(), QStringList{"open 0"});
    EXPECT_EQ(menuRow(), nullptr);

    send(QEvent::KeyPress);
    send(QEvent::KeyPress, true);
    EXPECT_NE(menuRow(), nullptr) << "a key repeat before 500 ms is a hold";
}

TEST_F(DetailRailHoldUi, ACardWithoutAMenuOpensOnThePress)
{
    ASSERT_NO_FATAL_FAILURE(loadRail());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QGuiApplication::sendEvent(harness.window(), &right);
    harness.settle();
    send(QEvent::KeyPress);
    EXPECT_EQ(log(), QStringList{"open 1"});
    send(QEvent::KeyRelease);
    EXPECT_EQ(log(), QStringList{"open 1"});
}
