// The catalogue controls driven as a user drives them, with the mouse and the keyboard, in a
// real window; and the sticky header that stays put while the grid scrolls under it.
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using CatalogControlsUi = tavoro::testing::SharedUiTest;

// Each signal adds a line to log, so a test can check the order of signals as well as their
// arguments. Category 3 is the recent one, which lets a test choose a category that is not yet
// recent.
constexpr char kPills[] = R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    property var log: []
    CatalogCategoryPillsRow {
        y: 20; width: 900
        categories: [{ id: "1", name: "Action" }, { id: "2", name: "Drama" }, { id: "3", name: "Comedy" }]
        selectedCategoryId: "1"
        recentIds: ["3"]
        onDiscoveryChosen: log = log.concat(["discovery"])
        onCategoryChosen: function(id) { log = log.concat(["category " + id]) }
        onRecordRecent: function(id) { log = log.concat(["recent " + id]) }
    }
}
)";

// The ids are the positions in the array, so Drama is 5. The alias lets the test reach the picker
// from C++ to call show on it.
constexpr char kPicker[] = R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    property var log: []
    property alias picker: picker
    CatalogCategoryPicker {
        id: picker
        entries: ["Action", "Animation", "Comedy", "Crime", "Documentary", "Drama", "Family", "Fantasy",
                  "History", "Horror", "Music", "Mystery"].map(function(n, i) { return { id: String(i), name: n } })
        onPicked: function(id) { log = log.concat(["picked " + id]) }
        onDismissed: log = log.concat(["dismissed"])
    }
}
)";

// The header is the only control here, and it logs just the mode, so one choice must leave exactly
// one entry.
constexpr char kSort[] = R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    property var log: []
    CatalogSortHeader {
        x: 40; y: 40
        kind: "vod"
        currentMode: "provider"
        onModeChosen: function(mode) { log = log.concat([mode]) }
    }
}
)";

} // namespace

TEST_F(CatalogControlsUi, PillsReportTheirChoiceAndTheMenuPillRecordsARecentFirst)
{
    load(kPills);
    clickVisible("pillFavorites");
    clickVisible("pillDiscovery");
    clickVisible("pillDownloaded");
    clickVisible("pillCategories");
    waitForPopup();
    // the recent category is offered first, then every category
    clickVisible("pickerRow-2");
    waitForPopup();
    // The favourites and downloaded pills report through the same signal as real categories, with
    // reserved ids. Drama, chosen in the menu, gives two entries, and recent 2 has to come before
    // category 2.
    EXPECT_EQ(log(), (QStringList{"category __favorites__", "discovery", "category __downloaded__", "recent 2", "category 2"}));
}

TEST_F(CatalogControlsUi, PickerIsDrivenByTheKeyboard)
{
    load(kPicker);
    auto *picker = harness.root()->property("picker").value<QObject *>();
    ASSERT_NE(picker, nullptr);
    QMetaObject::invokeMethod(picker, "show");
    waitForFocus("pickerSearch");
    // twelve entries: searchable, the field has the focus; "dr" leaves Drama only
    QTest::keyClick(harness.window(), 'd');
    QTest::keyClick(harness.window(), 'r');
    // Rows are named after the entry's id, not their position, so pickerRow-0 is Action. Its
    // disappearance shows that the filter has been applied; pressing Return earlier could pick
    // from the unfiltered list.
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness.findVisible(QStringLiteral("pickerRow-0")) == nullptr; }));
    // With Drama the only row left, Down has nowhere to go, and Return must still pick id 5.
    harness.sendKey(Qt::Key_Down);
    harness.sendKey(Qt::Key_Return);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return !log().isEmpty(); }));
    EXPECT_EQ(log(), QStringList{"picked 5"});
    waitForPopup();

    QMetaObject::invokeMethod(picker, "show");
    waitForFocus("pickerSearch");
    harness.sendKey(Qt::Key_Escape);
    // Waits for a second entry rather than a non-empty log, because the first pick is still in it.
    // Escape has to add dismissed and no further pick.
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return log().size() == 2; }));
    EXPECT_EQ(log(), (QStringList{"picked 5", "dismissed"}));
}

