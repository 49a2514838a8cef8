// The programme card in a real window: a day's lines come a few a frame however many the window
// wants at once (a day of lines, a page down), and made lines far from the window are left out
// of the frames drawn.
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TavoroTV_SportsPlugin)
Q_IMPORT_QML_PLUGIN(TavoroTV_SharedPlugin)
Q_IMPORT_QML_PLUGIN(TavoroTV_L10nPlugin)
Q_IMPORT_QML_PLUGIN(TavoroTV_FrameworkPlugin)

namespace tavoro::testing {
namespace {

// a card whose view is 1600 px tall (some thirty lines), moved by `at`; `day` brings its 60 lines,
// in three titled sections of twenty when `sectioned`
const QByteArray kCardQml = R"(
import QtQuick
import TavoroTV.Sports
Item {
    width: 900; height: 800
    property real at: 0
    property bool day: false
    property bool sectioned: false
    readonly property var dayLines: {
        const out = []
        for (let i = 0; day && i < 60; ++i)
            out.push({ id: "fx-" + i, row: i, home: "Home " + i, away: "Away " + i, kickoff: "12:00" })
        return out
    }
    SportsHubProgrammeCard {
        id: card
        objectName: "card"
        width: 860
        viewTop: parent.at
        viewBottom: parent.at + 1600
        sectioned: parent.sectioned
        days: [{ label: "Today", selected: true, day: 0 }]
        lines: parent.sectioned ? [] : parent.dayLines
        sections: !parent.sectioned || parent.dayLines.length === 0 ? []
            : [0, 1, 2].map(s => ({ title: "League " + s, plain: true, lines: parent.dayLines.slice(20 * s, 20 * s + 20) }))
    }
}
)";

// the day's lines as one block, or in sections with titles between them
class SportsHubProgrammeCardUi : public SharedUiTest, public ::testing::WithParamInterface<bool> {
protected:
    QQuickItem *card() const { return harness.find(QStringLiteral("card")); }
    QQuickItem *line(int row) const { return harness.find(QStringLiteral("sportsLine%1").arg(row)); }
    int madeCount() const
    {
        int count = 0;
        for (int row = 0; row < 60; ++row)
            count += line(row) ? 1 : 0;
        return count;
    }
    // the most lines made from one frame on screen to the next, over `count` frames from the
    // action on (the lines it makes at once count in the first); the card's own count need not
    // start with the test's, so one such stretch can hold two frames' shares
    int mostMadeInAFrame(const std::function<void()> &action, int count)
    {
        int before = madeCount();
        int most = 0;
        int frames = 0;
        QObject context;
        QObject::connect(harness.window(), &QQuickWindow::frameSwapped, &context, [&] {
            const int now = madeCount();
            most = std::max(most, now - before);
            before = now;
            ++frames;
        }, Qt::QueuedConnection);
        action();
        EXPECT_TRUE(waitUntil([&] {
            harness.window()->update();
            return frames >= count;
        }));
        return most;
    }
    bool waitForLine(int row)
    {
        return waitUntil([&] {
            harness.window()->update();
            return line(row) != nullptr;
        });
    }
    // the line's Loader, whose opacity leaves it out of the drawing
    qreal drawn(int row) const { return line(row)->parentItem()->opacity(); }
    void loadCard()
    {
        load(kCardQml);
        ASSERT_NE(card(), nullptr) << harness.errors().toStdString();
        harness.root()->setProperty("sectioned", GetParam());
    }
};

TEST_P(SportsHubProgrammeCardUi, ADaysLinesComeAFewAFrameAndAllInTheEnd)
{
    loadCard();
    const int perFrame = card()->property("linesPerFrame").toInt();
    ASSERT_GT(perFrame, 0);
    // the view's thirty lines are wanted all at once
    EXPECT_LE(mostMadeInAFrame([&] { harness.root()->setProperty("day", true); }, 20), 2 * perFrame);
    EXPECT_TRUE(waitUntil([&] {
        harness.window()->update();
        return madeCount() == 60;
    }, std::chrono::seconds(60))) << madeCount() << " lines made";
}

TEST_P(SportsHubProgrammeCardUi, APageDownMakesItsLinesOverFramesAndMadeLinesFarAwayAreNotDrawn)
{
    loadCard();
    const int perFrame = card()->property("linesPerFrame").toInt();
    harness.root()->setProperty("day", true);
    ASSERT_TRUE(waitForLine(25));
    // a jump far down the day, to lines not made yet
    EXPECT_LE(mostMadeInAFrame([&] { harness.root()->setProperty("at", 2400); }, 12), 2 * perFrame);
    const int firstThere = int(2400 / card()->property("spec").toMap().value(QStringLiteral("height")).toDouble());
    ASSERT_TRUE(waitForLine(firstThere + 10)) << "the window's lines are all made in the end";
    // the lines of the first view, a view above, are made and not drawn; those shown are
    EXPECT_EQ(drawn(0), 0.0);
    EXPECT_EQ(drawn(firstThere + 5), 1.0);
    // every made line is drawn just when it lies in the card's drawn band, whatever section
    // holds it, as the window goes on down the day
    for (int at = 2400; at <= 4000; at += 80) {
        harness.root()->setProperty("at", at);
        harness.settle();
        const qreal top = card()->property("drawTop").toReal();
        const qreal bottom = card()->property("drawBottom").toReal();
        for (int row = 0; row < 60; ++row) {
            QQuickItem *made = line(row);
            if (!made)
                continue;
            const qreal y = made->parentItem()->mapToItem(card(), QPointF(0, 0)).y();
            EXPECT_EQ(drawn(row), y + made->parentItem()->height() >= top && y <= bottom ? 1.0 : 0.0)
                << "line " << row << " at " << y << ", the band " << top << "-" << bottom;
        }
    }
    harness.root()->setProperty("at", 0);
    harness.settle();
    EXPECT_EQ(drawn(0), 1.0) << "drawn again once the window is back";
}

TEST_P(SportsHubProgrammeCardUi, DownFromTheDayTabReachesTheFirstLineEvenBeforeItsTurnToBeMade)
{
    loadCard();
    QQuickItem *tab = harness.find(QStringLiteral("sportsDay0"));
    ASSERT_NE(tab, nullptr);
    tab->forceActiveFocus();
    // the day's lines handed over, and Down pressed before a frame was drawn
    harness.root()->setProperty("day", true);
    harness.sendKey(Qt::Key_Down);
    QQuickItem *focused = harness.window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    QQuickItem *first = line(0);
    const bool onFirst = first && (focused == first || first->isAncestorOf(focused));
    EXPECT_TRUE(onFirst || focused == tab) << "Down went to " << focused->objectName().toStdString();
    if (!onFirst) {
        // the line's turn had not come: the focus waited on the tab, and the next Down goes in
        ASSERT_TRUE(waitForLine(0));
        harness.sendKey(Qt::Key_Down);
        focused = harness.window()->activeFocusItem();
        EXPECT_TRUE(focused && line(0)->isAncestorOf(focused)) << (focused ? focused->objectName().toStdString() : "");
    }
}

// A line's optional parts are made only for the lines that show them, bound to the line once
// made; a line without crests shows a shield for each side; a hub control that reveals itself
// makes its motions on its first reveal and brings its scrolling area to it.
const QByteArray kLinesQml = R"(
import QtQuick
import TavoroTV.Sports
Flickable {
    width: 900; height: 300
    contentHeight: 3000
    Column {
        width: 860
        SportsHubLineView { objectName: "plain"; width: parent.width; line: ({ id: "a", row: 1, home: "Home", away: "Away", kickoff: "12:00" }) }
        SportsHubLineView { objectName: "replay"; width: parent.width; line: ({ id: "b", row: 2, home: "Home", away: "Away", kickoff: "12:00", replay: true }) }
        SportsHubLineView { objectName: "pending"; width: parent.width; line: ({ id: "c", row: 3, home: "Home", away: "Away", kickoff: "12:00", guidePending: true }) }
    }
    SportsHubFocusable { objectName: "far"; y: 2000; width: 100; height: 40; revealOnFocus: true }
}
)";

