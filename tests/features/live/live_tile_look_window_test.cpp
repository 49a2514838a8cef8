// A resting grid tile drawn through the grid's shared picture of its surfaces (or, with a logo,
// with its surfaces drawn apart from it, in the grid's layer under every tile) looks as the same
// tile drawing all of itself, in both appearances and caption layouts; pointed at, it draws its
// own surfaces again. A tile handed another channel shows the new channel's surfaces.
#include "case_names.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "qml_harness.h"
#include "shared/app_theme.h"
#include "shared/live_channel_tiles.h"
#include "shared/poster_image_provider.h"
#include "shared/theme_fonts.h"
#include "test_support.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tavoro::testing {
namespace {

QByteArray tiles(const QString &programme, const QString &logo, qreal width, bool allLayouts = true)
{
    // as the grid sizes its tiles
    const QByteArray size = "width: " + QByteArray::number(width, 'f', 3) + "; height: " + QByteArray::number(width * 0.56 + 58, 'f', 3);
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
import TavoroTV.Live
Rectangle {
    width: 1060; height: 320
    color: Theme.background
    LiveTileFrames { id: pictures; objectName: "pictures"; tileWidth: tile.width; tileHeight: tile.height; allLayouts: )" + QByteArray(allLayouts ? "true" : "false") + R"( }
    Item { id: tile; )") + size + R"( }
    // as in a grid: a layer under the cell that holds the tile, beside it
    Item { id: under }
    component Tile: LiveGlassTile {
        y: 60; width: tile.width; height: tile.height
        streamId: 7; name: "Arte"; logo: ")" + logo.toUtf8() + R"("; currentProgram: ")" + programme.toUtf8() + R"("
        hasCatchup: false; pinned: false
    }
    Tile { objectName: "own"; x: 60 }
    Tile { objectName: "shared"; x: 400; frames: pictures }
    Item { Tile { objectName: "grid"; x: 740; frames: pictures; underlay: under } }
}
)";
}