TEST_F(CatalogControlsUi, SortHeaderOpensWithTheKeyboardAndPicksWithTheMouse)
{
    load(kSort);
    // Starts the focus at the window's content item, so that one Tab lands on the header, the
    // first control in the tab order.
    harness.window()->contentItem()->forceActiveFocus();
    harness.sendKey(Qt::Key_Tab);
    QQuickItem *header = harness.find(QStringLiteral("sortHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->hasActiveFocus());
    harness.sendKey(Qt::Key_Return);
    waitForPopup();
    // In this menu the row ids are the sort modes themselves, so the row's name carries the value
    // that modeChosen reports.
    clickVisible("pickerRow-rating");
    waitForPopup();
    EXPECT_EQ(log(), QStringList{"rating"});
    // the mouse opens it too; a click outside closes it without a choice (a loaded machine may
    // still be playing the first menu's exit)
    using tavoro::testing::waitUntil;
    // The first menu's rows must be gone before the header is clicked, otherwise the next wait
    // could be satisfied by the menu that is closing.
    ASSERT_TRUE(waitUntil([&] { return harness.findVisible(QStringLiteral("pickerRow-rating")) == nullptr; }));
    harness.click(header);
    EXPECT_TRUE(waitUntil([&] { return harness.findVisible(QStringLiteral("pickerRow-title")) != nullptr; }));
    waitForPopup();
    // A point near the bottom left corner of the 900 by 700 page, well away from the header at 40,
    // 40 and from the menu it opens.
    QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 690));
    EXPECT_TRUE(waitUntil([&] { return harness.findVisible(QStringLiteral("pickerRow-title")) == nullptr; }));
    // The log still holds only the first choice, so closing by an outside click reported no mode.
    EXPECT_EQ(log(), QStringList{"rating"});
}

TEST_F(CatalogControlsUi, StickyHeaderStaysAtTheTopWhileTheGridScrollsBelowIt)
{
    // The grid fills the whole page and runs under the header. Only its top margin, equal to the
    // header's height, keeps the first row clear of it at rest.
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 900; height: 700
    GridView {
        id: grid
        objectName: "grid"
        anchors.fill: parent
        topMargin: CatalogControls.stickyScrollTopInset
        cellWidth: 150; cellHeight: 220
        model: 120
        delegate: Rectangle { objectName: "cell" + index; required property int index; width: 140; height: 210; color: "#405060" }
    }
    CatalogStickyHeaderSurface {
        objectName: "header"
        width: parent.width
        height: CatalogControls.stickyScrollTopInset
        Item { objectName: "headerRow"; x: 28; y: CatalogControls.stickyHeaderTopGap + 8; width: 400; height: 38 }
    }
}
)");
    // Gives an item's top edge in window coordinates. A missing item gives -1, which matches none
    // of the positions expected below, so it fails the comparison instead of crashing.
    auto sceneY = [&](const char *name) {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    EXPECT_DOUBLE_EQ(harness.find(QStringLiteral("header"))->height(), 140);
    // The header sits at 0 and its row at the top gap plus 8: 76 + 8 = 84.
    EXPECT_DOUBLE_EQ(sceneY("headerRow"), 84);
    EXPECT_DOUBLE_EQ(sceneY("cell0"), 140); // the first row starts below the header
    QObject *grid = harness.find(QStringLiteral("grid"));
    // Moves relative to the current contentY, because a list with a top margin rests at a negative
    // value: -140 here, so this scrolls to 360.
    grid->setProperty("contentY", grid->property("contentY").toDouble() + 500);
    harness.settle();
    EXPECT_DOUBLE_EQ(sceneY("header"), 0);
    EXPECT_DOUBLE_EQ(sceneY("headerRow"), 84);
    // The cell has moved up by the full 500 to -360 while the header and its row kept their
    // places, so only the grid's content scrolled.
    EXPECT_DOUBLE_EQ(sceneY("cell0"), 140 - 500);
}
