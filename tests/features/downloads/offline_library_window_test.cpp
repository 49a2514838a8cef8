// The offline library's pages in a real window (Xvfb, OpenGL) over a real store and a loopback
// panel: the library with a running and a waiting transfer, a series over two seasons, a season
// with watch progress, and selection mode; light and dark, English and Arabic (mirrored), wide
// and narrow. Escape leaves selection mode before the page. The PNGs land in
// $TAVORO_SCREENSHOT_DIR (default: the build's "screenshots/downloads").
#include "offline_library_scene.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "features/downloads/episode_download_picker_view_model.h"
#include "framework/cells.h"
#include "window_shots.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tavoro::testing {
namespace {

// Wraps a page's QML in a root item with the imports it needs. The raw string leaves the item open
// and the closing brace is added after the page, so the argument must be a complete object
// declaration. The root has a fixed size, which is why resize() sets it along with the window.
QByteArray host(const char *page)
{
    return QByteArray(R"(
import QtQuick
import TavoroTV.OfflineLibrary
import TavoroTV.L10n
import QtQuick.Controls
Item {
    width: 1100
    height: 760
    )") + page + "\n}\n";
}

// Runs the library's QML on the scene's records and takes screenshots. open() loads a page into a
// new window, which hands over the page item and its view model; shootAll() and resize() then act
// on that window. Pages read the same container that the notifier calls of a test change, so
// transfers started before open() appear in the page.
class OfflineLibraryWindow : public OfflineLibraryScene {
protected:
    void SetUp() override
    {
        // The base sets up first. Its container is then replaced by one with a watch history, and
        // the subscription to the old container is closed before that.
        OfflineLibraryScene::SetUp();
        // history of the active profile: the first film and an episode watched part way
        keep.close();
        // The shared pointer gets a deleter that does nothing, because the storage is a member of
        // the fixture and must not be freed by the container.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            resumeHistoryProvider.overrideWith([](fw::Ref &) {
                // The progress agrees with the times: 2400000 of 6000000 ms is 0.4, and 2100000 of
                // 3000000 ms is 0.7. The ids are those of the first film and of the episode
                // "Lies", so both have a matching download.
                return WatchHistoryEntries{
                    QVariantMap{{"type", "movie"}, {"id", 101}, {"progress", 0.4}, {"lastPositionMs", 2400000}, {"durationMs", 6000000}},
                    QVariantMap{{"type", "series"}, {"id", 202}, {"progress", 0.7}, {"lastPositionMs", 2100000}, {"durationMs", 3000000}}};
            })});
        // The callback is empty: the subscription is there to keep the downloads provider alive in
        // the new container.
        keep = cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
        fillDevice();
    }
    void TearDown() override
    {
        // The window goes before the base is torn down, since its pages still use the container.
        closeShotWindow(shots, harness);
        OfflineLibraryScene::TearDown();
    }
    // May be called several times in a test. Each call closes the old window, so pointers taken
    // from it, among them screen and vm, must not be used afterwards. The page has to carry the
    // object name "page" and a property "vm".
    void open(const char *page)
    {
        closeShotWindow(shots, harness);
        harness = openTestWindow(host(page), {}, cells.get());
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("downloads"));
        screen = harness->find(QStringLiteral("page"));
        ASSERT_NE(screen, nullptr);
        vm = screen->property("vm").value<QObject *>();
        ASSERT_NE(vm, nullptr);
        // a library page makes its bar, list and rows a frame apart after its first frame
        if (screen->property("rowsShown").isValid())
            ASSERT_TRUE(waitUntil([&] { return screen->property("rowsShown").toBool(); }));
    }
    void resize(int w, int h)
    {
        harness->window()->resize(w, h);
        harness->root()->setProperty("width", w);
        harness->root()->setProperty("height", h);
        shots->settle(200);
    }
    // Every language and appearance of the current page.
    void shootAll(const QString &name)
    {
        // Takes four shots: English dark, English light, Arabic dark and Arabic light. It ends in
        // English and dark, so that the English texts a test compares afterwards still hold.
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
            for (bool light : {false, true}) {
                shots->setLanguage(lang);
                shots->setLight(light);
                shots->shoot(name);
            }
        }
        shots->setLanguage(QStringLiteral("en"));
        shots->setLight(false);
    }
    // The title must be visible, as the item found is used without a check.
    QString titleText() const { return harness->findVisible(QStringLiteral("offlineTitle"))->property("text").toString(); }

    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
    // Both are owned by the window's QML and not by the fixture. Each open() sets them anew.
    QQuickItem *screen{nullptr};
    QObject *vm{nullptr};
};