// the largest difference of a colour channel between the two tiles with their shadows
int largestDifference(const QImage &shot, QPoint a, QPoint b, QSize size)
{
    int most = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = shot.pixel(a + QPoint(x, y));
            const QRgb q = shot.pixel(b + QPoint(x, y));
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// a tile in a grid's layer shows the surfaces all tiles with a logo share through the grid's pictures
bool sharedPictureShown(QQuickItem *tile)
{
    auto *surfaces = tile->property("surfaces").value<QQuickItem *>();
    auto *made = surfaces ? surfaces->property("item").value<QObject *>() : nullptr;
    auto *base = made ? made->findChild<QQuickItem *>(QStringLiteral("tileBasePicture")) : nullptr;
    return base != nullptr && base->isVisible();
}

struct LookCase {
    bool light;
    const char *programme;
    // a logo that never loads: the tile shows the placeholder in its place
    const char *logo = "";
    // a grid 1920 wide makes its tiles 192.9 by 166.0
    qreal width = 200;
};

class LiveTileLook : public ::testing::TestWithParam<LookCase> {
protected:
    void SetUp() override
    {
        registerThemeFonts();
        // the shell's ambient colour follows the tile pointed at
        fw::provideContainer(harness.engine(), cells);
    }
    void TearDown() override { AppTheme::instance()->setIsLight(false); }
    // the colours found for logos so far, by address: a logo's colour comes when the test sets it
    QHash<QString, QColor> logoColours;
    fw::ProviderContainer cells{liveLogoColorProvider.overrideWith([this](fw::Ref &, const QString &url) -> QCoro::Task<std::optional<QColor>> {
        const auto found = logoColours.constFind(url);
        co_return found == logoColours.constEnd() ? std::nullopt : std::optional<QColor>(*found);
    })};
    QmlHarness harness;
};

TEST_P(LiveTileLook, ARestingTileThroughTheSharedPictureLooksAsOneDrawingItself)
{
    AppTheme::instance()->setIsLight(GetParam().light);
    harness.loadData(tiles(QString::fromLatin1(GetParam().programme), QString::fromLatin1(GetParam().logo), GetParam().width));
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    QQuickItem *own = harness.find(QStringLiteral("own"));
    ASSERT_NE(own, nullptr);
    QQuickItem *shared = harness.find(QStringLiteral("shared"));
    ASSERT_NE(shared, nullptr);
    QQuickItem *grid = harness.find(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    const bool logo = *GetParam().logo;
    const char *const atRest = logo ? "pictured" : "resting";
    ASSERT_TRUE(waitUntil([&] { return shared->property(atRest).toBool() && grid->property(atRest).toBool(); }));
    EXPECT_FALSE(own->property("resting").toBool() || own->property("pictured").toBool()) << "a tile without pictures draws itself";
    EXPECT_EQ(grid->property("underlaid").toBool(), logo) << "a tile with a logo draws its surfaces in the layer";
    if (logo)
        ASSERT_TRUE(waitUntil([&] { return sharedPictureShown(grid); })) << "its shared surfaces through the pictures of them";
    EXPECT_FALSE(shared->property("underlaid").toBool()) << "a tile without a layer draws them itself";
    harness.settle();
    // the tile and the reach of its shadow
    const int bleed = 20;
    const QSize reach(int(own->width()) + 2 * bleed, int(own->height()) + 2 * bleed);
    // a palette answer that comes late (refused here) still moves a colour: the look once it has
    QImage shot;
    int apart = 0;
    int inLayer = 0;
    waitUntil([&] {
        QTest::qWait(100);
        shot = harness.window()->grabWindow();
        apart = largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(400 - bleed, 60 - bleed), reach);
        inLayer = largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(740 - bleed, 60 - bleed), reach);
        return apart <= 3 && inLayer <= 4;
    }, std::chrono::seconds(3));
    ASSERT_FALSE(shot.isNull());
    EXPECT_LE(apart, 3);
    // drawn into the layer's texture, a light tile's glyph edges come out up to one level further
    // off in whole-suite runs (not seen alone)
    EXPECT_LE(inLayer, 4) << "in the layer";

    // pointed at, the tile draws its own surfaces and grows as it always did
    for (QQuickItem *tile : {shared, grid}) {
        SCOPED_TRACE(tile->objectName().toStdString());
        QTest::mouseMove(harness.window(), tile->mapToScene(QPointF(100, 40)).toPoint());
        EXPECT_TRUE(waitUntil([&] { return !tile->property(atRest).toBool() && !tile->property("underlaid").toBool(); }));
        QTest::mouseMove(harness.window(), QPoint(1050, 310));
        EXPECT_TRUE(waitUntil([&] { return tile->property(atRest).toBool(); })) << "at rest again once the pointer has left";
        EXPECT_EQ(tile->property("underlaid").toBool(), logo && tile == grid);
    }
}

// a grid makes the pictures of the longer caption layouts after its first frame
TEST_F(LiveTileLook, ATileWhoseCaptionLayoutHasNoPictureYetDrawsItselfUntilItIsMade)
{
    harness.loadData(tiles(QStringLiteral("Tracks"), QString(), 200, false));
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    QQuickItem *shared = harness.find(QStringLiteral("shared"));
    ASSERT_NE(shared, nullptr);
    harness.settle();
    EXPECT_FALSE(shared->property("resting").toBool());
    EXPECT_TRUE(shared->property("raised").toBool()) << "it draws its own surfaces and shadow";
    harness.find(QStringLiteral("pictures"))->setProperty("allLayouts", true);
    EXPECT_TRUE(waitUntil([&] { return shared->property("resting").toBool(); }));
}

