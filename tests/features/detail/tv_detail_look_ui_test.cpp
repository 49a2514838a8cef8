// The detail page's colours and its mirrored layout, read from a real window: the page colour
// fills the page and a new one fades in over 320 ms; the scrims darken the reading side of the
// backdrop and melt it into the page colour at the bottom; in Arabic everything stands mirrored.
#include "fake_server.h"
#include "shared_ui_fixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>


namespace {

QByteArray lookWhitePng()
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// channel by channel, within a couple of steps of rounding
bool lookNear(QRgb a, QColor b, int tolerance = 3)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
           && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

std::string lookDescribe(QRgb c)
{
    return QColor(c).name().toStdString();
}

class TvDetailLookUi : public tavoro::testing::SharedUiTest {
protected:
    void open(bool mirrored, const QString &backdrop = QString())
    {
        QByteArray qml = page;
        if (mirrored)
            qml.replace("property bool rtl: false", "property bool rtl: true");
        load(qml);
        harness.root()->setProperty("backdrop", backdrop);
        harness.settle();
        // the hero and then the credits come a frame apart after the page's first
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness.find(QStringLiteral("tvDetailCredits")) != nullptr; }));
        harness.settle();
        if (!backdrop.isEmpty())
            ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness.read(QStringLiteral("backdropImage"), "status").toInt() == 1; }));
        QTest::qWait(400); // the picture's fade-in
    }
    QRgb pixel(int x, int y) const { return harness.window()->grabWindow().pixel(x, y); }
    // where the layout put the item, without its own transform (a focused action is lifted)
    QRectF sceneRect(const char *name) const
    {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        if (!item)
            return QRectF();
        const QRectF placed(item->position(), item->size());
        return item->parentItem() ? item->parentItem()->mapRectToScene(placed) : placed;
    }

    const QColor pageColour{0x20, 0x40, 0x60};
    static const QByteArray page;
};

const QByteArray TvDetailLookUi::page = R"QML(
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail
Item {
    property color pageColor: "#204060"
    property string backdrop: ""
    property bool rtl: false
    LayoutMirroring.enabled: rtl
    LayoutMirroring.childrenInherit: true
    TvDetailPage {
        anchors.fill: parent
        backgroundColor: pageColor
        backdropUrl: backdrop
        title: "Night Train"
        overview: "A train, a night."
        metadata: ["2021", "2 h 10 m"]
        rating: "7.4 / 10"
        castLabel: "Cast"; cast: ["A", "B", "C"]
        directorLabel: "Director"; director: "D"
        actions: [
            { id: "play", label: "Play", icon: "play_arrow", showsLabel: true },
            { id: "fav", label: "Favourite", icon: "favorite_border" }
        ]
        Row {
            objectName: "castRow"
            spacing: 16
            Repeater { model: 3; Rectangle { width: 90; height: 120; color: "#303040" } }
        }
    }
}
)QML";

TEST_F(TvDetailLookUi, ThePageColourFillsThePageAndANewOneFadesInOver320ms)
{
    using namespace std::chrono_literals;
    open(false);
    const QSize size = harness.window()->size();
    EXPECT_TRUE(lookNear(pixel(size.width() - 10, size.height() - 10), pageColour)) << lookDescribe(pixel(size.width() - 10, size.height() - 10));
    EXPECT_TRUE(lookNear(pixel(size.width() - 10, 10), pageColour)) << lookDescribe(pixel(size.width() - 10, 10));

    harness.root()->setProperty("pageColor", QColor(Qt::black));
    // read frame after frame until the new colour is there: a busy machine draws fewer frames in
    // the 320 ms, but a fade shows colours between the two where a jump would show none. Each read
    // draws and grabs the window, which alone may take a second there: the limit only guards a hang.
    std::vector<std::string> between;
    const bool arrived = tavoro::testing::waitUntil([&] {
        const QRgb now = pixel(size.width() - 10, size.height() - 10);
        if (lookNear(now, Qt::black))
            return true;
        if (!lookNear(now, pageColour))
            between.push_back(lookDescribe(now));
        return false;
    }, 15s);
    EXPECT_TRUE(arrived) << lookDescribe(pixel(size.width() - 10, size.height() - 10));
    EXPECT_FALSE(between.empty()) << "the new colour came without fading in";
    EXPECT_TRUE(lookNear(pixel(size.width() - 10, 10), Qt::black));
}

