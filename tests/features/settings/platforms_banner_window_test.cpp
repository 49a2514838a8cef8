// The platforms banner in a real window (Xvfb): a click on any store tile copies that store's
// link and says so, and nothing is opened; the tiles' tooltips name the store and its devices.
#include "features/settings/information_panel_view_model.h"
#include "features/settings/settings_links.h"

#include "core/platform/url_launcher.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "shared/toast_service.h"
#include "window_shots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The root takes vm as a property and hands it to the banner. At 276 wide and 12 from the left,
// the banner has equal margins in the 300 wide window.
const QByteArray kBannerWindow = R"(
import QtQuick
import TavoroTV.Settings
import TavoroTV.Shared
Rectangle {
    property var vm
    width: 300
    height: 260
    color: Theme.background
    PlatformsBanner { objectName: "banner"; x: 12; y: 12; width: 276; model: parent.vm }
}
)";

class PlatformsBannerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves all four pointers null, and TearDown still runs after a skip, so it
        // has to cope with that.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real window (run under Xvfb)";
        // Both ways of opening a link are replaced by functions that only note the call in opened
        // and report success. They are installed before the view model exists, so nothing can
        // reach the real launcher.
        UrlLauncherBackend launcher;
        launcher.systemOpener = [this](const QUrl &url) {
            opened << url.toString();
            return true;
        };
        launcher.runCommand = [this](QString program, QStringList) -> QCoro::Task<int> {
            opened << program;
            co_return 0;
        };
        setUrlLauncherBackend(launcher);
        cells = std::make_unique<fw::ProviderContainer>(
            std::initializer_list<fw::Override>{localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
        vm = std::make_unique<InformationPanelViewModel>(*cells);
        harness = openTestWindow(kBannerWindow, {{QStringLiteral("vm"), QVariant::fromValue<QObject *>(vm.get())}});
        ASSERT_TRUE(harness);
        // the store tiles come in a turn after the banner's first frame, and are placed in their
        // row with the frame after that
        ASSERT_TRUE(waitUntil([&] {
            // Tile 4 is the last of five. Its x stays 0 until the row is laid out, and a click
            // before then could land on the wrong tile.
            const QQuickItem *last = harness->findVisible(QStringLiteral("storeTile-4"));
            return last && last->x() > 0;
        }, 3s));
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("settings"));
    }
    // The order matters: the window goes first because its QML uses vm, then vm, then the
    // container it was built on. The default launcher is put back because the replacement captures
    // this fixture.
    void TearDown() override
    {
        closeShotWindow(shots, harness);
        vm.reset();
        cells.reset();
        setUrlLauncherBackend(defaultUrlLauncherBackend());
    }

    // Holds addresses from the system opener and program names from the command runner, so either
    // route shows up in the same list.
    QStringList opened;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<InformationPanelViewModel> vm;
    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
};

TEST_F(PlatformsBannerWindow, EveryTileCopiesItsStoresLinkAndOpensNothing)
{
    // Store i is expected on the tile named storeTile-i, so the list and the tiles have to share
    // one order.
    const QList<PlatformStore> stores = platformStores(QString());
    ASSERT_EQ(stores.size(), 5);
    for (int i = 0; i < stores.size(); ++i) {
        // Clipboard and toast are cleared on each round. Otherwise the "Link copied" left by the
        // previous tile would pass for this one's.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ToastService::instance()->dismiss();
        QQuickItem *tile = harness->findVisible(QStringLiteral("storeTile-%1").arg(i));
        ASSERT_TRUE(tile) << i;
        harness->click(tile);
        EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == stores.at(i).copyText; }, 2s)) << stores.at(i).name.toStdString();
        EXPECT_EQ(ToastService::instance()->text(), QStringLiteral("Link copied")) << i;
    }
    // Leaves time for an opening that starts late, which would be missed if the list were checked
    // right after the last click.
    QTest::qWait(200);
    EXPECT_TRUE(opened.isEmpty()) << "a tile never opens its link: " << opened.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PlatformsBannerWindow, TheAmazonTileNamesTheStoreOverItsFireTvLine)
{
    QQuickItem *tile = harness->findVisible(QStringLiteral("storeTile-3"));
    ASSERT_TRUE(tile);
    QQuickItem *tip = tile->findChild<QQuickItem *>(QStringLiteral("storeTooltip"));
    ASSERT_TRUE(tip);
    // The text is there before the tooltip is shown, so both lines can be checked without
    // hovering.
    const QStringList lines = tip->property("text").toString().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("Amazon Appstore"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Fire TV · Downloader code: "))) << lines.at(1).toStdString();
    // The tile's middle is mapped to scene coordinates, since the mouse event is sent to the
    // window. The tooltip counts as shown once tipMade is true.
    QTest::mouseMove(harness->window(), tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return tip->property("tipMade").toBool(); }, 3s)) << "the tooltip shows under the pointer";
    // Takes four shots, dark and light in both English and Arabic, with the pointer still resting
    // on the tile. Arabic also shows the banner in a right-to-left language.
    for (const bool light : {false, true})
        for (const char *language : {"en", "ar"}) {
            shots->setLight(light);
            shots->setLanguage(QString::fromLatin1(language));
            shots->shoot(QStringLiteral("platforms-banner"));
        }
}

} // namespace
} // namespace tavoro::testing