TEST_F(OfflineLibraryWindow, LibraryWithTransfersInEveryLook)
{
    // The panel sends slowly, so that 105 is still running while the shots are taken.
    panel.setMediaPace(2048, std::chrono::milliseconds(150));
    startDetached(notifier().startVodDownload({.streamId = 105, .name = "Casablanca", .poster = std::nullopt, .ext = "ts"}));
    startDetached(notifier().startVodDownload({.streamId = 106, .name = "Metropolis", .poster = std::nullopt, .ext = "ts"}));
    ASSERT_TRUE(waitForStatus("A", "vod_106", downloadstatus::queued));
    // Some data has to be on the disk before the page opens, so that the running row has progress
    // to show.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(root() + "/vod_105.ts").size() > 20000; }, std::chrono::seconds(10)));
    open(R"(OfflineLibraryScreen { objectName: "page"; anchors.fill: parent })");
    shootAll(QStringLiteral("library"));
    resize(420, 760);
    shots->shoot(QStringLiteral("library-narrow"));
    // The waiting transfer is cancelled before the running one, so that it does not start when the
    // place becomes free.
    testing::runTask(notifier().cancelDownload("vod_106"));
    testing::runTask(notifier().cancelDownload("vod_105"));
}

TEST_F(OfflineLibraryWindow, SeriesAndSeasonPages)
{
    open(R"(OfflineLibrarySeriesScreen { objectName: "page"; anchors.fill: parent; seriesKey: "dark" })");
    EXPECT_EQ(titleText(), "Dark");
    shootAll(QStringLiteral("series"));
    open(R"(OfflineLibrarySeasonScreen { objectName: "page"; anchors.fill: parent; seriesKey: "dark"; season: "1" })");
    EXPECT_EQ(titleText(), "Season 1");
    shootAll(QStringLiteral("season"));
    // "none" stands for the episodes without a season number, here episode 204.
    open(R"(OfflineLibrarySeasonScreen { objectName: "page"; anchors.fill: parent; seriesKey: "dark"; season: "none" })");
    EXPECT_EQ(titleText(), "Other episodes");
}

