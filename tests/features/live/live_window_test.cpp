// The live TV screen in the real window (Xvfb) against the demo stack (fake backend, the fake
// panel's demo channels with their running guide): sign in, open a profile, the live tab lists
// the panel's categories and channels with now and next; keyboard only through the pills, the
// category picker, the grid and the guide, Enter plays and Escape comes back; Arabic mirrors the
// header; the guide stays within four requests at once. Screenshots in both appearances, in
// English, German and Arabic, at 1024×640 and 1920×1080.
#include "app_window_test.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/backend/backend_session_notifier.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/search/search_query_state.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "log_capture.h"
#include "features/live/short_epg_cells.h"
#include "features/profiles/profile_open_transition_host.h"
#include "framework/router.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

int countItems(QQuickItem *root, const QString &prefix)
{
    int n = root->isVisible() && root->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        n += countItems(child, prefix);
    return n;
}

class LiveWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        keyPause = 30ms;
        shotSettle = 500ms;
        openWindow(QStringLiteral("live"));
        if (HasFatalFailure())
            return;
        window->resize(1280, 800);
    }

    QObject *viewModel() { return item(QStringLiteral("liveScreen"))->property("vm").value<QObject *>(); }
    // The named item inside the named one, both looked up afresh: a view recycles its tiles and
    // rows as its list changes, and an item held from before may be gone.
    QQuickItem *itemIn(const QString &outer, const QString &name)
    {
        QQuickItem *container = item(outer);
        return container ? findNamedItem(container, name) : nullptr;
    }
    void openProfileAndLive()
    {
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        router->switchBranch(1);
        ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
        // the first refresh brings the panel's catalogue
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("pillCategories")) != nullptr; }, 30s));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveTile-101")) != nullptr; }, 30s));
    }
    // Where the named view shows the named delegate, or nothing while it is not on screen.
    std::optional<QPointF> placeInView(const QString &viewName, const QString &name)
    {
        QQuickItem *view = item(viewName);
        auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content)
            return std::nullopt;
        for (QQuickItem *child : content->childItems()) {
            const QRectF box = child->mapRectToItem(view, QRectF(0, 0, child->width(), child->height()));
            if (child->isVisible() && child->objectName() == name && box.intersects(QRectF(0, 0, view->width(), view->height())))
                return box.topLeft();
        }
        return std::nullopt;
    }
    // The panel lists 400 channels without logos in "Many" ("Channel 0" to "Channel 399", stream
    // ids from 5000) and, after them, `few` more in "Few".
    void serveManyChannels(int few = 0)
    {
        QJsonArray streams;
        for (int i = 0; i < 400 + few; ++i)
            streams.append(QJsonObject{{"num", i + 1}, {"name", QStringLiteral("Channel %1").arg(i)}, {"stream_type", "live"},
                                       {"stream_id", 5000 + i}, {"stream_icon", ""}, {"category_id", i < 400 ? "50" : "51"}, {"tv_archive", 0}});
        QJsonArray categories{QJsonObject{{"category_id", "50"}, {"category_name", "Many"}, {"parent_id", 0}}};
        if (few > 0)
            categories.append(QJsonObject{{"category_id", "51"}, {"category_name", "Few"}, {"parent_id", 0}});
        panel.setCategories(QStringLiteral("live"), categories);
        panel.setStreams(QStringLiteral("live"), streams);
    }
    // The live screen on "Many" of serveManyChannels, its first tile shown.
    void openManyChannels()
    {
        serveManyChannels();
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        router->switchBranch(1);
        ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
        cells().read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("50"));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveTile-5000")) != nullptr; }, 30s));
    }
};

TEST_F(LiveWindow, KeyboardThroughPillsPickerGridAndGuideThenPlayAndBack)
{
    openProfileAndLive();
    // the guide of the tiles on screen arrives: the first demo channel shows what is on now
    const bool guideShown = waitUntil([&] {
        QQuickItem *line = item(QStringLiteral("liveTile-101")) ? findNamedItem(item(QStringLiteral("liveTile-101")), QStringLiteral("tileProgramme")) : nullptr;
        return line && !line->property("text").toString().isEmpty();
    }, 30s);
    ASSERT_TRUE(guideShown);

    ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
    // Right: Favorites, Right: the categories pill, Enter opens the picker
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("pickerRow-3")), nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("pickerRow-3")));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return viewModel()->property("selectedId").toString() == QStringLiteral("3"); }));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveTile-1200")) != nullptr; }));
    EXPECT_EQ(viewModel()->property("channels").value<QObject *>()->property("count").toInt(), 7) << "only the sport channels are listed";
    EXPECT_NE(item(QStringLiteral("liveSortHeader")), nullptr) << "a provider category can be sorted";

    // Down into the grid, Right to the second channel, Enter plays it
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("livePills")); }, 2s));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveGrid")));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/1201")); }, 5s)) << router->path().toStdString();
    // Escape leaves the player (whose page holds the keyboard once it is up)
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playerScreen")); }, 10s));
    QTest::qWait(300);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/live"); }, 5s)) << router->path().toStdString();

    // Up (from the first row) to the pills, Right to Guide, Enter: the guide rows
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveGrid")) != nullptr; }));
    item(QStringLiteral("liveGrid"))->forceActiveFocus();
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn(QStringLiteral("livePills")));
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("liveGuide")), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("liveRow-1200")), nullptr);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveGuide")));
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_TRUE(focusedIn(QStringLiteral("livePills"))) << "Escape goes back up to the pills";
    // rows show now and next with their times
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *next = itemIn(QStringLiteral("liveRow-1200"), QStringLiteral("nextBlock"));
        return next && findNamedItem(next, QStringLiteral("blockTime"));
    }, 10s));

    // never more than four guide requests at once
    EXPECT_LE(cells().read(epgRequestQueueProvider)->peakRunning(), 4);
}

