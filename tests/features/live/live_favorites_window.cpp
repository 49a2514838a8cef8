// Live favourites in the real window (Xvfb) on the demo stack: the folder bar's pills in order,
// scrolled by the keyboard when they overflow and mirrored in Arabic; a tile dragged with the
// mouse onto a folder pill while the list changes under it files the channel that was taken;
// the channel menu pins and favourites by mouse and keyboard; a folder is renamed through its
// menu and its dialog. Screenshots in both appearances, English and Arabic, small and large.
#include "app_window_test.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/selected_live_category.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "features/live/live_category_scope.h"
#include "log_capture.h"
#include "test_support.h"

#include <cmath>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class LiveFavoritesWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        // The catalogue and the account are put in place before the window opens, so the sign-in
        // below already meets them.
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        keyPause = 40ms;
        shotSettle = 500ms;
        openWindow(QStringLiteral("live-favorites"));
        // A failed ASSERT inside a helper returns from that helper only. SetUp therefore has to
        // check and stop itself, or it would go on to use a window that did not open.
        if (HasFatalFailure())
            return;
        window->resize(1280, 800);
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        router->switchBranch(1);
        ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
        // The live screen may exist before its header does. Tests start only once this pill is
        // there, with up to 30 seconds allowed for it.
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("pillCategories")) != nullptr; }, 30s));
    }

    // Writes the favourite straight through the notifier, so no folder picker opens. runTask waits
    // for the write, and the caller can rely on it on the next line.
    void favourite(qint64 id, bool on = true)
    {
        runTask(cells().read(favoritesProvider.notifier()).setFavorite(QStringLiteral("live"), id, on));
    }
    LiveFavoriteFolders folders() { return cells().read(liveFavoriteFoldersProvider); }
    // Returns the folder's id, but its pill is found by name, as in "folderPill-folder-News".
    // Tests need both: the id for the record and the name for the window.
    QString makeFolder(const QString &name) { return cells().read(liveFavoriteFoldersProvider.notifier()).createFolder(name).value(); }
    void select(const QString &scope) { cells().read(selectedLiveCategoryProvider.notifier()).select(scope); }
    // Scene coordinates are what the simulated mouse events take as window positions.
    QPointF centre(QQuickItem *it) { return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)); }
    // The item is used without a check, so wait for it before asking for its position.
    qreal left(const QString &name) { return item(name)->mapToScene(QPointF(0, 0)).x(); }
    void rightClick(QQuickItem *target)
    {
        // This ASSERT leaves only the helper and the calling test runs on, so callers check the
        // menu rows themselves afterwards.
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window, Qt::RightButton, {}, centre(target).toPoint());
        QTest::qWait(200);
    }
    // The open card menu's row with this label.
    QQuickItem *menuRow(const QString &label)
    {
        // Rows are numbered without gaps, so the first missing number ends the search. A closed
        // menu and a missing label both give nullptr, so a check that a label is absent needs
        // another row of the same menu found first.
        for (int i = 0; i < 12; ++i) {
            QQuickItem *row = item(QStringLiteral("cardMenuRow%1").arg(i));
            if (!row)
                break;
            // The comparison is with the visible text, so the English labels used in these tests
            // match only while the window is in English.
            if (findNamedItem(row, QStringLiteral("cardMenuLabel"))->property("text").toString() == label)
                return row;
        }
        return nullptr;
    }
    void drag(QQuickItem *from, QQuickItem *to, const std::function<void()> &halfway = {})
    {
        // Both points are fixed before the button goes down. If the layout shifts or the target
        // disappears halfway, the path and the release still use the old positions.
        const QPoint a = centre(from).toPoint();
        const QPoint b = centre(to).toPoint();
        // a mouse comes onto the tile before it presses it
        QTest::mouseMove(window, a);
        QTest::qWait(50);
        QTest::mousePress(window, Qt::LeftButton, {}, a);
        // Sixteen moves 20 ms apart give the window a real drag to follow instead of one jump. The
        // callback runs once, after the eighth move, while the button is still down.
        const int steps = 16;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing keeps the path even: over 160 pixels each step is 10,
            // and the sixteenth lands exactly on the target.
            QTest::mouseMove(window, a + (b - a) * i / steps);
            QTest::qWait(20);
            if (i == steps / 2 && halfway)
                halfway();
        }
        // The pointer rests on the target before the release, so the window can handle the last
        // move first.
        QTest::qWait(100);
        QTest::mouseRelease(window, Qt::LeftButton, {}, b);
        QTest::qWait(200);
    }
};

