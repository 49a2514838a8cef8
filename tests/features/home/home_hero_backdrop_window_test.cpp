// The hero's backdrop over the shell's ambient background, its scrims and its fade into that
// background drawn in one pass, looks as the same content drawn through the fade mask's
// offscreen ramp under three gradient scrims: for an opaque picture and a translucent one, over
// a coloured background at a scrolled place and over the plain one the window's clearing draws.
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "qml_harness.h"
#include "shared/theme_fonts.h"
#include "test_support.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tavoro::testing {
namespace {

// the content: an opaque picture over the top and left, a translucent shape across the fade
constexpr const char *kContent = R"(
        Rectangle {
            width: parent.width * 0.7; height: parent.height
            gradient: Gradient { orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#e0a040" } GradientStop { position: 1; color: "#3070d0" } }
        }
        Rectangle { x: parent.width * 0.55; y: parent.height * 0.35; width: parent.width * 0.4; height: parent.height * 0.6; radius: 40; color: "#90ff2060" }
)";

// the backdrop as the hero drew it before: the fade mask's ramp over three gradients
constexpr const char *kReference = R"(
        Rectangle {
            anchors.fill: parent
            gradient: Gradient { orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.scrim(0.85) }
                GradientStop { position: 0.34; color: Theme.scrim(0.55) }
                GradientStop { position: 0.5; color: Theme.scrim(0.3) }
                GradientStop { position: 0.84; color: Theme.scrim(0) }
                GradientStop { position: 1.0; color: Theme.scrim(0) } }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height * 0.24
            gradient: Gradient { GradientStop { position: 0.0; color: Theme.scrim(0.5) } GradientStop { position: 1.0; color: Theme.scrim(0) } }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.height * 0.6
            gradient: Gradient { GradientStop { position: 0.0; color: Theme.scrim(0) } GradientStop { position: 1.0; color: Theme.scrim(0.6) } }
        }
)";

QByteArray scene(bool onePass, const char *start, const char *middle, const char *end, int backdropY)
{
    const QByteArray backdrop = onePass
        ? QByteArray("    HomeHeroBackdrop { id: backdrop; objectName: \"backdrop\"; y: ") + QByteArray::number(backdropY)
              + "; width: 900; height: 620\n" + kContent + "    }\n"
        : QByteArray("    FadeMask { id: backdrop; objectName: \"backdrop\"; y: ") + QByteArray::number(backdropY)
              + "; width: 900; height: 620; vertical: true; rampEnd: 0.46; endAlpha: 0; rampOnlyOffscreen: true\n" + kContent
              + kReference + "    }\n";
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
import TavoroTV.Home
Item {
    width: 900; height: 700
    AppShellAmbientBackgroundLayer {
        id: ambient
        anchors.fill: parent
        shownStart: ")") + start + R"("; shownMiddle: ")" + middle + R"("; shownEnd: ")" + end + R"("
        Component.onCompleted: GlassBackdrop.layer = ambient
        Component.onDestruction: GlassBackdrop.layer = null
    }
)" + backdrop + "}\n";
}

struct BackdropCase {
    const char *name;
    const char *start;
    const char *middle;
    const char *end;
    // the backdrop's place: above the window's top as on a scrolled page
    int y;
};

class HomeHeroBackdropLook : public ::testing::TestWithParam<BackdropCase> {
protected:
    void SetUp() override
    {
        registerThemeFonts();
        fw::provideContainer(harness.engine(), cells);
    }
    // the window as drawn once the scene is loaded
    QImage drawn(bool onePass, bool *fadeInOnePass = nullptr)
    {
        const BackdropCase &c = GetParam();
        harness.loadData(scene(onePass, c.start, c.middle, c.end, c.y));
        if (!harness.root()) {
            ADD_FAILURE() << harness.errors().toStdString();
            return {};
        }
        // the window's clearing is the plain background's colour
        harness.window()->setColor(QColor(QString::fromLatin1(c.end)));
        if (fadeInOnePass)
            *fadeInOnePass = harness.read(QStringLiteral("backdrop"), "drawsFade").toBool();
        harness.settle();
        QTest::qWait(50);
        return harness.window()->grabWindow();
    }
    fw::ProviderContainer cells;
    QmlHarness harness;
};

TEST_P(HomeHeroBackdropLook, ScrimsAndFadeInOnePassLookAsTheRampOverGradients)
{
    bool onePass = false;
    const QImage fast = drawn(true, &onePass);
    EXPECT_TRUE(onePass) << "over the shell's background the fade is drawn in the scrims' pass";
    const QImage reference = drawn(false);
    ASSERT_FALSE(fast.isNull());
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(fast.size(), reference.size());
    int most = 0;
    QPoint at;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 900; ++x) {
            const QRgb p = fast.pixel(x, y);
            const QRgb q = reference.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (d > most) {
                most = d;
                at = QPoint(x, y);
            }
        }
    // each of the reference's passes rounds to a level; the one pass rounds once
    EXPECT_LE(most, 3) << "at " << at.x() << "," << at.y();
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, HomeHeroBackdropLook,
                         ::testing::Values(BackdropCase{"ColouredScrolled", "#6a3d9a", "#1f4e3d", "#101418", -160},
                                           BackdropCase{"ColouredAtTheTop", "#b04a2a", "#2a3f6a", "#f0f2f5", 0},
                                           BackdropCase{"Plain", "#101418", "#101418", "#101418", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tavoro::testing
