// Rendered shapes and glass components in a real window: fill colours, squircle corners and
// sizes measured on the pixels.
#include "qml_harness.h"
#include "shared/app_theme.h"
#include "shared/theme_fonts.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>

// the one import of the plugins for the whole program: a second, in a file that a unity build
// puts in the same batch, is a redefinition
Q_IMPORT_QML_PLUGIN(TavoroTV_SharedPlugin)
Q_IMPORT_QML_PLUGIN(TavoroTV_L10nPlugin)

using tavoro::testing::QmlHarness;

namespace {

class ShapeRender : public ::testing::Test {
protected:
    void SetUp() override { tavoro::registerThemeFonts(); }

    QImage render(const QByteArray &qml)
    {
        harness.loadData(qml);
        EXPECT_NE(harness.root(), nullptr) << harness.errors().toStdString();
        harness.settle();
        return harness.window() ? harness.window()->grabWindow() : QImage();
    }

    QmlHarness harness;
};

bool shapeRenderNear(QRgb actual, QRgb expected, int tolerance = 2)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

TEST_F(ShapeRender, SurfaceFillIsTheGivenColour)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 300; color: "black"
    ShapeSurface { x: 20; y: 20; width: 200; height: 120; radius: 22; color: "#3366cc" }
    ShapeSurface { x: 20; y: 160; width: 200; height: 120; radius: 22; color: Qt.rgba(1, 1, 1, 0.12) }
}
)");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shapeRenderNear(image.pixel(120, 80), qRgb(0x33, 0x66, 0xcc))) << std::hex << image.pixel(120, 80);
    // white at 0.12 over black
    EXPECT_TRUE(shapeRenderNear(image.pixel(120, 220), qRgb(31, 31, 31))) << std::hex << image.pixel(120, 220);
    // outside the corner stays black
    EXPECT_TRUE(shapeRenderNear(image.pixel(21, 21), qRgb(0, 0, 0), 8));
}

// The halo's radial fill and the sheen's gradient between two points, read on the pixels.
TEST_F(ShapeRender, RadialAndPointToPointGradientsFillWhereTheyReach)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 300; color: "black"
    ShapeSurface {
        x: 20; y: 20; width: 340; height: 80; radius: 16
        gradientFrom: Qt.point(0.5, 0.35)
        gradientRadius: 0.95
        gradient: [{ position: 0, color: Qt.rgba(1, 1, 1, 1) }, { position: 1, color: Qt.rgba(1, 1, 1, 0) }]
    }
    ShapeSurface {
        x: 20; y: 140; width: 200; height: 100; radius: 16
        gradientFrom: Qt.point(0, 0)
        gradientTo: Qt.point(0.65, 0.55)
        gradient: [{ position: 0, color: Qt.rgba(1, 1, 1, 1) }, { position: 1, color: Qt.rgba(1, 1, 1, 0) }]
    }
}
)");
    ASSERT_FALSE(image.isNull());
    // radial: brightest at its centre (190, 48), the same a given distance away on either axis,
    // black past its radius of 76
    const int centre = qRed(image.pixel(190, 48));
    EXPECT_GE(centre, 245);
    EXPECT_NEAR(qRed(image.pixel(190 + 38, 48)), 128, 8);
    EXPECT_NEAR(qRed(image.pixel(190, 48 + 38)), 128, 8);
    EXPECT_NEAR(qRed(image.pixel(190 - 38, 48)), 128, 8);
    EXPECT_LE(qRed(image.pixel(190 + 80, 50)), 2);
    EXPECT_LE(qRed(image.pixel(30, 90)), 2);
    // point to point: bright near the top left, gone past (0.65, 0.55) of the box
    EXPECT_GE(qRed(image.pixel(26, 146)), 200);
    EXPECT_LE(qRed(image.pixel(20 + 140, 140 + 60)), 2);
    EXPECT_LE(qRed(image.pixel(20 + 190, 140 + 90)), 2);
}

TEST_F(ShapeRender, SquircleCornerIsNotACircularArc)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 200; color: "black"
    ShapeSurface { x: 20; y: 20; width: 160; height: 120; radius: 22; squircle: true; color: "white" }
    ShapeSurface { x: 220; y: 20; width: 160; height: 120; radius: 22; squircle: false; color: "white" }
}
)");
    ASSERT_FALSE(image.isNull());
    // the pixel 1 from the left side and 12 below the top: inside the squircle, outside the arc
    EXPECT_GT(qGray(image.pixel(20 + 1, 20 + 12)), 120);
    EXPECT_LT(qGray(image.pixel(220 + 1, 20 + 12)), 40);
    // the middles are equal
    EXPECT_EQ(image.pixel(100, 80), image.pixel(300, 80));
}

