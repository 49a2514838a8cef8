// Shared components as a keyboard user and a right-to-left reader meet them, in a real window:
// the media panel, icon buttons, the favourites management card, rails, the logo, the live
// channel tile and the contact shadow.
#include "shared_ui_fixture.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SharedComponentsUi = tavoro::testing::SharedUiTest;

QByteArray mediaPanel(bool mirrored)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 600; height: 500
    property var log: []
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    MediaPanel {
        objectName: "panel"
        x: 100; y: 20; width: 380
        title: "Sources"
        onCloseRequested: log = log.concat(["close"])
        MediaPanelSection { label: "Quality" }
        MediaPanelRow { objectName: "row1"; title: "1080p"; selected: true; onActivated: log = log.concat(["row1"]) }
        MediaPanelRow { objectName: "row2"; title: "720p"; onActivated: log = log.concat(["row2"]) }
        MediaPanelLoadingRow { objectName: "loading"; label: "Loading" }
    }
}
)";
}

} // namespace

TEST_F(SharedComponentsUi, MediaPanelRowsRunFromTheKeyboard)
{
    load(mediaPanel(false));
    tabTo("row2");
    harness.sendKey(Qt::Key_Return);
    harness.sendKey(Qt::Key_Space);
    harness.sendKey(Qt::Key_Backtab);
    harness.sendKey(Qt::Key_Enter);
    EXPECT_EQ(log(), (QStringList{"row2", "row2", "row1"}));
}

TEST_F(SharedComponentsUi, MediaPanelMirrorsForRightToLeft)
{
    load(mediaPanel(false));
    const qreal panelX = sceneX("panel");
    EXPECT_GT(sceneX("mediaPanelClose") - panelX, 300); // close at the right end
    EXPECT_LT(sceneX("loadingSpinner") - panelX, 40);
    load(mediaPanel(true));
    EXPECT_LT(sceneX("mediaPanelClose") - panelX, 40); // and at the left end when mirrored
    EXPECT_GT(sceneX("loadingSpinner") - panelX, 300);
}

TEST_F(SharedComponentsUi, IconButtonTakesFocusOnlyOnTheTvLayout)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 300; height: 200
    property var log: []
    GlassIconButton { objectName: "desk"; x: 10; y: 10; icon: "favorite"; onTapped: log = log.concat(["desk"]) }
    GlassIconButton { objectName: "tv"; x: 60; y: 10; icon: "favorite"; tvLayout: true; onTapped: log = log.concat(["tv"]) }
}
)");
    harness.window()->contentItem()->forceActiveFocus();
    harness.sendKey(Qt::Key_Tab);
    EXPECT_FALSE(harness.find(QStringLiteral("desk"))->hasActiveFocus());
    EXPECT_TRUE(harness.find(QStringLiteral("tv"))->hasActiveFocus());
    harness.sendKey(Qt::Key_Return);
    harness.sendKey(Qt::Key_Select);
    harness.click(harness.find(QStringLiteral("desk")));
    EXPECT_EQ(log(), (QStringList{"tv", "tv", "desk"}));
}

