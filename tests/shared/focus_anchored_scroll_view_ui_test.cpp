// The anchored scroll view in a real window: a section that grows above the focused control
// leaves that control where it was on screen; without anchoring it is pushed down.
#include "shared_ui_fixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

class FocusAnchoredScrollViewUi : public tavoro::testing::SharedUiTest {
protected:
    void loadPage(bool anchoring)
    {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 300
    property var log: []
    FocusAnchoredScrollView {
        objectName: "view"
        width: 400; height: 300
        clip: true
        anchoring: )") + (anchoring ? "true" : "false") + R"(
        contentHeight: column.height
        Column {
            id: column
            width: parent.width
            Rectangle { objectName: "late"; width: 400; height: 0; color: "gray" }
            Repeater {
                model: 20
                Rectangle {
                    required property int index
                    objectName: "row" + index
                    width: 400; height: 80
                    activeFocusOnTab: true
                    color: activeFocus ? "steelblue" : "white"
                }
            }
        }
    }
}
)");
    }
    qreal screenY(const char *name) const { return harness.find(QString::fromLatin1(name))->mapToScene(QPointF(0, 0)).y(); }
    void grow(qreal height)
    {
        harness.find(QStringLiteral("late"))->setHeight(height);
        harness.settle();
        QTest::qWait(30);
        harness.settle();
    }
};

} // namespace

TEST_F(FocusAnchoredScrollViewUi, AGrowingSectionAboveLeavesTheFocusedRowInPlace)
{
    ASSERT_NO_FATAL_FAILURE(loadPage(true));
    QQuickItem *view = harness.find(QStringLiteral("view"));
    view->setProperty("contentY", 200);
    harness.find(QStringLiteral("row4"))->forceActiveFocus();
    harness.settle();
    const qreal before = screenY("row4");
    grow(120);
    EXPECT_NEAR(screenY("row4"), before, 1.0);
    EXPECT_NEAR(view->property("contentY").toReal(), 320, 1.0);
    // shrinking gives the space back the same way
    grow(40);
    EXPECT_NEAR(screenY("row4"), before, 1.0);
    // near the top the view cannot scroll past its start
    view->setProperty("contentY", 0);
    harness.find(QStringLiteral("row0"))->forceActiveFocus();
    harness.settle();
    grow(0);
    EXPECT_NEAR(view->property("contentY").toReal(), 0, 1.0);
}

TEST_F(FocusAnchoredScrollViewUi, WithoutAnchoringTheRowsArePushedDown)
{
    ASSERT_NO_FATAL_FAILURE(loadPage(false));
    QQuickItem *view = harness.find(QStringLiteral("view"));
    view->setProperty("contentY", 200);
    harness.find(QStringLiteral("row4"))->forceActiveFocus();
    harness.settle();
    const qreal before = screenY("row4");
    grow(120);
    EXPECT_NEAR(screenY("row4"), before + 120, 1.0);
}