TEST_F(LiveFavoritesWindow, FolderBarKeepsItsOrderScrollsWhenItOverflowsAndMirrors)
{
    for (qint64 id : {101, 1001, 1002, 102})
        favourite(id);
    select(livecategory::favorites);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-new")), nullptr);
    EXPECT_EQ(item(QStringLiteral("folderPill-all")), nullptr) << "no folders: only New folder";
    shoot(QStringLiteral("no-folders"));

    // Eight folders give eleven pills together with all favourites, the unfiled ones and New
    // folder, which is more than the narrower window set below can show at once.
    const QStringList names{"News", "Sport", "Documentaries", "Late night films", "Kids", "Music", "Weekend", "Cooking"};
    for (const QString &name : names)
        makeFolder(name);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-all")), nullptr);
    QStringList order{"folderPill-all"};
    for (const QString &name : names)
        order.append("folderPill-folder-" + name);
    order << "folderPill-root" << "folderPill-new";

    window->resize(1024, 640);
    QTest::qWait(400);
    qreal last = -1;
    for (const QString &pill : order) {
        // A pill that item() does not return is looked for in the whole item tree before the test
        // gives up on it.
        QQuickItem *it = item(pill) ? item(pill) : findNamedItem(window->contentItem(), pill);
        ASSERT_NE(it, nullptr) << pill.toStdString();
        // Positions are measured inside the bar, and each must be greater than the one before.
        // Starting from -1 lets the first pill sit at 0.
        const qreal x = it->mapToItem(item(QStringLiteral("liveFolderBar")), QPointF(0, 0)).x();
        EXPECT_GT(x, last) << pill.toStdString();
        last = x;
    }
    // the row overflows; the keyboard walks to its end and scrolls it into view
    QQuickItem *bar = item(QStringLiteral("liveFolderBar"));
    // from the header's pills, Down reaches the folder bar
    ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveFolderBar")));
    // Down arrives on the first of the eleven pills, so ten presses reach the last one. The
    // eleventh must leave the focus there and not wrap round, as the single Left below counts from
    // New folder.
    for (int i = 0; i < order.size(); ++i)
        key(Qt::Key_Right);
    const QPointF end = item(QStringLiteral("folderPill-new"))->mapToItem(bar, QPointF(0, 0));
    // Both edges are checked, since a pill scrolled too far would be cut off on the left. The
    // extra pixel on the right allows for rounding.
    EXPECT_GE(end.x(), 0);
    EXPECT_LE(end.x() + item(QStringLiteral("folderPill-new"))->width(), bar->width() + 1) << "the last pill is scrolled into view";
    shoot(QStringLiteral("overflow-end"));
    // Enter on "Not in a folder" selects it
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return cells().read(selectedLiveCategoryProvider) == LiveFavoriteScope::categoryIdFor(livecategory::rootFolder); }));

    // Arabic: the bar starts at the right and runs to the left
    key(Qt::Key_Escape);
    select(livecategory::favorites);
    setLanguage(QStringLiteral("arabic"));
    // the pills take their Arabic texts and the bar lays itself out again: later on a busy machine
    const auto allRightEdge = [&] {
        // bar is captured by reference, so this measures against whichever bar the wait below
        // found last.
        QQuickItem *pill = item(QStringLiteral("folderPill-all"));
        return pill->mapToItem(bar, QPointF(0, 0)).x() + pill->width();
    };
    // The bar is looked up again on each try because the language change may have replaced it. The
    // order of the conditions matters too: the edge is computed only once both the bar and the
    // pill exist.
    ASSERT_TRUE(waitUntil([&] {
        bar = item(QStringLiteral("liveFolderBar"));
        return bar && item(QStringLiteral("folderPill-all")) && std::abs(allRightEdge() - bar->width()) <= 3;
    }, std::chrono::seconds(10)));
    EXPECT_NEAR(allRightEdge(), bar->width(), 3) << "All favorites at the right edge";
    // In the mirrored row the first folder follows all favourites, which puts it to the left.
    EXPECT_LT(left(QStringLiteral("folderPill-folder-News")), left(QStringLiteral("folderPill-all")));
    shoot(QStringLiteral("mirrored-arabic"));
    setLanguage(QStringLiteral("english"));
}