// A category switch rebinds the tiles the view has: afterwards every tile or row the view holds
// shows a channel of the new category under that channel's name, and none is left named after
// a channel of the last one, not even after a channel of the new category leaves it.
TEST_F(LiveWindow, ACategorySwitchRebindsTheTilesAndLeavesNoneOfTheLastCategory)
{
    openProfileAndLive();
    if (HasFatalFailure())
        return;
    const QMap<qint64, QString> first{{101, QStringLiteral("FR: France 2 HD")}, {1001, QStringLiteral("FR: TF1 HD")},
                                      {1002, QStringLiteral("FR: France 3")},    {1003, QStringLiteral("FR: M6 HD")},
                                      {1004, QStringLiteral("FR: Arte")},        {1005, QStringLiteral("FR: France 5")},
                                      {1006, QStringLiteral("FR: TMC")},         {1007, QStringLiteral("FR: W9")}};
    const QMap<qint64, QString> sport{{1200, QStringLiteral("Eurosport 1 HD")}, {1201, QStringLiteral("Eurosport 2 HD")},
                                      {1202, QStringLiteral("beIN Sports 1")},  {1203, QStringLiteral("beIN Sports 2")},
                                      {1204, QStringLiteral("Canal+ Sport")},   {1205, QStringLiteral("RMC Sport 1")},
                                      {1206, QStringLiteral("L'Équipe")}};
    // stream id -> the name its tile or row shows, over what the view holds and shows
    const auto held = [&](const QString &viewName, const QString &prefix, const QString &nameText) {
        QMap<qint64, QString> out;
        QQuickItem *view = item(viewName);
        auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content)
            return out;
        for (QQuickItem *child : content->childItems()) {
            if (!child->isVisible() || !child->objectName().startsWith(prefix))
                continue;
            QQuickItem *text = findNamedItem(child, nameText);
            out.insert(child->objectName().mid(prefix.size()).toLongLong(), text ? text->property("text").toString() : QString());
        }
        return out;
    };
    const auto dump = [](const QMap<qint64, QString> &m) {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        return out.join(u", ").toStdString();
    };
    const auto grid = [&] { return held(QStringLiteral("liveGrid"), QStringLiteral("liveTile-"), QStringLiteral("tileName")); };
    const auto guide = [&] { return held(QStringLiteral("liveGuide"), QStringLiteral("liveRow-"), QStringLiteral("rowName")); };
    auto &selected = cells().read(selectedLiveCategoryProvider.notifier());
    selected.select(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return grid() == first; }, 10s)) << dump(grid());
    for (int round = 0; round < 2; ++round) {
        selected.select(QStringLiteral("3"));
        EXPECT_TRUE(waitUntil([&] { return grid() == sport; }, 10s)) << "round " << round << ": " << dump(grid());
        selected.select(QStringLiteral("1"));
        EXPECT_TRUE(waitUntil([&] { return grid() == first; }, 10s)) << "round " << round << ": " << dump(grid());
    }
    // the view lays out a cell at every row, the one whose tile had left with its row included
    QQuickItem *view = item(QStringLiteral("liveGrid"));
    ASSERT_NE(view, nullptr);
    for (int row = 0; row < first.size(); ++row) {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, row));
        ASSERT_NE(cell, nullptr) << row;
        auto *tile = cell->property("tile").value<QQuickItem *>();
        ASSERT_NE(tile, nullptr) << row;
        EXPECT_EQ(tile->objectName(), QStringLiteral("liveTile-%1").arg(first.keys().at(row))) << row;
    }
    shoot(QStringLiteral("grid-after-switches"));
    viewModel()->setProperty("viewMode", QStringLiteral("guide"));
    ASSERT_TRUE(waitUntil([&] { return !guide().isEmpty(); }, 10s));
    // the guide shows the rows that fit: all of them belong to the category
    const auto within = [](const QMap<qint64, QString> &shown, const QMap<qint64, QString> &category) {
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (category.value(it.key()) != it.value())
                return false;
        return !shown.isEmpty();
    };
    selected.select(QStringLiteral("3"));
    EXPECT_TRUE(waitUntil([&] { return within(guide(), sport); }, 10s)) << dump(guide());
    selected.select(QStringLiteral("1"));
    EXPECT_TRUE(waitUntil([&] { return within(guide(), first); }, 10s)) << dump(guide());

    // a channel hidden after the switches leaves the rebound tiles at once
    viewModel()->setProperty("viewMode", QStringLiteral("logos"));
    ASSERT_TRUE(waitUntil([&] { return grid() == first; }, 10s));
    cells().read(liveChannelArrangementProvider.notifier())
        .hide({QStringLiteral("1"), QStringLiteral("FR | Généralistes"), 1003, QStringLiteral("FR: M6 HD")}, {1003});
    QMap<qint64, QString> rest = first;
    rest.remove(1003);
    EXPECT_TRUE(waitUntil([&] { return grid() == rest; }, 10s)) << dump(grid());
    EXPECT_EQ(item(QStringLiteral("liveTile-1003")), nullptr) << "no tile is left named after the hidden channel";
    cells().read(liveChannelArrangementProvider.notifier()).unhide(QStringLiteral("1"), 1003);
}

