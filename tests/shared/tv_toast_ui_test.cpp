// The TV toast in a real window: one at a time, 4 s from its own start, dropped without a window.
#include "shared/tv_toast.h"
#include "shared_ui_fixture.h"

#include <QElapsedTimer>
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
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    QMetaObject::invokeMethod(harness.root(), "show", Q_ARG(QVariant, QStringLiteral("second")));
    harness.settle();
    EXPECT_EQ(harness.root()->property("shown").toString(), "second");
    // past the first toast's four seconds; a loaded machine may already be past the second's
    // (a coarse timer may fire up to 5 % early: 3.8 s)
    QTest::qWait(int(std::max<qint64>(0, 3300 - sinceSecond.elapsed())));
    if (sinceSecond.elapsed() < 3700)
        EXPECT_EQ(harness.root()->property("shown").toString(), "second");
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return harness.root()->property("shown").toString().isEmpty(); }));
    EXPECT_GE(sinceSecond.elapsed(), 3700);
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