TEST_F(LiveFavoritesWindow, ADraggedTileIsFiledByItsChannelWhileTheListChanges)
{
    // The capture starts before any favourite or folder exists, so the lines searched at the end
    // include those written while the pills and drag handles appear.
    LogCapture log;
    for (qint64 id : {101, 1001, 1002, 1003})
        favourite(id);
    const QString news = makeFolder("News");
    makeFolder("Sport");
    // None of the four favourites is in a folder, so this scope lists them all and a filed one has
    // to disappear from it.
    select(LiveFavoriteScope::categoryIdFor(livecategory::rootFolder));
    QQuickItem *tile = waitForItem(QStringLiteral("liveTile-1002"));
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-folder-News")), nullptr);
    QTest::qWait(500);

    // halfway, another channel leaves the list and the rows shift under the drag
    bool labelShown = false;
    // The label can only be seen while the button is down, so its state is kept in a variable and
    // checked after the drop.
    drag(tile, item(QStringLiteral("folderPill-folder-News")), [&] {
        QQuickItem *label = item(QStringLiteral("liveDragLabel"));
        labelShown = label && label->isVisible();
        EXPECT_NEAR(tile->opacity(), 0.35, 0.01) << "the dragged tile stays, faded";
        // Removing 101 moves the remaining rows while the tile is held. A drop that went by row
        // instead of by channel could then file a neighbour, which the checks on 1001 and 1003
        // would catch.
        favourite(101, false);
        QTest::qWait(300);
    });
    EXPECT_TRUE(labelShown);
    EXPECT_TRUE(waitUntil([&] { return folders().folderIdOfStream(1002) == news; }, 3s)) << "the dragged channel is filed";
    EXPECT_EQ(folders().folderIdOfStream(1001), std::nullopt);
    EXPECT_EQ(folders().folderIdOfStream(1003), std::nullopt);
    QObject *vm = item(QStringLiteral("liveScreen"))->property("vm").value<QObject *>();
    // Four favourites, less 101 removed during the drag and less 1002 filed in News, leave two.
    EXPECT_TRUE(waitUntil([&] { return vm->property("channels").value<QObject *>()->property("count").toInt() == 2; }, 3s))
        << "it leaves Not in a folder";
    shoot(QStringLiteral("after-drop"));

    // a provider category: tiles do not drag
    select(QStringLiteral("1"));
    QQuickItem *plain = waitForItem(QStringLiteral("liveTile-1004"));
    ASSERT_NE(plain, nullptr);
    // Folders still exist here, so the missing bar comes from the provider category alone.
    EXPECT_EQ(item(QStringLiteral("liveFolderBar")), nullptr);
    // the drag handles come and go with the folders without a binding loop
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(line.contains(u"Binding loop") && line.contains(u"LiveChannelHandles")) << line.toStdString();
}

TEST_F(LiveFavoritesWindow, ADragWhoseFoldersGoMidwayEndsCleanly)
{
    for (qint64 id : {1001, 1002, 1003})
        favourite(id);
    const QString news = makeFolder("News");
    select(livecategory::favorites);
    QQuickItem *tile = waitForItem(QStringLiteral("liveTile-1002"));
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-folder-News")), nullptr);
    QTest::qWait(500);
    // The list is found by its flickableDirection property, walking up from the tile, and not by
    // name. A property the item lacks gives an invalid QVariant, so plain parents are passed over.
    const auto list = [&]() -> QQuickItem * {
        for (QQuickItem *p = tile->parentItem(); p; p = p->parentItem())
            if (p->property("flickableDirection").isValid())
                return p;
        return nullptr;
    };
    ASSERT_NE(list(), nullptr);

    // the only folder goes (a sync pull, another device) while the tile is being dragged
    bool heldStill = false;
    drag(tile, item(QStringLiteral("folderPill-folder-News")), [&] {
        // Read before the folder is deleted, because the list is meant to scroll again once the
        // drag has ended.
        heldStill = !list()->property("interactive").toBool();
        // With the last folder gone its pill goes too, so the mouse is released where the target
        // used to be.
        cells().read(liveFavoriteFoldersProvider.notifier()).deleteFolder(news);
        QTest::qWait(300);
    });
    EXPECT_TRUE(heldStill) << "the list holds still under a drag";
    // The label may be hidden or destroyed when the drag ends, and either counts as gone.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *label = item(QStringLiteral("liveDragLabel"));
        return !label || !label->isVisible();
    }, 3s)) << "no drag label is left over";
    EXPECT_TRUE(waitUntil([&] { return list() && list()->property("interactive").toBool(); }, 3s))
        << "the list scrolls again";
    EXPECT_EQ(folders().folderIdOfStream(1002), std::nullopt);
}

