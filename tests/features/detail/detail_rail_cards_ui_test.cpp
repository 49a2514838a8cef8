// The cards of a detail page's rails in a real window: each lifts by its own scale while focused
// on the television layout and marks the focus its own way (a source card with the card's ring, a
// poster or a cast photo with the poster ring); outside it no ring is drawn. A TV options menu
// still open when its rail goes away goes with it, quietly.
#include "log_capture.h"
#include "shared_ui_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

// the modules' plugins are imported once for the program, in tv_detail_page_ui_test.cpp

namespace {

// through the items' tree: a list's cards are not QObject children of the list
QQuickItem *childNamed(QQuickItem *root, const QString &name)
{
    // A null root gives null back, so lookups can be nested: if harness.find() has no such rail,
    // the search inside it ends here instead of crashing.
    if (!root)
        return nullptr;
    // The search goes depth first and tests a child before that child's own children. The root's
    // own name is not compared, and with duplicate names the first match in this order wins.
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

// Brings the keyboard focus into one of several rails on the same page, which all use the same
// inner names.
class DetailRailCardsUi : public tavoro::testing::SharedUiTest {
protected:
    // Finds the rail by its own name first and then the list inside it, because "railList" and
    // "railCard_0" occur once per rail and a search of the whole window could land in the wrong
    // one. Gives null when the rail, its list or its first card is missing, so callers must check
    // before reading properties.
    QQuickItem *focusFirstCard(const char *rail)
    {
        QQuickItem *list = childNamed(harness.find(QString::fromLatin1(rail)), QStringLiteral("railList"));
        if (!list)
            return nullptr;
        // The focus goes to the list, not to a card; the test then expects the first card to be
        // the marked one. The settle lets that change reach the card before its properties are
        // read.
        list->forceActiveFocus();
        harness.settle();
        return childNamed(list, QStringLiteral("railCard_0"));
    }
};

// Three rails stand inside DesktopTvDetailScope and the one named "desktop" stands outside it.
// "posters" and "desktop" use the same card component and the same card size, so a difference
// between them comes from the scope. The two-entry models give each television rail a neighbour
// that must stay unmarked.
const QByteArray kRails = R"(
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail
Item {
    width: 1280; height: 800
    DesktopTvDetailScope {
        anchors.fill: parent
        Column {
            width: 1000
            DetailRail { objectName: "posters"; model: [{ title: "Alien" }, { title: "Heat" }]; cardWidth: 120; cardHeight: 214; card: Component { DetailPosterCard {} } }
            DetailRail { objectName: "sources"; model: [{ name: "Alien FR" }, { name: "Alien EN" }]; cardWidth: 240; cardHeight: 92; card: Component { DetailSourceCard {} } }
            DetailRail { objectName: "cast"; model: [{ name: "Sigourney Weaver" }, { name: "Tom Skerritt" }]; cardWidth: 80; cardHeight: 120; card: Component { DetailCastCard {} } }
        }
    }
    DetailRail { objectName: "desktop"; y: 560; model: [{ title: "Alien" }]; cardWidth: 120; cardHeight: 214; card: Component { DetailPosterCard {} } }
}
)";

} // namespace

TEST_F(DetailRailCardsUi, OnTheTvLayoutEachCardLiftsByItsOwnScaleAndMarksFocusItsOwnWay)
{
    ASSERT_NO_FATAL_FAILURE(load(kRails));
    // What one rail's first card must show while focused. cardRing is the ring drawn by the card
    // itself; posterRing names an item searched for inside the card.
    struct Case {
        const char *rail;
        double scale;
        bool cardRing;
        const char *posterRing; // the ring inside the card, or none
    };
    const Case cases[] = {{"posters", 1.035, false, "posterRingLight"},
                          {"sources", 1.04, true, nullptr},
                          {"cast", 1.055, false, "posterRingLight"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rail);
        QQuickItem *card = focusFirstCard(c.rail);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->property("tvLayout").toBool());
        EXPECT_TRUE(card->property("lifted").toBool());
        // Compared without a tolerance for animation, so activeScale has to hold the full scale
        // once settle() has returned; a value still on its way, such as 1.02 of 1.035, would fail.
        EXPECT_DOUBLE_EQ(card->property("activeScale").toDouble(), c.scale);
        EXPECT_EQ(card->property("ringVisible").toBool(), c.cardRing);
        // The guard matters for "sources", whose name is null: it would turn into an empty string,
        // which equals the objectName of the first unnamed child.
        if (c.posterRing) {
            QQuickItem *ring = childNamed(card, QString::fromLatin1(c.posterRing));
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(ring->isVisible());
        }
        // the card next to it is not marked
        QQuickItem *other = childNamed(childNamed(harness.find(QString::fromLatin1(c.rail)), QStringLiteral("railList")),
                                       QStringLiteral("railCard_1"));
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->property("lifted").toBool());
        if (c.posterRing) {
            QQuickItem *ring = childNamed(other, QString::fromLatin1(c.posterRing));
            // An unfocused card may either have no ring item or keep a hidden one; both count as
            // unmarked.
            EXPECT_TRUE(ring == nullptr || !ring->isVisible());
        }
    }
}