TEST_F(ShapeRender, PillWidthFollowsItsLabel)
{
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Row {
    GlassPill { objectName: "label"; label: "Discovery" }
    GlassPill { objectName: "asset"; label: "Favorites"; iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/heart.svg" }
    Text { objectName: "measure"; text: "Discovery"; font: Theme.inter(12, Font.Medium) }
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    const qreal labelWidth = harness.read(QStringLiteral("measure"), "implicitWidth").toReal();
    // the pill plus its trailing 8 of space
    EXPECT_NEAR(harness.read(QStringLiteral("label"), "implicitWidth").toReal(), labelWidth + 36 + 8, 0.5);
    EXPECT_NEAR(harness.read(QStringLiteral("asset"), "implicitWidth").toReal(), 44 + 8, 0.5);
}

// Bindings through the Theme facade follow the appearance, colours on the selected fill too.
TEST_F(ShapeRender, ThemeBindingsFollowTheAppearance)
{
    harness.loadData(R"(
import QtQuick
import TavoroTV.Shared
Item {
    objectName: "probe"
    property color onFill: Theme.contentOnSelectedFill
    property color tint: Theme.monoOverlay(0.5)
}
)");
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    QObject *theme = tavoro::AppTheme::instance();
    for (const bool light : {true, false}) {
        theme->setProperty("isLight", light);
        harness.settle();
        EXPECT_EQ(harness.root()->property("onFill").value<QColor>().rgba(), light ? 0xFFFFFFFFu : 0xFF000000u);
        EXPECT_EQ(qRed(harness.root()->property("tint").value<QColor>().rgba()), light ? 0 : 255);
    }
}

TEST_F(ShapeRender, WideShadowFadesOutOfItsCornersWithoutStreaks)
{
    for (const char *squircle : {"true", "false"}) {
        const QImage image = render(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 1280; height: 800; color: "white"
    ShapeShadow { x: 410; y: 48; width: 460; height: 704; radius: 26; squircle: )") + squircle + R"(
                  color: Qt.rgba(0, 0, 0, 0.45); blur: 48; offsetY: 24 }
}
)");
        ASSERT_FALSE(image.isNull());
        // on rays out of the lower corners' centres the shadow only gets lighter (a blur reaching
        // deeper inside than the corner's radius once drew streaks there)
        for (const int side : {-1, 1}) {
            const QPointF centre = side < 0 ? QPointF(410 + 26, 776 - 26) : QPointF(870 - 26, 776 - 26);
            for (int degrees = 95; degrees <= 175; degrees += 5) {
                const qreal a = qDegreesToRadians(qreal(degrees));
                int previous = -1;
                for (int r = 0; r < 46; ++r) {
                    const QPoint p = (centre + QPointF(-side * std::cos(a) * r, std::sin(a) * r)).toPoint();
                    const int gray = qGray(image.pixel(p));
                    EXPECT_GE(gray + 3, previous) << "squircle " << squircle << " at " << p.x() << "," << p.y();
                    previous = std::max(previous, gray);
                }
            }
        }
    }
}

// The settings cards' faint fills: a squircle at a few percent white still shows, inside and
// along its border.
TEST_F(ShapeRender, FaintSquircleFillAndBorderShow)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 640; height: 260; color: "black"
    ShapeSurface { x: 20; y: 20; width: 600; height: 220; radius: 14; squircle: true; color: Qt.rgba(1, 1, 1, 0.055)
                   borderColor: Qt.rgba(1, 1, 1, 0.05); borderWidth: 1 }
}
)");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shapeRenderNear(image.pixel(320, 130), qRgb(14, 14, 14))) << std::hex << image.pixel(320, 130);
    EXPECT_GT(qGray(image.pixel(320, 20)), 10) << std::hex << image.pixel(320, 20);
}