TEST_F(LiveFavoritesWindow, FoldersAreReorderedByDraggingAPillAndByCtrlArrows)
{
    favourite(1001);
    const QString news = makeFolder("News");
    const QString sport = makeFolder("Sport");
    const QString kids = makeFolder("Kids");
    select(livecategory::favorites);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-folder-Kids")), nullptr);
    QTest::qWait(400);
    // The order is compared by id, read from the record and not from the pills. Whether the pills
    // follow is checked separately by their positions.
    const auto order = [&] {
        QStringList ids;
        for (const auto &f : folders().folders)
            ids.append(f.id);
        return ids;
    };

    // Kids dragged onto News takes its place; the pills follow at once
    bool chipShown = false;
    drag(item(QStringLiteral("folderPill-folder-Kids")), item(QStringLiteral("folderPill-folder-News")), [&] {
        QQuickItem *chip = item(QStringLiteral("liveFolderDragLabel"));
        chipShown = chip && chip->isVisible();
    });
    EXPECT_TRUE(chipShown);
    EXPECT_TRUE(waitUntil([&] { return order() == QStringList{kids, news, sport}; })) << order().join(',').toStdString();
    // The record can change before the bar has laid itself out again, so the positions get their
    // own wait.
    EXPECT_TRUE(waitUntil([&] { return left(QStringLiteral("folderPill-folder-Kids")) < left(QStringLiteral("folderPill-folder-News")); }));
    EXPECT_EQ(cells().read(selectedLiveCategoryProvider), livecategory::favorites) << "a drag is not a choice";

    // the keyboard: Ctrl+Right moves the current folder one place on, and the focus goes with it
    ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveFolderBar")));
    key(Qt::Key_Right); // the first folder, Kids
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return order() == QStringList{news, kids, sport}; })) << order().join(',').toStdString();
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    // This tells a focus that moved from one that stayed. Had it remained on the first folder's
    // place, it would now be on News, and the order would become Kids, News, Sport.
    EXPECT_TRUE(waitUntil([&] { return order() == QStringList{news, sport, kids}; })) << "the focus followed the folder";
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(order(), (QStringList{news, sport, kids})) << "the last folder stays last";
    shoot(QStringLiteral("reordered"));

    // Arabic: the row runs from the right and Ctrl+Left moves towards the end
    setLanguage(QStringLiteral("arabic"));
    QTest::qWait(600);
    // The bar is entered again from the header, so the steps below count from a known pill after
    // the language change.
    ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveFolderBar")));
    key(Qt::Key_Left); // News
    QTest::keyClick(window, Qt::Key_Left, Qt::ControlModifier);
    // In the mirrored row Left leads onwards, so News moves from first to second place: News,
    // Sport, Kids becomes Sport, News, Kids.
    EXPECT_TRUE(waitUntil([&] { return order() == QStringList{sport, news, kids}; })) << order().join(',').toStdString();
    shoot(QStringLiteral("reordered-arabic"));
    setLanguage(QStringLiteral("english"));
}

TEST_F(LiveFavoritesWindow, TheChannelMenuPinsAndFavouritesByMouseAndKeyboard)
{
    select(QStringLiteral("1"));
    ASSERT_NE(waitForItem(QStringLiteral("liveTile-1003")), nullptr);
    QTest::qWait(500);
    rightClick(item(QStringLiteral("liveTile-1003")));
    // Finding this row shows that the menu is open, which gives the later check for a missing
    // "Move to a folder" its meaning.
    ASSERT_NE(menuRow(QStringLiteral("Pin channel")), nullptr);
    EXPECT_NE(menuRow(QStringLiteral("Hide channel")), nullptr);
    EXPECT_NE(menuRow(QStringLiteral("Add to favorites")), nullptr);
    EXPECT_EQ(menuRow(QStringLiteral("Move to a folder")), nullptr);
    shoot(QStringLiteral("channel-menu"));
    click(menuRow(QStringLiteral("Pin channel")));
    // The pin is kept under the category it was made in, here "1", so it is read back from there.
    EXPECT_TRUE(waitUntil([&] { return cells().read(liveChannelArrangementProvider).pinnedIn(QStringLiteral("1")) == QList<qint64>{1003}; }));

    // the keyboard: F favourites the current tile, the menu key opens its menu
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveGrid")) != nullptr; }));
    item(QStringLiteral("liveGrid"))->forceActiveFocus();
    // The pinned channel 1003 now heads the grid, so index 0 makes it the tile that F and the menu
    // key act on.
    item(QStringLiteral("liveGrid"))->setProperty("currentIndex", 0);
    key(Qt::Key_F);
    // Favourites are looked up under their kind and id joined by an underscore, here "live" and
    // 1003.
    EXPECT_TRUE(waitUntil([&] { return cells().read(favoritesProvider).contains(QStringLiteral("live_1003")); })) << "the pinned tile is first";
    key(Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return menuRow(QStringLiteral("Unpin channel")) != nullptr; }));
    EXPECT_NE(menuRow(QStringLiteral("Remove from favorites")), nullptr);
    // The favourites entry is the first in the menu, so one Down and Return choose it and take the
    // favourite away again.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !cells().read(favoritesProvider).contains(QStringLiteral("live_1003")); }));
}

