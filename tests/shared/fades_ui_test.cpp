// Fades measured on the pixels of a real window: the edge fade's alpha ramp over white content
// on black, and what lightest-mode components leave out.
#include "qml_harness.h"
#include "shared/theme_fonts.h"
#include "shared/visual_effects.h"

#include <QImage>
#include <QPoint>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using tavoro::testing::QmlHarness;

TEST(EdgeFade, EdgesFadeOverWhatIsLeftToScroll)
{
    QmlHarness harness;
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 100; color: "black"
    HorizontalScrollEdgeFade {
        width: 400; height: 100
        flickable: list
        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            orientation: ListView.Horizontal
            model: 10
            delegate: Rectangle { width: 100; height: 100; color: "white" }
        }
    }
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    QImage image = harness.window()->grabWindow();
    // at the start: the left edge is sharp, the right one fades over 24 px
    EXPECT_GT(qGray(image.pixel(1, 50)), 245);
    EXPECT_LT(qGray(image.pixel(399, 50)), 20);
    EXPECT_NEAR(qGray(image.pixel(388, 50)), 128, 24);
    EXPECT_GT(qGray(image.pixel(375, 50)), 245);

    // 10 px from the start: the left edge fades over those 10 px
    harness.find(QStringLiteral("list"))->setProperty("contentX", 10);
    harness.settle();
    image = harness.window()->grabWindow();
    EXPECT_LT(qGray(image.pixel(0, 50)), 30);
    EXPECT_NEAR(qGray(image.pixel(5, 50)), 128, 30);
    EXPECT_GT(qGray(image.pixel(12, 50)), 245);
    int previous = -1;
    for (int x = 0; x < 10; ++x) { // the ramp only rises
        const int gray = qGray(image.pixel(x, 50));
        EXPECT_GE(gray, previous) << x;
        previous = gray;
    }
}

TEST(EdgeFade, ListThatFitsHasNoFade)
{
    QmlHarness harness;
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 100; color: "black"
    HorizontalScrollEdgeFade {
        objectName: "fade"
        width: 400; height: 100
        flickable: list
        ListView {
            id: list
            anchors.fill: parent
            orientation: ListView.Horizontal
            model: 2
            delegate: Rectangle { width: 100; height: 100; color: "white" }
        }
    }
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    EXPECT_FALSE(harness.read(QStringLiteral("fade"), "masking").toBool());
}

TEST(LightestMode, NoBlurNoMarqueeMotionAndNoRestingCardShadow)
{
    tavoro::registerThemeFonts();
    auto *effects = tavoro::VisualEffects::instance();
    effects->setPerformanceMode(tavoro::VisualEffects::AnimationsAndMemory);
    QmlHarness harness;
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 300; height: 100
    TvAwareBackdropBlur { objectName: "blur"; width: 100; height: 100; backdrop: parent }
    MarqueeText { objectName: "marquee"; width: 40; height: 20; text: "A text much wider than forty pixels" }
    GlassCard { x: 150; width: 100; height: 100; raised: true }
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    EXPECT_FALSE(harness.read(QStringLiteral("blur"), "blurring").toBool());
    EXPECT_FALSE(harness.read(QStringLiteral("marquee"), "scrolling").toBool());
    EXPECT_FALSE(harness.findVisible(QStringLiteral("cardRestingShadow")));
    // the middle mode keeps them; only glows, particles and morphs go there
    for (const auto mode : {tavoro::VisualEffects::Animations, tavoro::VisualEffects::Off}) {
        effects->setPerformanceMode(mode);
        harness.settle();
        EXPECT_TRUE(harness.read(QStringLiteral("blur"), "blurring").toBool()) << mode;
        EXPECT_TRUE(harness.read(QStringLiteral("marquee"), "scrolling").toBool()) << mode;
        EXPECT_TRUE(harness.findVisible(QStringLiteral("cardRestingShadow"))) << mode;
    }
}

// With rampOnlyOffscreen the part before a lone end ramp is drawn directly and only the ramp's
// stretch goes through the offscreen pass: the picture is the whole layer's within rounding, along
// either axis, for content with translucent pieces over it (as the home hero's scrims are).
TEST(FadeMask, RampOnlyOffscreenLooksAsTheWholeLayer)
{
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        QmlHarness harness;
        harness.loadData(QStringLiteral(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 200; color: "#404040"
    Repeater {
        model: 2
        FadeMask {
            required property int index
            objectName: "fade" + index
            x: index * 200; width: 200; height: 200
            vertical: %1
            rampEnd: 0.46
            endAlpha: 0
            rampOnlyOffscreen: index === 1
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: %1 ? Gradient.Horizontal : Gradient.Vertical
                    GradientStop { position: 0; color: "#e03060" }
                    GradientStop { position: 1; color: "#20c0a0" }
                }
            }
            Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.4) }
            Rectangle { x: 30; y: 70; width: 120; height: 100; color: "white"; opacity: 0.7 }
        }
    }
}
)")
                             .arg(vertical ? QStringLiteral("true") : QStringLiteral("false"))
                             .toUtf8());
        ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
        harness.settle();
        EXPECT_TRUE(harness.read(QStringLiteral("fade1"), "endRampOnly").toBool());
        const QImage image = harness.window()->grabWindow();
        int worst = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const QRgb whole = image.pixel(x, y), split = image.pixel(x + 200, y);
                worst = std::max({worst, std::abs(qRed(whole) - qRed(split)), std::abs(qGreen(whole) - qGreen(split)),
                                  std::abs(qBlue(whole) - qBlue(split))});
            }
        }
        EXPECT_LE(worst, 2);
        // faded out at the end, untouched before the ramp
        const QPoint end = vertical ? QPoint(100, 199) : QPoint(199, 100);
        EXPECT_NEAR(qGray(image.pixel(end + QPoint(200, 0))), 0x40, 4);
        EXPECT_NE(image.pixel(10, 10), image.pixel(end));
    }
}
