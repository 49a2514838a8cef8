// The keyboard through a library screen (films or shows), shared by their window tests: the
// category pills, the discovery rails and the grid, in both reading directions. Items are
// found by the screen's prefix ("vod", "series").
#pragma once

#include "app_window_test.h"

namespace tavoro::testing {

class LibraryWindowTest : public AppWindowTest {
protected:
    // Into the pills and along them, Down into the rails, down to the rail of railIndex and
    // along it; then forward in Arabic (Left) and a shot.
    void walkPillsAndRail(const QString &prefix, const QString &railKey, int railIndex)
    {
        ASSERT_TRUE(tabTo(prefix + QStringLiteral("Pills")));
        QQuickItem *pillFocus = item(prefix + QStringLiteral("PillFocus"));
        ASSERT_NE(pillFocus, nullptr);
        const qreal firstPillX = pillFocus->mapToScene(QPointF(0, 0)).x();
        key(Qt::Key_Right);
        EXPECT_GT(item(prefix + QStringLiteral("PillFocus"))->mapToScene(QPointF(0, 0)).x(), firstPillX);
        key(Qt::Key_Left);
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn(prefix + QStringLiteral("Rails")));
        EXPECT_EQ(item(prefix + QStringLiteral("DiscoveryPage"))->property("railIndex").toInt(), 0);
        for (int i = railIndex; i > 0; --i)
            key(Qt::Key_Down);
        const QString railName = prefix + QStringLiteral("Rail-") + railKey;
        QQuickItem *rail = item(railName);
        ASSERT_NE(rail, nullptr);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        EXPECT_EQ(rail->property("cursor").toInt(), 2);
        key(Qt::Key_Left);
        EXPECT_EQ(rail->property("cursor").toInt(), 1);
        setLanguage(QStringLiteral("arabic"));
        QTest::qWait(300);
        ASSERT_TRUE(focusedIn(prefix + QStringLiteral("Rails")));
        rail = item(railName);
        const int before = rail->property("cursor").toInt();
        key(Qt::Key_Left); // forward in a right-to-left reading
        EXPECT_EQ(rail->property("cursor").toInt(), before + 1);
        shoot(QStringLiteral("discovery-keyboard-1280x800-dark-arabic"));
        setLanguage(QStringLiteral("english"));
        QTest::qWait(300);
    }

    // Along the grid and down a row, then forward in Arabic (Left) and a shot.
    void walkGrid(const QString &prefix)
    {
        const QString view = prefix + QStringLiteral("GridView");
        QQuickItem *grid = item(view);
        ASSERT_NE(grid, nullptr);
        grid->forceActiveFocus();
        key(Qt::Key_Right);
        EXPECT_EQ(grid->property("currentIndex").toInt(), 1);
        const int columns = item(prefix + QStringLiteral("Grid"))->property("columns").toInt();
        key(Qt::Key_Down);
        EXPECT_EQ(grid->property("currentIndex").toInt(), 1 + columns);
        setLanguage(QStringLiteral("arabic"));
        QTest::qWait(300);
        grid = item(view);
        grid->forceActiveFocus();
        const int at = grid->property("currentIndex").toInt();
        key(Qt::Key_Left);
        EXPECT_EQ(grid->property("currentIndex").toInt(), at + 1);
        shoot(QStringLiteral("category-grid-keyboard-1280x800-dark-arabic"));
        setLanguage(QStringLiteral("english"));
        QTest::qWait(300);
    }
};

} // namespace tavoro::testing