TEST_F(LiveFavoritesWindow, AFolderIsRenamedAndFilledThroughItsDialogs)
{
    favourite(1001);
    const QString news = makeFolder("News");
    select(livecategory::favorites);
    ASSERT_NE(waitForItem(QStringLiteral("folderPill-folder-News")), nullptr);
    rightClick(item(QStringLiteral("folderPill-folder-News")));
    ASSERT_NE(menuRow(QStringLiteral("Rename")), nullptr);
    EXPECT_NE(menuRow(QStringLiteral("Delete folder")), nullptr);
    click(menuRow(QStringLiteral("Rename")));
    QQuickItem *field = waitForItem(QStringLiteral("folderNameField"));
    ASSERT_NE(field, nullptr);
    shoot(QStringLiteral("rename-dialog"));
    // The field opens with the old name in it. Selecting everything first makes the typing replace
    // that name instead of adding to it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // The typed name has spaces before and after it and three in the middle. It must be stored as
    // "Morning news", with the ends trimmed and the inner run reduced to one space.
    for (const char ch : std::string("  Morning   news "))
        QTest::keyClick(window, ch);
    key(Qt::Key_Return);
    // The folder is still found under its old id, so the rename changes only the name. The lookup
    // is tested before the name is read, as the wait may call it at any moment.
    EXPECT_TRUE(waitUntil([&] { return folders().folderById(news) && folders().folderById(news)->name == QStringLiteral("Morning news"); }));

    // Move to a folder from the tile's menu, chosen with the keyboard
    QQuickItem *tile = waitForItem(QStringLiteral("liveTile-1001"));
    ASSERT_NE(tile, nullptr);
    QTest::qWait(400);
    rightClick(tile);
    ASSERT_NE(menuRow(QStringLiteral("Move to a folder")), nullptr);
    click(menuRow(QStringLiteral("Move to a folder")));
    ASSERT_NE(waitForItem(QStringLiteral("folderPickerList")), nullptr);
    shoot(QStringLiteral("folder-picker"));
    // The renamed folder is the only one, and a single Down from the picker's starting position
    // reaches it.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return folders().folderIdOfStream(1001) == news; }));
}

TEST_F(LiveFavoritesWindow, ScreenshotsCoverAppearancesLanguagesAndSizes)
{
    for (qint64 id : {101, 1001, 1002, 1003, 102, 1101})
        favourite(id);
    const QString news = makeFolder("News");
    makeFolder("Sport");
    makeFolder("Late night");
    // Filing one channel gives News some content. The channel stays in the all-favourites list
    // that is photographed below.
    cells().read(liveFavoriteFoldersProvider.notifier()).assign(102, news);
    auto &appearance = cells().read(appAppearanceModeProvider.notifier());
    // Two sizes, two languages and two appearances give eight screenshots.
    for (const QSize &size : {QSize(1024, 640), QSize(1920, 1080)}) {
        window->resize(size);
        for (const char *lang : {"english", "arabic"}) {
            setLanguage(QLatin1String(lang));
            for (const bool light : {false, true}) {
                appearance.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
                select(livecategory::favorites);
                // The tile and the pill are waited for in every round, so no picture is taken
                // before the list and the folder bar are there.
                ASSERT_NE(waitForItem(QStringLiteral("liveTile-1101")), nullptr);
                ASSERT_NE(waitForItem(QStringLiteral("folderPill-folder-News")), nullptr);
                // The name carries every setting, so no shot replaces another. The first is
                // "favorites-1024x640-english-dark", as the loop takes dark before light.
                shoot(QStringLiteral("favorites-%1x%2-%3-%4").arg(size.width()).arg(size.height()).arg(QLatin1String(lang), light ? "light" : "dark"));
            }
        }
    }
    setLanguage(QStringLiteral("english"));
}

} // namespace
} // namespace tavoro::testing