TEST_F(OfflineLibraryWindow, LongPressSelectsAndEscapeLeavesSelectionFirst)
{
    open(R"(OfflineLibraryScreen { objectName: "page"; anchors.fill: parent })");
    QQuickItem *row = harness->findVisible(QStringLiteral("offlineRow_vod_101"));
    ASSERT_NE(row, nullptr);
    // Mouse events take window coordinates, so the middle of the row is mapped from the row to the
    // scene.
    const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QElapsedTimer held;
    held.start();
    QTest::mousePress(harness->window(), Qt::LeftButton, {}, at);
    // held until the long press has happened: a busy machine may fire its timer late
    ASSERT_TRUE(waitUntil([&] { return vm->property("selecting").toBool(); }));
    // The bound is 95 % of 500 ms, which is 475 ms. There is no upper bound.
    EXPECT_GE(held.elapsed(), 475) << "a coarse timer fires up to 5 % early";
    QTest::mouseRelease(harness->window(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(vm->property("selecting").toBool()) << "the release after a long press is no click";
    EXPECT_EQ(titleText(), "1 selected");
    EXPECT_NE(harness->findVisible(QStringLiteral("offlineDelete")), nullptr);
    // In selection mode the delete button takes the place of the select button.
    EXPECT_EQ(harness->findVisible(QStringLiteral("offlineSelect")), nullptr);
    shootAll(QStringLiteral("library-selecting"));
    // Key events go to the item with active focus, so the page is given it before Escape is sent.
    screen->forceActiveFocus();
    QTest::keyClick(harness->window(), Qt::Key_Escape);
    EXPECT_FALSE(vm->property("selecting").toBool());
    // The library's own title is back, which shows that Escape ended the selection and did not
    // leave the page.
    EXPECT_EQ(titleText(), "Downloads");
}

TEST_F(OfflineLibraryWindow, EpisodeDownloadPickerInEveryLook)
{
    // The picker is to show each state in one season: 201 and 202 are completed by fillDevice(),
    // 206 is running, 207 is waiting, 208 has failed and 209 has no record.
    auto failed = ep(208, "Dark", 1, 4, "Making of", 5);
    failed.status = downloadstatus::failed;
    failed.error = "http_503";
    failed.localPath.reset();
    put("A", failed, false);
    panel.setMediaPace(2048, std::chrono::milliseconds(150));
    // 206 is started first so that it gets the transfer and 207 has to wait behind it.
    startDetached(notifier().startSeriesEpisodeDownload(
        {.streamId = 206, .episodeNumber = 3, .episodeTitle = "Dark S01E03 Past and Present", .ext = "ts", .seasonNumber = 1,
         .seriesId = 500, .seriesName = "Dark"}));
    startDetached(notifier().startSeriesEpisodeDownload(
        {.streamId = 207, .episodeNumber = 5, .episodeTitle = "Dark S01E05 Truths", .ext = "ts", .seasonNumber = 1,
         .seriesId = 500, .seriesName = "Dark"}));
    // If the wait fails, the message gives the status of both records, and for 206 its error too,
    // since an early failure there would let 207 start.
    ASSERT_TRUE(waitForStatus("A", "ep_207", downloadstatus::queued))
        << (stored("A", "ep_207") ? stored("A", "ep_207")->status.toStdString() : "none") << " "
        << (stored("A", "ep_206") ? stored("A", "ep_206")->status.toStdString() + stored("A", "ep_206")->error.value_or("").toStdString() : "none");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(root() + "/ep_206.ts").size() > 30000; }, std::chrono::seconds(10)));

    EpisodeDownloadPickerRequest request;
    request.info.series.seriesId = 500;
    request.info.series.name = "Dark";
    const QStringList names{"Secrets", "Lies", "Past and Present", "Making of", "Truths", "Sic Mundus Creatus Est"};
    // The list runs parallel to the names: entry i is episode i + 1, so "Making of" is episode 4
    // with id 208. The ids link the rows to the records.
    const QList<int> ids{201, 202, 206, 208, 207, 209};
    Season one{.number = 1, .episodes = {}};
    for (int i = 0; i < names.size(); ++i) {
        Episode e;
        e.id = QString::number(ids[i]);
        e.episodeNum = i + 1;
        e.title = QStringLiteral("Dark S01E0%1 ").arg(i + 1) + names[i];
        one.episodes.push_back(e);
    }
    Season two{.number = 2, .episodes = {}};
    Season three{.number = 3, .episodes = {}};
    for (int i = 0; i < 3; ++i) {
        Episode e;
        e.id = QString::number(301 + i);
        e.episodeNum = i + 1;
        e.title = QStringLiteral("Dark S02E0%1").arg(i + 1);
        two.episodes.push_back(e);
        // push_back() stored a copy, so changing the id here leaves the episode in season two as
        // it was.
        e.id = QString::number(401 + i);
        three.episodes.push_back(e);
    }
    request.info.seasons = {one, two, three};
    // The picker is placed in the window's overlay and not in the page, so a plain item stands in
    // as the page and passes on the picker's view model, which open() asks for.
    open(R"(Item {
        objectName: "page"
        anchors.fill: parent
        property QtObject vm: picker.vm
        property QtObject picker: picker
        Rectangle { anchors.fill: parent; color: "transparent" }
        EpisodeDownloadPicker { id: picker; objectName: "picker"; parent: Overlay.overlay }
    })");
    QObject *picker = screen->property("picker").value<QObject *>();
    ASSERT_NE(picker, nullptr);
    // The request is set before the picker opens, so that its rows are there from the first frame.
    picker->setProperty("request", QVariant::fromValue(request));
    QMetaObject::invokeMethod(picker, "open");
    shots->settle(400);
    // Only completed records count, here 201 and 202. The running, waiting and failed episodes do
    // not.
    EXPECT_EQ(vm->property("summary").toString(), "2 of 6 downloaded");
    shootAll(QStringLiteral("episode-picker"));
    resize(420, 760);
    shots->shoot(QStringLiteral("episode-picker-narrow"));
    testing::runTask(notifier().cancelDownload("ep_207"));
    testing::runTask(notifier().cancelDownload("ep_206"));
}