// A translucent surface lying on another whose fill leaves out the part under it (and fills that
// part with its colour composed over the one below) draws what the two blended draw, to a rounding:
// no seam, gap or doubled band where the pieces meet, over a plain and over a coloured ground.
TEST_F(ShapeRender, CutOutSurfaceUnderATranslucentBlockDrawsTheBlendedPixels)
{
    struct Case {
        const char *ground;
        const char *under;
        const char *blockX;
    };
    for (const Case &c : {Case{"black", "Qt.rgba(1, 1, 1, 0.3)", "37"}, Case{"#3a5f8c", "Qt.rgba(1, 1, 1, 0.3)", "37.5"},
                          Case{"white", "Qt.rgba(0, 0, 0, 0.3)", "41.25"}}) {
        // the same scene twice: on the left drawn plainly, on the right with the cut-outs
        const QByteArray qml = QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 640; height: 200; color: ")") + c.ground + R"("
    Repeater {
        model: 2
        Item {
            required property int index
            x: index * 320 + 10; y: 20; width: 300; height: 140
            readonly property color under: )" + c.under + R"(
            readonly property rect hole: Qt.rect(block.x + 10, block.y + 2, block.width - 20, block.height - 4)
            ShapeSurface {
                anchors.fill: parent
                squircle: false
                radius: 16
                color: parent.under
                cutouts: parent.index === 1 ? [parent.hole] : []
            }
            ShapeSurface {
                id: block
                x: )" + c.blockX + R"(; y: 30; width: 201; height: 80
                squircle: false
                radius: 10
                color: Qt.rgba(0.2, 0.9, 0.4, 0.4)
                borderWidth: 1
                borderColor: Qt.rgba(1, 1, 1, 0.5)
                cutouts: parent.index === 1 ? [Qt.rect(10, 2, width - 20, height - 4)] : []
                cutoutBackdrop: parent.under
            }
        }
    }
}
)";
        const QImage image = render(qml);
        ASSERT_FALSE(image.isNull());
        int worst = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb plain = image.pixel(x, y), cut = image.pixel(x + 320, y);
                worst = std::max({worst, std::abs(qRed(plain) - qRed(cut)), std::abs(qGreen(plain) - qGreen(cut)),
                                  std::abs(qBlue(plain) - qBlue(cut))});
            }
        EXPECT_LE(worst, 2) << c.ground << " block at " << c.blockX;
    }
}

// A translucent surface blends each pixel inside it once: where its plain middle meets the bands
// along its sides and its corner pieces, no seam is left uncovered or covered twice, whether it
// lies on whole pixels or not, scaled (a card pointed at grows), squircle or circular, with a
// cut-out filled over a backdrop or without.
TEST_F(ShapeRender, TranslucentFillBlendsEveryInsidePixelOnce)
{
    struct Case {
        const char *x;
        const char *scale;
        const char *squircle;
        const char *cutout;
    };
    for (const Case &c : {Case{"20", "1", "true", "false"}, Case{"20.5", "1", "false", "false"}, Case{"20.3", "1.0225", "false", "true"},
                          Case{"19.75", "1.03", "true", "true"}}) {
        const QImage image = render(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 200; color: "black"
    ShapeSurface {
        objectName: "surface"
        x: )") + c.x + R"(; y: 30.25; width: 340; height: 120
        scale: )" + c.scale + R"(
        radius: 18
        squircle: )" + c.squircle + R"(
        color: Qt.rgba(1, 1, 1, 0.5)
        cutouts: )" + c.cutout + R"( ? [Qt.rect(30, 20, 150, 60)] : []
        cutoutBackdrop: Qt.rgba(0, 0, 0, 1)
    }
}
)");
        ASSERT_FALSE(image.isNull());
        auto *surface = harness.root()->findChild<QQuickItem *>(QStringLiteral("surface"));
        ASSERT_NE(surface, nullptr);
        const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        // the corners bend over 1.5 radii at most (squircle), scaled
        const qreal corner = 1.5 * 18 * surface->scale() + 2;
        int off = 0;
        QString first;
        for (int y = int(std::ceil(box.top() + 2)); y < int(box.bottom() - 2); ++y)
            for (int x = int(std::ceil(box.left() + 2)); x < int(box.right() - 2); ++x) {
                const bool inCorner = (x < box.left() + corner || x > box.right() - corner) && (y < box.top() + corner || y > box.bottom() - corner);
                if (inCorner)
                    continue;
                // white at 0.5 over black, and in the cut-out the same composed over black
                if (!shapeRenderNear(image.pixel(x, y), qRgb(128, 128, 128), 1)) {
                    if (off++ == 0)
                        first = QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(image.pixel(x, y), 0, 16);
                }
            }
        EXPECT_EQ(off, 0) << "x " << c.x << " scale " << c.scale << " squircle " << c.squircle << " cut-out " << c.cutout
                          << "; first " << first.toStdString();
    }
}