// A tile's favourite heart is made the first time it shows: it shows on the tile pointed at and
// stays on a favourite's tile; tiles neither pointed at nor favourites have none. Its click (and
// a guide row's) marks the favourite without opening the channel.
TEST_F(LiveWindow, ATilesHeartShowsWhenPointedAtAndOnAFavourite)
{
    openProfileAndLive();
    if (HasFatalFailure())
        return;
    cells().read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("1"));
    const QString pointed = QStringLiteral("liveTile-1002");
    const QString other = QStringLiteral("liveTile-1004");
    ASSERT_NE(waitForItem(pointed), nullptr);
    ASSERT_NE(waitForItem(other), nullptr);
    const auto heartOpacity = [&](const QString &tile) {
        QQuickItem *heart = itemIn(tile, QStringLiteral("tileFavorite"));
        return heart ? heart->opacity() : -1.0;
    };
    const auto icon = [&](const QString &outer, const QString &heart) {
        QQuickItem *it = itemIn(outer, heart);
        return it ? it->property("icon").toString() : QString();
    };
    EXPECT_EQ(heartOpacity(pointed), -1.0) << "no heart before it is wanted";
    QQuickItem *tile = item(pointed);
    QTest::mouseMove(window, tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return heartOpacity(pointed) == 1.0; }, 5s)) << heartOpacity(pointed);
    // the favourite toggled from the heart stays shown once the pointer has left
    ASSERT_NE(itemIn(pointed, QStringLiteral("tileFavorite")), nullptr);
    click(itemIn(pointed, QStringLiteral("tileFavorite")));
    EXPECT_EQ(router->path(), QStringLiteral("/live")) << "the heart's click does not open the channel as well";
    QTest::mouseMove(window, QPoint(window->width() - 5, window->height() - 5));
    EXPECT_TRUE(waitUntil([&] { return icon(pointed, QStringLiteral("tileFavorite")) == QStringLiteral("favorite"); }, 5s));
    QTest::qWait(600);
    EXPECT_EQ(heartOpacity(pointed), 1.0) << "a favourite keeps its heart";
    EXPECT_EQ(heartOpacity(other), -1.0) << "a tile never pointed at has none";
    ASSERT_NE(itemIn(pointed, QStringLiteral("tileFavorite")), nullptr);
    click(itemIn(pointed, QStringLiteral("tileFavorite")));
    QTest::mouseMove(window, QPoint(window->width() - 5, window->height() - 5));
    EXPECT_TRUE(waitUntil([&] { return heartOpacity(pointed) == 0.0; }, 5s)) << "no longer a favourite, not pointed at";

    // the same for a guide row's heart
    viewModel()->setProperty("viewMode", QStringLiteral("guide"));
    const QString row = QStringLiteral("liveRow-1002");
    ASSERT_NE(waitForItem(row), nullptr);
    ASSERT_NE(itemIn(row, QStringLiteral("rowFavorite")), nullptr);
    click(itemIn(row, QStringLiteral("rowFavorite")));
    EXPECT_TRUE(waitUntil([&] { return icon(row, QStringLiteral("rowFavorite")) == QStringLiteral("favorite"); }, 5s));
    EXPECT_EQ(router->path(), QStringLiteral("/live")) << "the row's heart does not open the channel as well";
    ASSERT_NE(itemIn(row, QStringLiteral("rowFavorite")), nullptr);
    click(itemIn(row, QStringLiteral("rowFavorite")));
    EXPECT_TRUE(waitUntil([&] { return icon(row, QStringLiteral("rowFavorite")) == QStringLiteral("favorite_border"); }, 5s));
    viewModel()->setProperty("viewMode", QStringLiteral("logos"));
}

