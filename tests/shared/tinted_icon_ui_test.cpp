// A tinted icon draws exactly as Qt's colour overlay drew it, in opaque and translucent colours:
// it replaced the overlay so that the first frame loads no graphical-effects plugin.
#include "qml_harness.h"

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

using tavoro::testing::QmlHarness;

namespace {

// Each case is drawn as one 400 by 200 window: a TintedIcon on the left, and on the right a hidden
// Image seen through Qt's ColorOverlay. The test fills the case's colour and source into the QML,
// loads it through QmlHarness, grabs the window and compares the two halves pixel by pixel. Both
// helpers take the width of a half, which must match the offset between the two drawings in the
// scene. A separate count of painted pixels keeps two equally empty halves from passing as a
// match.
struct TintCase {
    const char *name;
    const char *color;
    const char *source;
};

class TintedIconLook : public ::testing::TestWithParam<TintCase> {};

// the largest difference of one channel between the scene's two halves (at the window's top left)
int largestDifference(const QImage &image, int half)
{
    // One wrong channel in one pixel decides the result, where an average would hide it:
    // (32,32,32) against (32,40,31) gives 8.
    int worst = 0;
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            const QRgb a = image.pixel(x, y);
            // The scene puts the icon at x 20 and the overlay at x 220, so with a half of 200 both
            // reads hit the same spot of the drawing.
            const QRgb b = image.pixel(x + half, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return worst;
}

// Counts in the left half only. The background must carry full alpha, as qRgb gives it, because
// the whole pixel value is compared.
int paintedPixels(const QImage &image, int half, QRgb background)
{
    int painted = 0;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            painted += image.pixel(x, y) != background;
    return painted;
}

} // namespace

TEST_P(TintedIconLook, MatchesTheColourOverlay)
{
    const TintCase c = GetParam();
    // The colour is pasted in as a QML expression, so a plain colour brings its own quotes while
    // Qt.rgba(...) comes without them. The source is already quoted here, and both of its places
    // are filled by one replace.
    const QByteArray qml = QByteArray(R"(
import QtQuick
import Qt5Compat.GraphicalEffects
import TavoroTV.Shared
Rectangle {
    width: 400; height: 200; color: "#202020"
    TintedIcon { x: 20; y: 20; width: 160; height: 160; source: "%SOURCE%"; color: %COLOR% }
    Item {
        x: 220; y: 20; width: 160; height: 160
        Image {
            id: image
            anchors.fill: parent
            source: "%SOURCE%"
            sourceSize: Qt.size(320, 320)
            fillMode: Image.PreserveAspectFit
            smooth: true
            visible: false
        }
        ColorOverlay { anchors.fill: parent; source: image; color: %COLOR% }
    }
}
)").replace("%COLOR%", c.color).replace("%SOURCE%", c.source);
    QmlHarness harness;
    harness.loadData(qml);
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    harness.settle();
    ASSERT_NE(harness.window(), nullptr);
    const QImage image = harness.window()->grabWindow().convertToFormat(QImage::Format_ARGB32);
    // The helpers read up to x 399 and y 199, so a smaller grab must stop the test before any
    // pixel is read.
    ASSERT_GE(image.width(), 400);
    ASSERT_GE(image.height(), 200);
    // the icon was drawn at all, on both sides
    EXPECT_GT(paintedPixels(image, 200, qRgb(0x20, 0x20, 0x20)), 500);
    // One step per channel is allowed for rounding. This also covers the right half, which the
    // count above doesn't read: a white icon beside a blank overlay would differ by 255 - 32 =
    // 223.
    EXPECT_LE(largestDifference(image, 200), 1);
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Colours, TintedIconLook,
    ::testing::Values(TintCase{"White", "\"white\"", "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"},
                      TintCase{"Accent", "\"#3366cc\"", "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"},
                      TintCase{"HalfTransparentOrange", "Qt.rgba(1, 0.5, 0, 0.5)", "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"},
                      TintCase{"FullLogo", "\"#e0e0e0\"", "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv.svg"}),
    [](const ::testing::TestParamInfo<TintCase> &info) { return std::string(info.param.name); });
