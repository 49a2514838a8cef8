// Focus utilities that need no window: key predicates, the detail scope's scale and the branch
// scroll registry's ownership rule.
#include "shared/branch_scroll_registry.h"
#include "shared/tv_detail_scope.h"
#include "shared/tv_focus.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using namespace tavoro;

// These tests call the focus helpers directly, on key codes, sizes and bare QQuickItems, without a
// window or an event loop. The key and scale tests run through tables of input and expected
// result. The other two build small item trees or registrations on the stack and check who counts
// as inside the detail scope and which list a branch number leads to.
TEST(TvFocusKeys, OnlyTheFourArrowsAreDirections)
{
    struct Case {
        int key;
        bool up, down, left, right;
    };
    // Digits, page keys, Home and Select stand for the near misses that must not count as arrows.
    // The expected vertical and directional answers are worked out from the four flags, so a new
    // row needs only those.
    const Case cases[] = {
        {Qt::Key_Up, true, false, false, false},       {Qt::Key_Down, false, true, false, false},
        {Qt::Key_Left, false, false, true, false},     {Qt::Key_Right, false, false, false, true},
        {Qt::Key_8, false, false, false, false},       {Qt::Key_2, false, false, false, false},
        {Qt::Key_PageUp, false, false, false, false},  {Qt::Key_PageDown, false, false, false, false},
        {Qt::Key_Home, false, false, false, false},    {Qt::Key_Select, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(tvLogicalKeyIsUp(c.key), c.up);
        EXPECT_EQ(tvLogicalKeyIsDown(c.key), c.down);
        EXPECT_EQ(tvLogicalKeyIsLeft(c.key), c.left);
        EXPECT_EQ(tvLogicalKeyIsRight(c.key), c.right);
        EXPECT_EQ(tvLogicalKeyIsVertical(c.key), c.up || c.down);
        EXPECT_EQ(tvLogicalKeyIsDirectional(c.key), c.up || c.down || c.left || c.right);
    }
}

TEST(DesktopTvDetailScope, ScaleFillsTheWindowBetweenOneAndTwo)
{
    struct Case {
        double w, h, scale;
    };
    // The expected scale is the smaller of w/1000 and h/680, held between 1 and 2. For 1600x1000
    // that is min(1.6, 1.47), so the height decides; 1500x2000 gives min(1.5, 2.94) = 1.5; 800x500
    // would give 0.74 and is raised to 1; 3000x2000 would give 2.94 and is cut to 2.
    const Case cases[] = {{1000, 680, 1.0}, {800, 500, 1.0},   {3000, 2000, 2.0},
                          {2000, 680, 1.0}, {1600, 1000, 1000.0 / 680}, {1500, 2000, 1.5}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(desktopTvDetailScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(DesktopTvDetailScope, OnlyItemsBelowTheMarkerAreInside)
{
    QQuickItem outside;
    QQuickItem scope;
    scope.setProperty("desktopTvDetailMarker", true);
    // Declared after its parent on purpose: stack objects die in reverse order, so the child
    // leaves the scope before the scope would try to delete it.
    QQuickItem child(&scope);
    child.setParentItem(&scope);
    // Tied to the child only as a visual item, with no QObject parent, so the marker can be found
    // only by climbing the parent items.
    QQuickItem grandChild;
    grandChild.setParentItem(&child);
    EXPECT_FALSE(isDesktopTvDetail(&outside));
    EXPECT_TRUE(isDesktopTvDetail(&grandChild));
    EXPECT_FALSE(isDesktopTvDetail(nullptr));
    scope.setProperty("hosting", false); // a plain frame around a page already in the TV layout
    EXPECT_FALSE(isDesktopTvDetail(&grandChild));
}

TEST(BranchScrollRegistry, ADisposedPageKeepsTheNewerPagesRegistration)
{
    BranchScrollRegistry registry;
    QQuickItem oldList;
    QQuickItem newList;
    registry.registerList(2, &oldList);
    registry.registerList(2, &newList);
    // A new page may register before the old one is torn down. The late call from the old page
    // names a list that no longer holds branch 2, so it must change nothing; only the current
    // holder can empty the entry.
    registry.unregisterList(2, &oldList);
    EXPECT_EQ(registry.listOf(2), &newList);
    registry.unregisterList(2, &newList);
    EXPECT_EQ(registry.listOf(2), nullptr);
    registry.scrollToTop(1); // never registered: nothing happens
    registry.registerList(3, &oldList);
    registry.scrollToTop(3); // not a list in a window: nothing happens
}

} // namespace