// Without a backdrop the cut-out stays empty: the ground shows through.
TEST_F(ShapeRender, CutOutWithoutBackdropLeavesTheGround)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 300; height: 200; color: "black"
    ShapeSurface { x: 20; y: 20; width: 260; height: 160; radius: 16; color: "white"; cutouts: [Qt.rect(60, 40, 100, 60)] }
}
)");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shapeRenderNear(image.pixel(20 + 110, 20 + 70), qRgb(0, 0, 0)));
    EXPECT_TRUE(shapeRenderNear(image.pixel(20 + 30, 20 + 70), qRgb(255, 255, 255)));
    EXPECT_TRUE(shapeRenderNear(image.pixel(20 + 110, 20 + 120), qRgb(255, 255, 255)));
}

// Shadows of one size and look share their triangles: two draw alike, and one whose look or size
// then changes draws its new shadow, not the shared one.
TEST_F(ShapeRender, ShadowsAlikeDrawAlikeAndAChangedOneDrawsItsOwn)
{
    const QByteArray qml = R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 900; height: 300; color: "white"
    ShapeShadow { x: 40; y: 60; width: 200; height: 150; radius: 16; color: Qt.rgba(0, 0, 0, 0.5); blur: 12; offsetY: 3 }
    ShapeShadow { x: 340; y: 60; width: 200; height: 150; radius: 16; color: Qt.rgba(0, 0, 0, 0.5); blur: 12; offsetY: 3 }
    ShapeShadow { objectName: "changed"; x: 640; y: 60; width: 200; height: 150; radius: 16; color: Qt.rgba(0, 0, 0, 0.5); blur: 12; offsetY: 3 }
}
)";
    const QImage before = render(qml);
    ASSERT_FALSE(before.isNull());
    const auto sameAs = [](const QImage &image, int fromX, int toX) {
        for (int y = 20; y < 260; ++y)
            for (int x = 0; x < 280; ++x)
                if (image.pixel(fromX + x, y) != image.pixel(toX + x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(sameAs(before, 0, 300));
    EXPECT_TRUE(sameAs(before, 0, 600));
    // the soft edge reaches past the box
    EXPECT_LT(qGray(before.pixel(40 - 4, 135)), 250);

    QQuickItem *changed = harness.find(QStringLiteral("changed"));
    ASSERT_NE(changed, nullptr);
    changed->setProperty("blur", 0);
    changed->setWidth(230);
    harness.settle();
    const QImage after = harness.window()->grabWindow();
    EXPECT_TRUE(sameAs(after, 0, 300)) << "the others keep theirs";
    EXPECT_EQ(qGray(after.pixel(640 - 4, 135)), 255) << "a hard edge ends at the box";
    EXPECT_LT(qGray(after.pixel(640 + 220, 135)), 200) << "and covers the wider box";
    EXPECT_EQ(qGray(after.pixel(640 + 235, 135)), 255);
}

// A disc over a box's corner cut at the box's edges by its own drawing looks as the same disc in
// a clipping box does, and draws nothing past the edges; a surface cut to an empty rect draws
// nothing at all.
TEST_F(ShapeRender, SurfaceCutWithinARectMatchesTheClippedSurface)
{
    const QImage image = render(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 200; color: "black"
    Item {
        x: 40; y: 40; width: 120; height: 100; clip: true
        ShapeSurface { x: 52; y: -32; width: 96; height: 96; squircle: false; radius: 48; color: "#80ffffff" }
    }
    Item {
        x: 240; y: 40; width: 120; height: 100
        ShapeSurface {
            x: 52; y: -32; width: 96; height: 96; squircle: false; radius: 48; color: "#80ffffff"
            within: Qt.rect(-x, -y, 120, 100)
        }
    }
    ShapeSurface { x: 20; y: 160; width: 30; height: 30; color: "white"; within: Qt.rect(0, 0, 0, 0) }
}
)");
    ASSERT_FALSE(image.isNull());
    int differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (!shapeRenderNear(image.pixel(x, y), image.pixel(x + 200, y), 3))
                ++differing;
    EXPECT_EQ(differing, 0);
    // inside the cut disc, and past the box's top and right edges where the uncut disc reaches
    EXPECT_GE(qRed(image.pixel(240 + 100, 40 + 10)), 120);
    EXPECT_LE(qRed(image.pixel(240 + 100, 40 - 10)), 2);
    EXPECT_LE(qRed(image.pixel(240 + 125, 40 + 10)), 2);
    EXPECT_LE(qRed(image.pixel(35, 175)), 2);
}