TEST_F(SharedComponentsUi, FavouritesManageCardOpensFromTheKeyboardAndLightsUpWhenFocused)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 400
    property var log: []
    FavoritesManageCard {
        objectName: "manage"
        x: 40; y: 40; width: 160; height: 240
        hint: "Create folders"
        onTapped: log = log.concat(["manage"])
    }
}
)");
    QQuickItem *icon = harness.find(QStringLiteral("manageIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(harness.read(QStringLiteral("manageSecondLine"), "text").toString(), "Create folders");
    const QColor resting = icon->property("color").value<QColor>();
    tabTo("manage");
    QTest::qWait(260); // the 180 ms colour change
    EXPECT_NE(icon->property("color").value<QColor>(), resting);
    EXPECT_TRUE(harness.read(QStringLiteral("manage"), "active").toBool());
    harness.sendKey(Qt::Key_Return);
    harness.sendKey(Qt::Key_Space);
    harness.click(harness.find(QStringLiteral("manage")));
    EXPECT_EQ(log(), (QStringList{"manage", "manage", "manage"}));
    harness.find(QStringLiteral("manage"))->setProperty("moreToShow", true);
    EXPECT_NE(harness.read(QStringLiteral("manageSecondLine"), "text").toString(), "Create folders");
}

TEST_F(SharedComponentsUi, SectionRowStartsAtTheReadingSide)
{
    auto firstCardX = [&](bool mirrored) {
        load(QByteArray(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 800; height: 400
    LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    SectionRow {
        objectName: "rail"
        width: 800
        title: "Continue watching"
        stripHeight: 150
        model: 3
        delegate: Rectangle { objectName: "card" + index; required property int index; width: 100; height: 150 }
    }
}
)");
        return sceneX("card0");
    };
    EXPECT_DOUBLE_EQ(firstCardX(false), 28);
    EXPECT_DOUBLE_EQ(firstCardX(true), 800 - 28 - 100);
    QQuickItem *rail = harness.find(QStringLiteral("rail"));
    ASSERT_NE(rail, nullptr);
    EXPECT_DOUBLE_EQ(rail->property("list").value<QQuickItem *>()->height(), 150);
}

TEST_F(SharedComponentsUi, LogoTintFollowsTheAppearanceAndBetaTakesNoSpaceWhenReleased)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 100
    AppLogo { objectName: "logo"; logoHeight: 28 }
    BetaBadge { objectName: "beta0"; version: "0.9.2" }
    BetaBadge { objectName: "beta1"; version: "1.0.0" }
    BetaBadge { objectName: "betaUnknown"; version: "" }
}
)");
    const QColor tint = harness.read(QStringLiteral("logo"), "tint").value<QColor>();
    EXPECT_TRUE(tint == QColor(0x10, 0x14, 0x18) || tint == QColor(0xF9, 0xF9, 0xF9)) << tint.name().toStdString();
    EXPECT_DOUBLE_EQ(harness.read(QStringLiteral("logo"), "implicitHeight").toDouble(), 28 * 1.15);
    EXPECT_GT(harness.read(QStringLiteral("beta0"), "implicitWidth").toDouble(), 8);
    EXPECT_EQ(harness.read(QStringLiteral("beta1"), "implicitWidth").toDouble(), 0);
    EXPECT_EQ(harness.read(QStringLiteral("betaUnknown"), "implicitWidth").toDouble(), 0);
}

TEST_F(SharedComponentsUi, LiveTileWithoutLogoShowsThePlaceholderAndNoProgrammeLine)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    width: 400; height: 300
    LiveChannelTileBody { objectName: "tile"; width: 200; height: 170; channel: ({ streamId: 3, name: "Arte", streamIcon: "" }) }
}
)");
    EXPECT_TRUE(harness.read(QStringLiteral("livePlaceholder"), "active").toBool());
    EXPECT_EQ(harness.read(QStringLiteral("liveLogo"), "source").toString(), QString()); // nothing requested
    EXPECT_FALSE(harness.read(QStringLiteral("currentProgram"), "visible").toBool());
    harness.find(QStringLiteral("tile"))->setProperty(
        "channel", QVariantMap{{"name", "Arte"}, {"streamIcon", "http://logos.test/arte.png"}, {"currentProgram", "Tracks"}});
    harness.settle();
    EXPECT_FALSE(harness.read(QStringLiteral("livePlaceholder"), "active").toBool());
    EXPECT_TRUE(harness.read(QStringLiteral("liveLogo"), "source").toString().startsWith("image://poster/"));
    EXPECT_TRUE(harness.read(QStringLiteral("currentProgram"), "visible").toBool());
}

TEST_F(SharedComponentsUi, ContactShadowDarkensTheEdgesBelowTheLensAndLeavesItsMiddleClear)
{
    load(R"(
import QtQuick
import TavoroTV.Shared
Rectangle {
    width: 400; height: 300; color: "white"
    GlassContactShadow { objectName: "lens"; x: 100; y: 80; width: 200; height: 100; blur: 16; shadowOpacity: 0.6; radius: 30 }
}
)");
    QTest::qWait(50);
    const QImage image = harness.window()->grabWindow();
    // moved down by blur + 2: the band under the bottom edge is dark, the lens's middle clear
    EXPECT_LT(qGray(image.pixel(200, 180 + 18)), 235);
    EXPECT_GT(qGray(image.pixel(200, 130 + 18)), 250);
    EXPECT_GT(qGray(image.pixel(200, 40)), 250);
}