TEST_F(LiveWindow, TheCategoryPickerIsChosenWithArrowsAndEscapeGivesTheKeyboardBackToThePills)
{
    openProfileAndLive();
    const auto openPicker = [&] {
        ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
        QQuickItem *bar = item(QStringLiteral("livePills"));
        bar->setProperty("current", 2);
        key(Qt::Key_Return);
        ASSERT_NE(waitForItem(QStringLiteral("pickerRow-3")), nullptr);
        // a short list takes the keyboard itself, a long one through its search field
        ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("pickerList")) || focusedIn(QStringLiteral("pickerSearch")); }, 2s));
    };
    openPicker();
    if (HasFatalFailure())
        return;
    // Escape closes it and the keyboard is back where it was
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("pickerRow-3")) == nullptr || !item(QStringLiteral("pickerRow-3"))->isVisible(); }, 2s));
    EXPECT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("livePills")); }, 2s));

    openPicker();
    if (HasFatalFailure())
        return;
    QObject *model = item(QStringLiteral("pickerList"))->property("model").value<QObject *>();
    ASSERT_NE(model, nullptr);
    const auto highlighted = [&] {
        QString id;
        QMetaObject::invokeMethod(model, "idAt", Q_RETURN_ARG(QString, id), Q_ARG(int, model->property("highlight").toInt()));
        return id;
    };
    const int rows = model->property("visibleCount").toInt();
    for (int i = 0; i < rows; ++i)
        key(Qt::Key_Up);
    for (int i = 0; i < rows && highlighted() != QStringLiteral("3"); ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(highlighted(), QStringLiteral("3"));
    shoot(QStringLiteral("picker-keyboard"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return viewModel()->property("selectedId").toString() == QStringLiteral("3"); }));
    EXPECT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("livePills")); }, 2s));
}