TEST_F(TvDetailLookUi, ScrimsDarkenTheReadingSideAndMeltIntoThePageColour)
{
    tavoro::fakes::FakeServer images;
    images.route("GET", QStringLiteral("/white.png"), tavoro::fakes::FakeReply::bytes(lookWhitePng(), "image/png"));
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        open(mirrored, images.url(QStringLiteral("/white.png")).toString());
        const int w = harness.window()->width();
        const int h = harness.window()->height();
        // the side-scrim's first stop: the page colour at 0.78 over white
        const QColor reading(qRound(0.78 * 0x20 + 0.22 * 255), qRound(0.78 * 0x40 + 0.22 * 255), qRound(0.78 * 0x60 + 0.22 * 255));
        const int readingX = mirrored ? w - 1 : 0;
        const int farX = mirrored ? int(w * 0.2) : int(w * 0.8);
        // the backdrop loads and fades in on its own time; a busy machine takes longer
        tavoro::testing::waitUntil([&] { return lookNear(pixel(farX, 8), Qt::white); });
        EXPECT_TRUE(lookNear(pixel(readingX, 8), reading, 4)) << lookDescribe(pixel(readingX, 8));
        EXPECT_TRUE(lookNear(pixel(farX, 8), Qt::white)) << lookDescribe(pixel(farX, 8));
        // the bottom of the first screen is the page colour
        EXPECT_TRUE(lookNear(pixel(farX, h - 3), pageColour)) << lookDescribe(pixel(farX, h - 3));
    }
}

TEST_F(TvDetailLookUi, MirroredThePageStandsOnTheRightAndTheCreditsOnTheLeft)
{
    open(true);
    const double w = harness.window()->width();
    // the badge and the hero keep the page's 48-pixel margin, from the right
    EXPECT_DOUBLE_EQ(sceneRect("tvDetailBackBadge").right(), w - 48);
    EXPECT_NEAR(sceneRect("tvDetailHero").right(), w - 48, 0.5);
    EXPECT_NEAR(sceneRect("tvDetailCredits").left(), 48, 0.5);
    // a body section narrower than the page stands at the start
    EXPECT_NEAR(sceneRect("castRow").right(), w - 48, 0.5);
    // the hero's lines end at its right edge; the actions run from right to left
    const double heroRight = sceneRect("tvDetailHero").right();
    EXPECT_NEAR(sceneRect("heroOverview").right(), heroRight, 0.5);
    EXPECT_NEAR(sceneRect("action_play").right(), heroRight, 0.5);
    EXPECT_GT(sceneRect("action_play").left(), sceneRect("action_fav").right());
    EXPECT_EQ(harness.read(QStringLiteral("heroTitle"), "effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    EXPECT_EQ(harness.read(QStringLiteral("castLine"), "effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
}

// The round actions whose icon is a vector asset paint it inside their circle, at rest and
// selected: the pixels of the icon's square stand out from the fill.
TEST_F(TvDetailLookUi, RoundActionsPaintTheirVectorIconsInsideTheCircle)
{
    using namespace std::chrono_literals;
    load(R"QML(
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail
Item {
    TvDetailPage {
        anchors.fill: parent
        backgroundColor: "#204060"
        title: "Night Train"
        actions: [
            { id: "play", label: "Play", icon: "play_arrow", showsLabel: true },
            { id: "fav", label: "Favourite", iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/heart.svg" },
            { id: "dl", label: "Download", iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/download.svg" },
            { id: "ext", label: "External player", iconAsset: "qrc:/TavoroTV/Shared/assets/icons/player/player_externallink.svg",
              iconAssetScale: 1.18, iconAssetOffsetY: -1.5 },
            { id: "tv", label: "Send to TV", iconAsset: "qrc:/TavoroTV/Shared/assets/icons/player/player_sendtv.svg" }
        ]
    }
}
)QML");
    // the pixels of the button's middle square that differ clearly from its fill, read beside it
    const auto iconPixels = [&](const char *name) {
        QQuickItem *button = harness.find(QString::fromLatin1(name));
        if (!button)
            return -1;
        const QImage shot = harness.window()->grabWindow();
        const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRgb fill = shot.pixel(int(at.left() + at.width() * 0.15), int(at.center().y()));
        const QRectF square(at.center() - QPointF(at.width() * 0.25, at.height() * 0.25), at.size() * 0.5);
        int painted = 0;
        for (int y = int(square.top()); y < int(square.bottom()); ++y)
            for (int x = int(square.left()); x < int(square.right()); ++x) {
                const QRgb c = shot.pixel(x, y);
                painted += std::max({std::abs(qRed(c) - qRed(fill)), std::abs(qGreen(c) - qGreen(fill)),
                                     std::abs(qBlue(c) - qBlue(fill))}) > 60;
            }
        return painted;
    };
    for (const char *name : {"action_fav", "action_dl", "action_ext", "action_tv"}) {
        SCOPED_TRACE(name);
        // an icon decoded on Qt's image thread comes a frame or more after the button
        EXPECT_TRUE(tavoro::testing::waitUntil([&] { return iconPixels(name) >= 12; }, 5s)) << iconPixels(name);
        // selected: white, the icon in the dark content colour
        QQuickItem *button = harness.find(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        button->forceActiveFocus();
        EXPECT_TRUE(tavoro::testing::waitUntil([&] { return iconPixels(name) >= 12; }, 5s)) << iconPixels(name) << " selected";
    }
}

} // namespace