class SportsHubLinePartsUi : public SharedUiTest {
protected:
    QQuickItem *named(const QString &name) const { return harness.find(name); }
    // the shields drawn in place of the crests under an item
    int shieldsShown(QQuickItem *under) const
    {
        int count = 0;
        for (QQuickItem *child : under->childItems()) {
            if (child->property("name").toString() == QLatin1String("shield") && child->isVisible())
                ++count;
            count += shieldsShown(child);
        }
        return count;
    }
};

TEST_F(SportsHubLinePartsUi, OptionalPartsComeOnlyWithTheLinesThatShowThemAndFollowTheirFocus)
{
    load(kLinesQml);
    QQuickItem *plain = named(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr) << harness.errors().toStdString();
    EXPECT_EQ(plain->findChild<QQuickItem *>(QStringLiteral("sportsLineReplay")), nullptr);
    EXPECT_EQ(plain->findChild<QQuickItem *>(QStringLiteral("sportsLineGuidePending1")), nullptr);
    EXPECT_EQ(shieldsShown(plain), 2) << "a shield for each side without a crest";

    auto *pill = named(QStringLiteral("replay"))->findChild<QQuickItem *>(QStringLiteral("sportsLineReplay"));
    ASSERT_NE(pill, nullptr);
    EXPECT_GT(pill->width(), 0.0);
    EXPECT_GT(pill->height(), 0.0);
    const QVariant unfocused = pill->property("color");
    named(QStringLiteral("sportsLineFocus2"))->forceActiveFocus();
    harness.settle();
    EXPECT_TRUE(pill->property("focused").toBool()) << "the pill follows its line's focus";
    EXPECT_NE(pill->property("color"), unfocused);
    EXPECT_EQ(named(QStringLiteral("replay"))->findChild<QQuickItem *>(QStringLiteral("sportsLineGuidePending2")), nullptr);

    EXPECT_NE(named(QStringLiteral("pending"))->findChild<QQuickItem *>(QStringLiteral("sportsLineGuidePending3")), nullptr);
    EXPECT_EQ(named(QStringLiteral("pending"))->findChild<QQuickItem *>(QStringLiteral("sportsLineReplay")), nullptr);
}

TEST_F(SportsHubLinePartsUi, AControlThatRevealsItselfBringsItsAreaToItsMiddle)
{
    load(kLinesQml);
    QQuickItem *far = named(QStringLiteral("far"));
    ASSERT_NE(far, nullptr) << harness.errors().toStdString();
    EXPECT_EQ(far->property("revealMotion").value<QObject *>(), nullptr) << "no motions before the first reveal";
    far->forceActiveFocus();
    // its middle, 2020, in the middle of the view
    const qreal middle = 2020 - harness.root()->property("height").toReal() / 2;
    EXPECT_TRUE(waitUntil([&] {
        harness.window()->update();
        return qAbs(harness.root()->property("contentY").toReal() - middle) < 1;
    })) << harness.root()->property("contentY").toReal() << " for " << middle;
    EXPECT_NE(far->property("revealMotion").value<QObject *>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Blocks, SportsHubProgrammeCardUi, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Sectioned" : "OneBlock"; });

} // namespace
} // namespace tavoro::testing