// as a grid hands a tile from a cell that left to one that came
TEST_F(LiveTileLook, ATileHandedAnotherChannelShowsTheNewChannelsSurfacesInTheLayer)
{
    // the logos load (and fail) as in the app, so each takes its time
    installPosterImages(harness.engine());
    harness.loadData(tiles(QString(), QStringLiteral("http://127.0.0.1:9/arte.png"), 200));
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    QQuickItem *own = harness.find(QStringLiteral("own"));
    QQuickItem *grid = harness.find(QStringLiteral("grid"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->property("underlaid").toBool() && grid->property("steady").toBool() && sharedPictureShown(grid); }));
    harness.settle();

    // another channel, with a programme line: its caption band sits higher than the last one's
    for (QQuickItem *tile : {own, grid}) {
        tile->setProperty("streamId", 8);
        tile->setProperty("name", QStringLiteral("Kika"));
        tile->setProperty("currentProgram", QStringLiteral("Tracks"));
        tile->setProperty("logo", QStringLiteral("http://127.0.0.1:9/kika.png"));
    }
    EXPECT_FALSE(grid->property("steady").toBool()) << "the new logo is on its way";
    EXPECT_TRUE(grid->property("underlaid").toBool()) << "its surfaces stay in the layer meanwhile";
    ASSERT_TRUE(waitUntil([&] { return grid->property("steady").toBool(); }));
    harness.settle();
    QTest::qWait(100);
    QQuickItem *name = findNamedItem(grid, QStringLiteral("tileName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Kika"));
    const QImage shot = harness.window()->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const int bleed = 20;
    EXPECT_LE(largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(740 - bleed, 60 - bleed),
                                QSize(int(own->width()) + 2 * bleed, int(own->height()) + 2 * bleed)), 3)
        << "the layer shows the new channel's surfaces";
}

// the grid's pictures are copies of what it drew once: switched to the other appearance, the
// tiles drawn through them (with and without a logo) look as the tile drawing itself again
TEST_F(LiveTileLook, RestingTilesFollowASwitchOfAppearance)
{
    for (const char *logo : {"", "http://127.0.0.1:9/arte.png"}) {
        SCOPED_TRACE(*logo ? "with a logo" : "without a logo");
        AppTheme::instance()->setIsLight(false);
        harness.loadData(tiles(QStringLiteral("Tracks"), QString::fromLatin1(logo), 200));
        ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
        QQuickItem *own = harness.find(QStringLiteral("own"));
        QQuickItem *shared = harness.find(QStringLiteral("shared"));
        QQuickItem *grid = harness.find(QStringLiteral("grid"));
        ASSERT_NE(own, nullptr);
        ASSERT_NE(shared, nullptr);
        ASSERT_NE(grid, nullptr);
        // without a logo both draw through the grid's picture of a whole tile; with one, the
        // grid's tile through its pictures of the parts
        ASSERT_TRUE(waitUntil([&] {
            return *logo ? grid->property("underlaid").toBool() && sharedPictureShown(grid)
                         : shared->property("resting").toBool() && grid->property("resting").toBool();
        }));
        const int bleed = 20;
        const QSize reach(int(own->width()) + 2 * bleed, int(own->height()) + 2 * bleed);
        for (const bool light : {true, false}) {
            SCOPED_TRACE(light ? "to light" : "back to dark");
            AppTheme::instance()->setIsLight(light);
            int apart = 0, inLayer = 0;
            waitUntil([&] {
                QTest::qWait(100);
                const QImage shot = harness.window()->grabWindow();
                apart = largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(400 - bleed, 60 - bleed), reach);
                inLayer = largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(740 - bleed, 60 - bleed), reach);
                return apart <= 3 && inLayer <= 4;
            }, std::chrono::seconds(3));
            EXPECT_LE(apart, 3);
            EXPECT_LE(inLayer, 4) << "in the layer";
        }
    }
}

