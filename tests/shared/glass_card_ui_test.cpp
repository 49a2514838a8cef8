// GlassCard's resting shadow in a real window: shown for a raised card at rest, hidden while
// pointed at, and gone with the raise.
#include "qml_harness.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using tavoro::testing::QmlHarness;

TEST(GlassCard, RestingShadowShowsOnlyWhileRaisedAndNotHovered)
{
    QmlHarness harness;
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 300; height: 200
    GlassCard { objectName: "card"; x: 100; y: 50; width: 100; height: 100 }
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    QQuickItem *card = harness.find(QStringLiteral("card"));
    ASSERT_NE(card, nullptr);
    QTest::mouseMove(harness.window(), QPoint(10, 10));
    EXPECT_FALSE(harness.findVisible(QStringLiteral("cardRestingShadow")));

    card->setProperty("raised", true);
    harness.settle();
    EXPECT_TRUE(harness.findVisible(QStringLiteral("cardRestingShadow")));

    QTest::mouseMove(harness.window(), QPoint(150, 100));
    harness.settle();
    ASSERT_TRUE(card->property("hovered").toBool());
    EXPECT_FALSE(harness.findVisible(QStringLiteral("cardRestingShadow")));

    QTest::mouseMove(harness.window(), QPoint(10, 10));
    harness.settle();
    EXPECT_TRUE(harness.findVisible(QStringLiteral("cardRestingShadow")));

    card->setProperty("raised", false);
    harness.settle();
    EXPECT_FALSE(harness.findVisible(QStringLiteral("cardRestingShadow")));
}
