// The TV toast in a real window: one at a time, 4 s from its own start, dropped without a window.
#include "shared/tv_toast.h"
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TvToastUi = tavoro::testing::SharedUiTest;

const char *toastHost = R"(
import QtQuick
import TavoroTV.Shared
Item {
    function show(text) { TvToast.show(host, text) }
    function showDetached(text) { TvToast.show(detached, text) }
    readonly property string shown: TvToast.message
    Item { id: host; anchors.fill: parent }
    property Item detached: Item {}
}
)";

TEST_F(TvToastUi, ANewToastReplacesTheOldAndKeepsItsOwnFourSeconds)
{
    load(toastHost);
    QMetaObject::invokeMethod(harness.root(), "show", Q_ARG(QVariant, QStringLiteral("first")));
    harness.settle();
    EXPECT_EQ(harness.root()->property("shown").toString(), "first");
    ASSERT_NE(harness.findVisible(QStringLiteral("tvToastText")), nullptr) << harness.errors().toStdString();
    QTest::qWait(1000);
    QMetaObject::invokeMethod(harness.root(), "show", Q_ARG(QVariant, QStringLiteral("second")));
    harness.settle();
    EXPECT_EQ(harness.root()->property("shown").toString(), "second");
    QTest::qWait(3300); // 4.3 s after the first, 3.3 s after the second
    EXPECT_EQ(harness.root()->property("shown").toString(), "second");
    QTest::qWait(900);
    EXPECT_EQ(harness.root()->property("shown").toString(), "");
    EXPECT_EQ(harness.findVisible(QStringLiteral("tvToastText")), nullptr);
}

TEST_F(TvToastUi, AToastWithoutAWindowIsDropped)
{
    load(toastHost);
    QMetaObject::invokeMethod(harness.root(), "showDetached", Q_ARG(QVariant, QStringLiteral("lost")));
    harness.settle();
    EXPECT_EQ(harness.root()->property("shown").toString(), "");
}

} // namespace