// the programme line follows the channels a grid hands the tile: the list's own line trimmed, in
// the list's colour, and none for a channel without one
TEST_F(LiveTileLook, ATileHandedAnotherChannelShowsThatChannelsProgrammeLine)
{
    harness.loadData(tiles(QStringLiteral("Tracks"), QString(), 200));
    ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
    QQuickItem *grid = harness.find(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    QQuickItem *line = findNamedItem(grid, QStringLiteral("tileProgramme"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("Tracks"));
    EXPECT_EQ(line->property("color").value<QColor>(), AppTheme::textDim());
    struct Step {
        const char *currentProgram;
        const char *shown;
    };
    for (const Step &step : {Step{"  Late news ", "Late news"}, Step{"", ""}, Step{"Tracks", "Tracks"}}) {
        SCOPED_TRACE(step.currentProgram);
        grid->setProperty("streamId", grid->property("streamId").toInt() + 1);
        grid->setProperty("currentProgram", QString::fromUtf8(step.currentProgram));
        EXPECT_EQ(line->property("text").toString(), QString::fromUtf8(step.shown));
        // a line with nothing to show takes no room in the caption
        EXPECT_EQ(line->parentItem()->height() > 0, *step.shown != 0);
        EXPECT_EQ(line->property("color").value<QColor>(), AppTheme::textDim());
    }
}

// in a logo's colour: the grid's pictures of the halo and hairline in white take each tile's tint
TEST_F(LiveTileLook, ATintedRestingTileInTheLayerLooksAsOneDrawingItself)
{
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        AppTheme::instance()->setIsLight(light);
        const QString logo = QStringLiteral("http://127.0.0.1:9/arte.png");
        logoColours.remove(logo);
        cells.invalidate(liveLogoColorProvider(logo));
        harness.loadData(tiles(QStringLiteral("Tracks"), logo, 1736.0 / 9));
        ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
        QQuickItem *own = harness.find(QStringLiteral("own"));
        QQuickItem *grid = harness.find(QStringLiteral("grid"));
        ASSERT_NE(own, nullptr);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(waitUntil([&] { return grid->property("underlaid").toBool() && sharedPictureShown(grid); }));
        // as the logo's colour comes: the halo fades in
        logoColours.insert(logo, QColor(QStringLiteral("#2f8fe0")));
        cells.invalidate(liveLogoColorProvider(logo));
        ASSERT_TRUE(waitUntil([&] { return !grid->property("steady").toBool(); })) << "the halo fades in";
        EXPECT_TRUE(grid->property("underlaid").toBool()) << "and is drawn in the layer meanwhile";
        ASSERT_TRUE(waitUntil([&] { return grid->property("steady").toBool() && own->property("steady").toBool(); }));
        harness.settle();
        QTest::qWait(100);
        const QImage shot = harness.window()->grabWindow();
        ASSERT_FALSE(shot.isNull());
        const int bleed = 20;
        EXPECT_LE(largestDifference(shot, QPoint(60 - bleed, 60 - bleed), QPoint(740 - bleed, 60 - bleed),
                                    QSize(int(own->width()) + 2 * bleed, int(own->height()) + 2 * bleed)), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(AppearancesAndCaptions, LiveTileLook,
                         ::testing::Values(LookCase{false, ""}, LookCase{false, "Tracks"}, LookCase{true, ""},
                                           LookCase{true, "Tracks"}, LookCase{false, "Tracks", "http://127.0.0.1:9/arte.png"},
                                           LookCase{true, "", "http://127.0.0.1:9/arte.png"},
                                           LookCase{true, "Tracks", "", 1736.0 / 9}, LookCase{true, "", "http://127.0.0.1:9/arte.png", 1736.0 / 9}),
                         namedBy([](const LookCase &c) {
                             return std::string(c.light ? "light" : "dark") + (*c.programme ? " with programme" : " name only")
                                 + (*c.logo ? " and logo" : "") + (c.width != 200 ? " at a fractional size" : "");
                         }));

} // namespace
} // namespace tavoro::testing