TEST_F(DetailRailCardsUi, OnTheDesktopLayoutACardUnderThePointerShowsNoRingAndKeepsItsSize)
{
    ASSERT_NO_FATAL_FAILURE(load(kRails));
    QQuickItem *card = childNamed(harness.find(QStringLiteral("desktop")), QStringLiteral("railCard_0"));
    ASSERT_NE(card, nullptr);
    // The mouse position is given in window coordinates, so the card's centre is first mapped from
    // the card's own coordinates to the scene's.
    QTest::mouseMove(harness.window(), card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
    QTest::qWait(100);
    EXPECT_FALSE(card->property("tvLayout").toBool());
    EXPECT_TRUE(card->property("hovered").toBool());
    EXPECT_DOUBLE_EQ(card->property("activeScale").toDouble(), 1.0) << "the poster's own glass card lifts it";
    EXPECT_FALSE(card->property("ringVisible").toBool());
    EXPECT_EQ(childNamed(card, QStringLiteral("posterRingLight")), nullptr) << "no ring is even made";
}

TEST_F(DetailRailCardsUi, ATvMenuStillOpenWhenItsRailGoesAwayGoesWithItQuietly)
{
    tavoro::testing::LogCapture capture;
    ASSERT_NO_FATAL_FAILURE(load(R"(
import QtQuick
import TavoroTV.Detail
Item {
    width: 800; height: 400
    property alias shown: holder.active
    Loader {
        id: holder
        anchors.fill: parent
        sourceComponent: DetailRail {
            objectName: "rail"
            model: [{ title: "Alien", menuTarget: { kind: "movie", id: 3, name: "Alien", containerExtension: "mkv" } }]
            card: Component { Item { property var cardData; property bool current } }
        }
    }
}
)"));
    QQuickItem *list = harness.find(QStringLiteral("railList"));
    ASSERT_NE(list, nullptr);
    list->forceActiveFocus();
    harness.settle();
    // Only the press is sent, and the release waits until the menu's first row is visible. A
    // release sent straight away would make this a short press instead of a hold.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QGuiApplication::sendEvent(harness.window(), &press);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness.findVisible(QStringLiteral("tvMenuRow0")) != nullptr; }));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QGuiApplication::sendEvent(harness.window(), &release);
    harness.settle();

    // Drops what was logged while the page loaded and the menu opened, so that the check at the
    // end judges only the teardown.
    tavoro::testing::LogCapture::clear();
    // "shown" is an alias of the Loader's active property; turning it off makes the Loader give up
    // the rail while the menu is still open.
    harness.root()->setProperty("shown", false);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] {
        // Objects released with deleteLater() are destroyed only when their DeferredDelete event
        // is delivered, which a nested event loop may hold back. Delivering it here keeps the wait
        // from depending on that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Uses find() and not findVisible(), since a menu that was merely hidden would still be in
        // the tree.
        return harness.find(QStringLiteral("tvMenuRow0")) == nullptr;
    }))
        << "the menu went with its rail";
    // Leaves time for bindings or timers that outlive the rail to run and log their errors before
    // the lines are read.
    QTest::qWait(100);
    // The two texts are what the QML engine prints when a script uses a name that is gone or reads
    // a property of null.
    for (const QString &line : tavoro::testing::LogCapture::lines())
        EXPECT_FALSE(line.contains(QStringLiteral("is not defined")) || line.contains(QStringLiteral("TypeError"))) << line.toStdString();
}
