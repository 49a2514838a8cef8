// Removing a rail item through its particle dissolve, in a real window: the removal runs once
// after the dissolve, at once without effects, and still when the view goes away mid-dissolve.
#include "shared/visual_effects.h"
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ParticleDissolveUi : public tavoro::testing::SharedUiTest {
protected:
    void TearDown() override { tavoro::VisualEffects::instance()->setReducedMotion(false); }
    int removals() const { return harness.root()->property("removals").toInt(); }
    void remove() { QMetaObject::invokeMethod(harness.find(QStringLiteral("item")), "remove"); }

    static constexpr const char *rail = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property int removals: 0
    property bool shown: true
    Loader {
        objectName: "loader"
        active: shown
        sourceComponent: ParticleDissolveOnRemove {
            objectName: "item"
            trailingGap: 12
            removal: function() { removals += 1 }
            Rectangle { width: 120; height: 180; color: "#3060a0" }
        }
    }
}
)";
};

TEST_F(ParticleDissolveUi, RemovalRunsOnceAfterTheDissolveAndTheSlotCloses)
{
    load(rail);
    QQuickItem *item = harness.find(QStringLiteral("item"));
    EXPECT_DOUBLE_EQ(item->implicitWidth(), 132);
    remove();
    remove(); // a second request while busy does nothing
    QTest::qWait(400);
    EXPECT_EQ(removals(), 0);
    EXPECT_TRUE(item->property("dissolving").toBool());
    // in the second half the slot closes, and only then is the item removed
    double narrowest = item->implicitWidth();
    for (int waited = 0; waited < 5000 && removals() == 0; waited += 20) {
        narrowest = std::min(narrowest, item->implicitWidth());
        QTest::qWait(20);
    }
    EXPECT_LT(narrowest, 66);
    EXPECT_EQ(removals(), 1);
    EXPECT_FALSE(item->property("busy").toBool());
}

TEST_F(ParticleDissolveUi, WithoutEffectsTheRemovalRunsAtOnce)
{
    tavoro::VisualEffects::instance()->setReducedMotion(true);
    load(rail);
    remove();
    EXPECT_EQ(removals(), 1);
}

TEST_F(ParticleDissolveUi, AViewDisposedMidDissolveStillRemovesTheItem)
{
    load(rail);
    remove();
    QTest::qWait(300);
    harness.root()->setProperty("shown", false);
    harness.settle();
    QTest::qWait(50);
    EXPECT_EQ(removals(), 1);
}

} // namespace