// A category chosen with the pointer gives the keyboard back to the pills at the categories
// pill: the ring stands there, never on the Discovery pill that is no longer selected. The
// discovery cards under the picker's row, which saw the press, are still on the window when the
// release reaches them: the choice takes them away only after.
TEST_F(LiveWindow, ACategoryChosenWithThePointerLeavesTheKeyboardRingOnTheCategoriesPill)
{
    openProfileAndLive();
    if (HasFatalFailure())
        return;
    ASSERT_NE(waitForItem(QStringLiteral("liveDiscovery"), 20s), nullptr);
    LogCapture logs;
    LogCapture::clear();
    ASSERT_TRUE(clickUntil(QStringLiteral("pillCategories"), [&] {
        QQuickItem *row = item(QStringLiteral("pickerRow-1"));
        return row && row->isVisible();
    }));
    ASSERT_TRUE(clickUntil(QStringLiteral("pickerRow-1"), [&] {
        return viewModel()->property("selectedId").toString() == QStringLiteral("1");
    }));
    EXPECT_TRUE(LogCapture::lines().filter(QStringLiteral("QObject::disconnect")).isEmpty())
        << LogCapture::lines().filter(QStringLiteral("QObject::disconnect")).join('\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("livePills")); }, 2s));
    QQuickItem *ring = item(QStringLiteral("livePillsFocus"));
    ASSERT_NE(ring, nullptr);
    QQuickItem *categories = item(QStringLiteral("pillCategories"));
    ASSERT_TRUE(waitUntil([&] {
        return std::abs(ring->mapToScene(QPointF(3, 3)).x() - categories->mapToScene(QPointF(0, 0)).x()) < 1.0;
    }, 2s)) << "the ring is at x " << ring->mapToScene(QPointF(3, 3)).x() << ", the categories pill at "
            << categories->mapToScene(QPointF(0, 0)).x();
    EXPECT_EQ(item(QStringLiteral("livePills"))->property("currentKey").toString(), QStringLiteral("categories"));
    shotSettle = 3s;
    shootAcross(QStringLiteral("pills-after-a-pointer-choice"));
}

// The grid passes its tiles from the cells that scroll out to the cells that scroll in: down a
// long category and back, every tile on screen shows the channel its cell stands for, and the
// tiles made stay about one screen's worth instead of one per channel passed.
TEST_F(LiveWindow, AScrolledGridShowsEachCellsChannelOnTheTilesItPassesOn)
{
    openManyChannels();
    if (HasFatalFailure())
        return;
    QQuickItem *view = item(QStringLiteral("liveGrid"));
    ASSERT_NE(view, nullptr);
    auto *content = view->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(content, nullptr);

    // every channel tile under the grid, on screen or spare
    const auto isTile = [](QQuickItem *i) {
        for (const QMetaObject *m = i->metaObject(); m; m = m->superClass())
            if (qstrncmp(m->className(), "LiveGlassTile", 13) == 0)
                return true;
        return false;
    };
    QSet<QQuickItem *> tilesSeen;
    const std::function<void(QQuickItem *)> gather = [&](QQuickItem *i) {
        if (isTile(i)) {
            tilesSeen.insert(i);
            return;
        }
        for (QQuickItem *child : i->childItems())
            gather(child);
    };
    // the cells on screen whose tile shows another channel's name, or none
    const auto mismatched = [&] {
        QStringList out;
        int shown = 0;
        for (QQuickItem *cell : content->childItems()) {
            if (!cell->isVisible() || !cell->objectName().startsWith(QStringLiteral("liveTile-")))
                continue;
            ++shown;
            const int channel = cell->objectName().mid(9).toInt() - 5000;
            QQuickItem *name = findNamedItem(cell, QStringLiteral("tileName"));
            const QString text = name ? name->property("text").toString() : QString();
            if (text != QStringLiteral("Channel %1").arg(channel))
                out << QStringLiteral("%1 shows '%2'").arg(cell->objectName(), text);
        }
        if (shown == 0)
            out << QStringLiteral("no tile on screen");
        return out.join(u", ").toStdString();
    };
    gather(view->parentItem());
    const int firstScreen = int(tilesSeen.size());
    const qreal bottom = view->property("contentHeight").toReal() - view->height();
    ASSERT_GT(bottom, 4 * view->height()) << "the category is several screens long";
    const qreal origin = view->property("originY").toReal();
    const auto scrollTo = [&](qreal y) {
        view->setProperty("contentY", origin + y);
        QTest::qWait(10);
        gather(view->parentItem());
    };
    for (qreal y = 0; y <= bottom; y += 70)
        scrollTo(y);
    EXPECT_EQ(mismatched(), "") << "at the bottom";
    for (qreal y = bottom; y >= 0; y -= 130) {
        scrollTo(y);
        if (int(y) % 1040 == 0)
            EXPECT_EQ(mismatched(), "") << "at " << y;
    }
    scrollTo(0);
    EXPECT_EQ(mismatched(), "") << "back at the top";
    EXPECT_TRUE(item(QStringLiteral("liveTile-5000")) != nullptr);
    // a screen and the rows past its edges, which take their tiles ahead
    EXPECT_LE(int(tilesSeen.size()), firstScreen + 30) << "tiles made, from " << firstScreen << " on the first screen";
}

// The guide moves its kept rows over the cells that scroll in: down a long category in small
// steps and back, each cell on screen has a row at its place showing its channel, no row is
// hidden or shown (each would have the renderer build its whole draw list again) and the rows
// made stay those of a screen and the one waiting.
TEST_F(LiveWindow, AScrolledGuideMovesItsRowsOverTheCellsWithoutHidingOrShowingAny)
{
    openManyChannels();
    if (HasFatalFailure())
        return;
    viewModel()->setProperty("viewMode", QStringLiteral("guide"));
    ASSERT_NE(waitForItem(QStringLiteral("liveRow-5000")), nullptr);
    QQuickItem *view = item(QStringLiteral("liveGuide"));
    ASSERT_NE(view, nullptr);
    auto *content = view->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(content, nullptr);
    const auto isRow = [](QQuickItem *i) {
        for (const QMetaObject *m = i->metaObject(); m; m = m->superClass())
            if (qstrncmp(m->className(), "LiveGuideRow", 12) == 0)
                return true;
        return false;
    };
    QSet<QQuickItem *> rows;
    int shownOrHidden = 0;
    // the counting ends with the test: the rows go only with the window, after it
    QObject counting;
    const auto gather = [&] {
        for (QQuickItem *child : content->childItems())
            if (isRow(child) && !rows.contains(child)) {
                rows.insert(child);
                QObject::connect(child, &QQuickItem::visibleChanged, &counting, [&shownOrHidden] { ++shownOrHidden; });
            }
    };
    // the cells on screen without their channel's row at their place
    const auto mismatched = [&] {
        QStringList out;
        int shown = 0;
        for (QQuickItem *child : content->childItems()) {
            if (!child->property("holding").toBool() || child->property("index").toInt() < 0)
                continue;
            ++shown;
            auto *row = child->property("tile").value<QQuickItem *>();
            const QString name = child->property("name").toString();
            QQuickItem *text = row ? findNamedItem(row, QStringLiteral("rowName")) : nullptr;
            const bool placed = row && row->isVisible() && row->position() == child->position();
            if (!placed || !text || text->property("text").toString() != name
                || row->objectName() != QStringLiteral("liveRow-%1").arg(child->property("streamId").toLongLong()))
                out << QStringLiteral("%1 (%2)").arg(name, row ? row->objectName() : QStringLiteral("no row"));
        }
        if (shown == 0)
            out << QStringLiteral("no row on screen");
        return out.join(u", ").toStdString();
    };
    // the first screen's rows come once the view's first layout is over
    ASSERT_TRUE(waitUntil([&] { return mismatched().empty(); })) << mismatched();
    // the most cells holding a row at once: the screen's, more of them once rows pass under the header
    int most = 0;
    const auto gatherAndCount = [&] {
        gather();
        int holding = 0;
        for (QQuickItem *child : content->childItems())
            holding += child->property("holding").toBool() && child->property("tile").value<QQuickItem *>() ? 1 : 0;
        most = std::max(most, holding);
    };
    gatherAndCount();
    const qreal origin = view->property("originY").toReal();
    const auto scrollTo = [&](qreal y) {
        view->setProperty("contentY", origin + y);
        QTest::qWait(10);
        gatherAndCount();
    };
    for (qreal y = 0; y <= 4000; y += 40)
        scrollTo(y);
    EXPECT_EQ(mismatched(), "") << "down";
    for (qreal y = 4000; y >= 2000; y -= 40)
        scrollTo(y);
    EXPECT_EQ(mismatched(), "") << "back up";
    EXPECT_EQ(shownOrHidden, 0) << "rows hidden or shown while the guide scrolled";
    // beside those on cells, one waits for the next cell, and one more comes while a cell arrives before another leaves
    EXPECT_LE(int(rows.size()), most + 2) << "rows made, for " << most << " cells at once";
}

// A guide row's next block is made once its channel has a next programme; the row's fill leaves
// out the inner part of each shown block, where it lies, whether the blocks sit side by side or
// stacked, so no pixel there is blended twice or left unfilled.
TEST_F(LiveWindow, AGuideRowsFillLeavesOutEachShownBlockWhereItLies)
{
    openProfileAndLive();
    if (HasFatalFailure())
        return;
    cells().read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("3"));
    viewModel()->setProperty("viewMode", QStringLiteral("guide"));
    const QString row = QStringLiteral("liveRow-1200");
    ASSERT_NE(waitForItem(row), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *next = itemIn(row, QStringLiteral("nextBlock"));
        return next && next->isVisible() && findNamedItem(next, QStringLiteral("blockTime"));
    }, 10s)) << "the guide's next programme shows";

    for (const QSize size : {QSize(1280, 800), QSize(720, 640)}) {
        window->resize(size);
        QTest::qWait(200);
        QQuickItem *rowItem = item(row);
        ASSERT_NE(rowItem, nullptr);
        auto *fill = rowItem->property("fill").value<QQuickItem *>();
        ASSERT_NE(fill, nullptr);
        // drawn apart from the row, under every row's words, and lying where the row lies
        const QRectF rowOnScreen = rowItem->mapRectToScene(QRectF(0, 0, rowItem->width(), rowItem->height()));
        const QRectF fillOnScreen = fill->mapRectToScene(QRectF(0, 0, fill->width(), fill->height()));
        EXPECT_LT((rowOnScreen.topLeft() - fillOnScreen.topLeft()).manhattanLength(), 0.01);
        EXPECT_LT(std::abs(rowOnScreen.width() - fillOnScreen.width()) + std::abs(rowOnScreen.height() - fillOnScreen.height()), 0.01);
        QVariantList shown;
        ASSERT_TRUE(QMetaObject::invokeMethod(fill, "cutoutRects", Q_RETURN_ARG(QVariantList, shown)));
        QList<QRectF> cutouts;
        for (const QVariant &r : shown)
            if (r.toRectF().width() > 0)
                cutouts << r.toRectF();
        QList<QRectF> inner;
        for (const char *name : {"nowBlock", "nextBlock"}) {
            QQuickItem *block = itemIn(row, QLatin1String(name));
            ASSERT_NE(block, nullptr) << name;
            ASSERT_GT(block->width(), 20) << name;
            inner << block->mapRectToItem(fill, QRectF(10, 2, block->width() - 20, block->height() - 4));
        }
        const auto near = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01
                   && std::abs(a.height() - b.height()) < 0.01;
        };
        ASSERT_EQ(cutouts.size(), inner.size()) << size.width() << "x" << size.height();
        for (int i = 0; i < inner.size(); ++i)
            EXPECT_TRUE(near(cutouts[i], inner[i])) << size.width() << "x" << size.height() << " block " << i << ": cut out at "
                                                    << cutouts[i].x() << "," << cutouts[i].y() << " " << cutouts[i].width() << "x"
                                                    << cutouts[i].height() << ", block inside at " << inner[i].x() << ","
                                                    << inner[i].y() << " " << inner[i].width() << "x" << inner[i].height();
    }
}