// Twelve seasons do not fit: the row shows an arrow at the end that has more, a vertical wheel
// turn moves it sideways (the other way when mirrored), and an arrow pages by 70 % of the row.
TEST_F(OfflineLibraryWindow, SeasonChipsScrollByWheelAndArrows)
{
    EpisodeDownloadPickerRequest request;
    request.info.series.seriesId = 700;
    request.info.series.name = "Long Runner";
    // Each season has one episode, with ids 7001 to 7012, as the test is about the row of seasons
    // alone.
    for (int s = 1; s <= 12; ++s) {
        Season season{.number = s, .episodes = {}};
        Episode e;
        e.id = QString::number(7000 + s);
        e.episodeNum = 1;
        e.title = QStringLiteral("Long Runner S%1E01").arg(s);
        season.episodes.push_back(e);
        request.info.seasons.push_back(season);
    }
    open(R"(Item {
        objectName: "page"
        anchors.fill: parent
        property QtObject vm: picker.vm
        property QtObject picker: picker
        EpisodeDownloadPicker { id: picker; objectName: "picker"; parent: Overlay.overlay }
    })");
    QObject *picker = screen->property("picker").value<QObject *>();
    picker->setProperty("request", QVariant::fromValue(request));
    QMetaObject::invokeMethod(picker, "open");
    shots->settle(400);
    QQuickItem *chips = harness->findVisible(QStringLiteral("seasonChips"));
    ASSERT_NE(chips, nullptr);
    // The arrows fade, so one counts as shown only when it is almost fully opaque. While it is
    // still fading it counts as hidden, which is why the checks come after a pause.
    const auto arrowShown = [&](const char *name) {
        QQuickItem *a = harness->find(QString::fromUtf8(name));
        return a && a->isVisible() && a->opacity() > 0.99;
    };
    // An angle delta of -120 is one notch of a wheel turned down. It is sent at the middle of the
    // row and has no sideways part, so any sideways movement comes from the row's own handling.
    const auto wheelDown = [&] {
        const QPointF at = chips->mapToScene(QPointF(chips->width() / 2, chips->height() / 2));
        QWheelEvent event(at, harness->window()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(harness->window(), &event);
    };
    // what a screen reader says: the page in reading order, so mirrored the names change ends
    const auto spokenName = [&](const char *name) {
        QQuickItem *a = harness->find(QString::fromUtf8(name));
        // The attached Accessible object is a child of the item and is recognised by its class
        // name. A missing arrow, or one without that object, gives an empty string.
        for (QObject *child : a ? a->children() : QObjectList{})
            if (QByteArray(child->metaObject()->className()) == "QQuickAccessibleAttached")
                return child->property("name").toString();
        return QString();
    };
    EXPECT_EQ(spokenName("seasonArrowLeft"), "Previous page");
    EXPECT_EQ(spokenName("seasonArrowRight"), "Next page");
    // At its start the row has more seasons only to the right, so only that arrow shows.
    EXPECT_FALSE(arrowShown("seasonArrowLeft"));
    EXPECT_TRUE(arrowShown("seasonArrowRight"));
    const double start = chips->property("contentX").toDouble();
    wheelDown();
    shots->settle(300);
    // One notch moves the row by 120 pixels, the same number as the angle delta.
    EXPECT_NEAR(chips->property("contentX").toDouble(), start + 120, 0.5);
    EXPECT_TRUE(arrowShown("seasonArrowLeft"));
    shootAll(QStringLiteral("episode-picker-chips-scrolled"));
    // the language switches put the row back at its start; the arrows fade back in
    shots->settle(400);

    QQuickItem *right = harness->find(QStringLiteral("seasonArrowRightButton"));
    ASSERT_NE(right, nullptr);
    // The position is read again here, because the language switches in shootAll() have moved the
    // row since the wheel turn.
    const double before = chips->property("contentX").toDouble();
    const QPointF tap = right->mapToScene(QPointF(right->width() / 2, right->height() / 2));
    QTest::mouseClick(harness->window(), Qt::LeftButton, {}, tap.toPoint());
    // A row 600 pixels wide would move by 420. The movement takes time, so the position is waited
    // for and may differ by less than a pixel.
    const double paged = before + 0.7 * chips->width();
    EXPECT_TRUE(waitUntil([&] { return std::abs(chips->property("contentX").toDouble() - paged) < 1.0; }, std::chrono::seconds(3)))
        << chips->property("contentX").toDouble() << " " << paged;
    // The arrow lies over the season chips. The index still being 0 shows that the click did not
    // pass through and choose another season.
    EXPECT_EQ(vm->property("seasonIndex").toInt(), 0) << "the tap reached a chip under the arrow";

    // mirrored, a downward turn moves toward the left end
    shots->setLanguage(QStringLiteral("ar"));
    // The language switch resets the row and the arrows fade, so the starting position is read
    // after a pause.
    shots->settle(500);
    const double mirrored = chips->property("contentX").toDouble();
    // the row starts at its right end: the arrow at the left end shows
    EXPECT_TRUE(arrowShown("seasonArrowLeft"));
    EXPECT_FALSE(arrowShown("seasonArrowRight"));
    // The object names keep to the physical sides while the spoken names swap: the left arrow now
    // says "next page" and the right one "previous page".
    EXPECT_EQ(spokenName("seasonArrowLeft"), QString::fromUtf8("الصفحة التالية"));
    EXPECT_EQ(spokenName("seasonArrowRight"), QString::fromUtf8("الصفحة السابقة"));
    wheelDown();
    shots->settle(300);
    // Only the direction is checked: the same downward turn that raised contentX in English lowers
    // it here.
    EXPECT_LT(chips->property("contentX").toDouble(), mirrored);
    shots->setLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tavoro::testing