// A search from a scrolled grid or guide shows its matches from the top, the first match where
// the first channel of the category sat, and clearing it brings the category back at its top.
TEST_F(LiveWindow, ASearchFromAScrolledViewShowsItsMatchesFromTheTop)
{
    openManyChannels();
    if (HasFatalFailure())
        return;
    const auto search = [&](const QString &text) {
        cells().read(appSearchQueryProvider.notifier()).set(text);
        cells().read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    };
    const auto placeOf = [&](const QString &viewName, const QString &name) { return placeInView(viewName, name); };
    for (const auto &[mode, viewName, prefix] : {std::tuple{"logos", "liveGrid", "liveTile-"}, std::tuple{"guide", "liveGuide", "liveRow-"}}) {
        SCOPED_TRACE(mode);
        viewModel()->setProperty("viewMode", QString::fromLatin1(mode));
        const QString first = QString::fromLatin1(prefix) + QStringLiteral("5000");
        const QString match = QString::fromLatin1(prefix) + QStringLiteral("5012");
        ASSERT_TRUE(waitUntil([&] { return placeOf(QString::fromLatin1(viewName), first).has_value(); }, 10s));
        QQuickItem *view = item(QString::fromLatin1(viewName));
        ASSERT_NE(view, nullptr);
        const QPointF top = *placeOf(QString::fromLatin1(viewName), first);
        const auto headerHeight = [&] {
            auto *header = view->property("headerItem").value<QQuickItem *>();
            return header ? header->height() : 0.0;
        };
        const qreal sortHeader = headerHeight();
        view->setProperty("contentY", view->property("originY").toReal() + 3000);
        ASSERT_TRUE(waitUntil([&] { return !placeOf(QString::fromLatin1(viewName), first); }, 10s)) << "scrolled away";

        search(QStringLiteral("Channel 12"));
        // the sort header is gone while searching, from the first frame that shows the matches:
        // the first match sits where the header began
        ASSERT_TRUE(waitUntil([&] { return placeOf(QString::fromLatin1(viewName), match).has_value(); }, 10s));
        // a frame drawn after the change, asked for again while none comes: on a busy machine
        // one request was seen to bring no frame within seconds
        QSignalSpy drawn(view->window(), &QQuickWindow::frameSwapped);
        const auto aFrameDrawn = [&] {
            for (int attempt = 0; attempt < 10; ++attempt) {
                view->window()->update();
                if (drawn.wait(1000))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(aFrameDrawn());
        EXPECT_EQ(headerHeight(), 0.0);
        EXPECT_EQ(*placeOf(QString::fromLatin1(viewName), match), top - QPointF(0, sortHeader));

        view->setProperty("contentY", view->property("originY").toReal() + 200);
        search(QString());
        ASSERT_TRUE(waitUntil([&] { return placeOf(QString::fromLatin1(viewName), first).has_value(); }, 10s));
        ASSERT_TRUE(aFrameDrawn());
        EXPECT_EQ(*placeOf(QString::fromLatin1(viewName), first), top);
    }
}

// Another category, from the top or from a scrolled view, starts where a category opened first
// does: its first channel below the screen's top inset and the sort header, in the grid and the
// guide.
TEST_F(LiveWindow, ACategorySwitchStartsAtTheTopBelowTheInset)
{
    serveManyChannels(30);
    signInAndOpenProfile(QStringLiteral("Anna"));
    if (HasFatalFailure())
        return;
    router->switchBranch(1);
    ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
    auto &selected = cells().read(selectedLiveCategoryProvider.notifier());
    for (const auto &[mode, viewName, prefix] : {std::tuple{"logos", "liveGrid", "liveTile-"}, std::tuple{"guide", "liveGuide", "liveRow-"}}) {
        SCOPED_TRACE(mode);
        viewModel()->setProperty("viewMode", QString::fromLatin1(mode));
        const QString few = QString::fromLatin1(prefix) + QStringLiteral("5400");
        const QString many = QString::fromLatin1(prefix) + QStringLiteral("5000");
        const auto placeOf = [&](const QString &name) { return placeInView(QString::fromLatin1(viewName), name); };
        selected.select(QStringLiteral("51"));
        ASSERT_TRUE(waitUntil([&] { return placeOf(few).has_value(); }, 30s));
        QQuickItem *view = item(QString::fromLatin1(viewName));
        ASSERT_NE(view, nullptr);
        const QPointF top = *placeOf(few);
        EXPECT_GE(top.y(), view->property("topMargin").toReal()) << "the first channel is below the inset";

        selected.select(QStringLiteral("50"));
        ASSERT_TRUE(waitUntil([&] { return placeOf(many).has_value(); }, 30s));
        EXPECT_EQ(*placeOf(many), top) << "from the top";
        view->setProperty("contentY", view->property("originY").toReal() + 3000);
        ASSERT_TRUE(waitUntil([&] { return !placeOf(many); }, 10s)) << "scrolled away";
        selected.select(QStringLiteral("51"));
        ASSERT_TRUE(waitUntil([&] { return placeOf(few).has_value(); }, 30s));
        EXPECT_EQ(*placeOf(few), top) << "from a scrolled view";
    }
}

TEST_F(LiveWindow, ArabicMirrorsTheHeaderAndScreenshotsCoverAppearancesLanguagesAndSizes)
{
    openProfileAndLive();
    const auto edges = [&](const QString &name) {
        QQuickItem *it = item(name);
        const QPointF left = it ? it->mapToScene(QPointF(0, 0)) : QPointF(-1, 0);
        return std::pair<qreal, qreal>{left.x(), left.x() + (it ? it->width() : 0)};
    };
    const auto title = edges(QStringLiteral("liveTitle"));
    const auto modes = edges(QStringLiteral("liveModes"));
    const auto discovery = edges(QStringLiteral("pillDiscovery"));
    EXPECT_GT(discovery.first, title.second) << "the pills follow the title";
    setLanguage(QStringLiteral("arabic"));
    QTest::qWait(600);
    ASSERT_NE(waitForItem(QStringLiteral("liveTitle")), nullptr);
    const qreal w = window->width();
    EXPECT_NEAR(edges(QStringLiteral("liveTitle")).second, w - title.first, 2.0) << "the title starts at the right";
    EXPECT_NEAR(edges(QStringLiteral("liveModes")).first, w - modes.second, 2.0) << "the modes end at the left";
    EXPECT_LT(edges(QStringLiteral("pillDiscovery")).second, edges(QStringLiteral("liveTitle")).first)
        << "the pills follow the title to its left";
    // a tile's programme bar fills from the reading side
    QQuickItem *fill = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *tile = item(QStringLiteral("liveTile-101"));
        fill = tile ? findNamedItem(tile, QStringLiteral("tileProgressFill")) : nullptr;
        return fill && fill->isVisible() && fill->width() > 0;
    }, 30s)) << "no programme bar on the first tile";
    if (fill) {
        QQuickItem *track = fill->parentItem();
        EXPECT_NEAR(fill->mapToScene(QPointF(fill->width(), 0)).x(), track->mapToScene(QPointF(track->width(), 0)).x(), 1.0)
            << "the bar starts at the right";
    }
    shoot(QStringLiteral("mirrored-arabic"));
    setLanguage(QStringLiteral("english"));

    auto &appearance = cells().read(appAppearanceModeProvider.notifier());
    const QList<QSize> sizes{QSize(1024, 640), QSize(1920, 1080)};
    for (const QSize &size : sizes) {
        window->resize(size);
        for (const char *lang : {"english", "german", "arabic"}) {
            setLanguage(QLatin1String(lang));
            for (const bool light : {false, true}) {
                appearance.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
                ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
                QObject *vm = viewModel();
                vm->setProperty("viewMode", QStringLiteral("logos"));
                QMetaObject::invokeMethod(vm, "selectCategory", Q_ARG(QString, QStringLiteral("1")));
                ASSERT_NE(waitForItem(QStringLiteral("liveTile-101")), nullptr);
                const QString tag = QStringLiteral("%1x%2-%3-%4").arg(size.width()).arg(size.height()).arg(QLatin1String(lang),
                                                                                                         light ? "light" : "dark");
                shoot(QStringLiteral("grid-") + tag);
                vm->setProperty("viewMode", QStringLiteral("guide"));
                ASSERT_NE(waitForItem(QStringLiteral("liveRow-101")), nullptr);
                shoot(QStringLiteral("guide-") + tag);
                // no box of a row is laid out with a negative size at this width
                for (const char *box : {"rowLogoBox", "rowNameBox", "rowBlocks"}) {
                    QQuickItem *laidOut = itemIn(QStringLiteral("liveRow-101"), QLatin1String(box));
                    ASSERT_NE(laidOut, nullptr) << box;
                    EXPECT_GE(laidOut->width(), 0) << box;
                }
            }
        }
    }
    setLanguage(QStringLiteral("english"));
    // the full window holds many tiles, yet at most four guide requests ran at once
    window->resize(1920, 1080);
    viewModel()->setProperty("viewMode", QStringLiteral("logos"));
    QMetaObject::invokeMethod(viewModel(), "selectDiscovery");
    // the discovery rails: channel tiles and on-now cards; the on-now, popular and theme rails come
    // from cells computed off the window, so they fill in when those settle, not at a set time
    const auto discoveryCards = [&] {
        return countItems(window->contentItem(), QStringLiteral("liveTile-")) + countItems(window->contentItem(), QStringLiteral("liveOnNow-"));
    };
    waitUntil([&] { return discoveryCards() > 30; }, 30s);
    EXPECT_GT(discoveryCards(), 30);
    EXPECT_LE(cells().read(epgRequestQueueProvider)->peakRunning(), 4);
}

} // namespace
} // namespace tavoro::testing
