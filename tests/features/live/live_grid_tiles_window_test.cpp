// The logo grid's tiles made while a category is read into it: the first screen's tiles are made
// during the wait and the first screen takes them, none more; a category that comes at once, a
// small one, or another chosen during the making gets no tile it does not show, and every tile
// shows its cell's channel. The resting tiles' pictures and surfaces lie under them.
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "features/live/live_channel_cells.h"
#include "features/live/live_tile_cell.h"
#include "framework/clock.h"
#include "framework/qml_container.h"
#include "live_test_support.h"
#include "qml_harness.h"
#include "shared/theme_fonts.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// categories whose id starts so are grouped a second (of the test's clock) after they are asked for
const QString kSlow = QStringLiteral("slow");

QCoro::Task<QList<CanonicalLiveChannel>> slowCategory(fw::Ref &ref, QString categoryId)
{
    if (categoryId.startsWith(kSlow))
        co_await fw::Clock::instance().delay(1s);
    co_return co_await buildLiveCategoryCanonicalChannels(ref, categoryId);
}

QQuickItem *namedIn(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = namedIn(child, name))
            return found;
    return nullptr;
}

struct Listing {
    const char *id;
    int channels;
    // its channels have logos (from nowhere: each tile shows the placeholder in its place)
    bool logos = false;
};

class LiveGridTiles : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        registerThemeFonts();
        QList<StreamItem> raw;
        QList<Category> categories;
        int next = 0;
        for (const auto &[id, channels, logos] : kCategories) {
            for (int i = 0; i < channels; ++i, ++next) {
                raw.append(liveChannel(1000 + next, QStringLiteral("Channel %1").arg(next), QString::fromLatin1(id)));
                if (logos)
                    raw.back().streamIcon = QStringLiteral("http://127.0.0.1:9/logo-%1.png").arg(next);
            }
            categories.append(Category{QString::fromLatin1(id), QString::fromLatin1(id), {}});
        }
        makeContainer(raw, [&] {
            std::vector<fw::Override> o;
            o.push_back(liveCategoriesProvider.overrideWithValue(categories));
            o.push_back(liveCategoryCanonicalChannelsProvider.overrideWith(&slowCategory));
            return o;
        }());
        harness = std::make_unique<QmlHarness>();
        fw::provideContainer(harness->engine(), *container);
        harness->loadData(R"(
import QtQuick
import TavoroTV.Live
Item {
    id: page
    objectName: "page"
    width: 1280; height: 800
    // as the screen mirrors in right-to-left languages
    property bool mirrored: false
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    property LiveScreenViewModel vm: LiveScreenViewModel {}
    // as the screen holds it: discovery drops the grid, a category makes it anew
    Loader {
        anchors.fill: parent
        active: !page.vm.discovery
        sourceComponent: LiveChannelGrid { objectName: "grid"; vm: page.vm }
    }
}
)");
        QQuickItem *page = harness->find(QStringLiteral("page"));
        ASSERT_NE(page, nullptr) << harness->errors().toStdString();
        vm = page->property("vm").value<QObject *>();
        // the pills' counts are there before anything is chosen, as on the screen
        ASSERT_TRUE(waitUntil([&] { return !counts().isEmpty(); }));
    }
    void TearDown() override
    {
        harness.reset();
        LiveCellsFixture::TearDown();
    }

    QVariantMap counts()
    {
        QVariantMap out;
        QMetaObject::invokeMethod(vm, "categoryCounts", Q_RETURN_ARG(QVariantMap, out));
        return out;
    }
    void select(const char *id) { container->read(selectedLiveCategoryProvider.notifier()).select(QString::fromLatin1(id)); }
    // the grid, looked up afresh: discovery drops it
    QQuickItem *grid() const { return harness->find(QStringLiteral("grid")); }
    void mirror(bool on)
    {
        harness->find(QStringLiteral("page"))->setProperty("mirrored", on);
        harness->settle();
    }
    // `check` where the grid lies at each of `ys`, read from the left, then mirrored where it lies
    void checkScrolledAndMirrored(QQuickItem *view, std::initializer_list<qreal> ys, const std::function<void()> &check)
    {
        for (const qreal y : ys) {
            SCOPED_TRACE(y);
            view->setProperty("contentY", view->property("originY").toReal() + y);
            harness->settle();
            for (const bool mirrored : {false, true}) {
                SCOPED_TRACE(mirrored ? "mirrored" : "read from the left");
                if (mirrored)
                    mirror(true);
                check();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            mirror(false);
        }
    }
    int made() const { return grid() ? grid()->property("tilesMade").toInt() : 0; }
    int rows() const { return grid() ? grid()->property("count").toInt() : 0; }
    int firstScreen() const { return grid() ? grid()->property("firstScreenTiles").toInt() : 0; }
    int scrolledScreen() const { return grid() ? grid()->property("scrolledScreenTiles").toInt() : 0; }
    // the view's cells: never drawn, each holding one of the kept tiles that lie beside them
    std::vector<LiveTileCell *> cells() const
    {
        std::vector<LiveTileCell *> out;
        QQuickItem *view = grid() ? grid()->property("view").value<QQuickItem *>() : nullptr;
        if (!view)
            return out;
        for (QQuickItem *child : view->property("contentItem").value<QQuickItem *>()->childItems())
            if (auto *cell = qobject_cast<LiveTileCell *>(child))
                out.push_back(cell);
        return out;
    }
    // the tiles on cells, and the cells within the view with no tile or past its edges with one,
    // and those whose tile shows another channel's name, answers to another name, lies elsewhere
    // than its cell or is not drawn
    struct Shown {
        int tiles = 0;
        QStringList wrong;
    };
    Shown shown() const
    {
        Shown out;
        QQuickItem *view = grid() ? grid()->property("view").value<QQuickItem *>() : nullptr;
        for (LiveTileCell *cell : cells()) {
            if (cell->pooled())
                continue;
            const QString expected = QStringLiteral("liveTile-") + cell->streamId().toString();
            const QRectF box = cell->mapRectToItem(view, QRectF(0, 0, cell->width(), cell->height()));
            // the cells within a row past the edges (Qt's share of the row coming) take their
            // tiles ahead, one a step, as they are made
            const bool inSight = box.bottom() > 0 && box.top() < view->height();
            const bool ahead = !inSight && box.bottom() > -box.height() && box.top() < view->height() + box.height();
            if (!inSight && !ahead) {
                if (cell->tile())
                    out.wrong << expected + QStringLiteral(" holds a tile more than a row past the view's edges");
                continue;
            }
            QQuickItem *tile = cell->tile();
            if (!tile) {
                if (inSight)
                    out.wrong << expected + QStringLiteral(" has no tile");
                continue;
            }
            if (inSight)
                ++out.tiles;
            if (tile->objectName() != expected)
                out.wrong << QStringLiteral("%1 answers to '%2'").arg(expected, tile->objectName());
            if (cell->isVisible() || !tile->isVisible() || tile->parentItem() != cell->parentItem() || tile->position() != cell->position())
                out.wrong << QStringLiteral("%1 lies at %2,%3 (shown %4) over its cell at %5,%6 (shown %7)")
                                 .arg(expected).arg(tile->x()).arg(tile->y()).arg(tile->isVisible()).arg(cell->x()).arg(cell->y())
                                 .arg(cell->isVisible());
            const int channel = cell->streamId().toInt() - 1000;
            QQuickItem *name = namedIn(tile, QStringLiteral("tileName"));
            const QString text = name ? name->property("text").toString() : QString();
            if (text != QStringLiteral("Channel %1").arg(channel))
                out.wrong << QStringLiteral("%1 shows '%2'").arg(expected, text);
        }
        return out;
    }
    struct CellTile {
        QQuickItem *cell;
        QQuickItem *tile;
    };
    // the cells the view shows a channel in (or, ahead: also those past its edges holding a
    // tile), with their tiles
    std::vector<CellTile> shownTiles(bool ahead = false) const
    {
        std::vector<CellTile> out;
        QQuickItem *view = grid() ? grid()->property("view").value<QQuickItem *>() : nullptr;
        for (LiveTileCell *cell : cells()) {
            const QRectF box = view ? cell->mapRectToItem(view, QRectF(0, 0, cell->width(), cell->height())) : QRectF();
            if (!cell->pooled() && cell->tile() && (ahead || (box.bottom() > 0 && box.top() < view->height())))
                out.push_back({cell, cell->tile()});
        }
        return out;
    }
    // every tile the grid made, on a cell or spare
    std::vector<QQuickItem *> keptTiles() const
    {
        std::vector<QQuickItem *> out;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->property("ordinal").isValid()) {
                out.push_back(item);
                return;
            }
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        if (grid())
            collect(grid());
        return out;
    }
    // besides those on cells, the tiles waiting for the next cells are drawn (those in the state
    // named), each out of the view's sight
    int waitingDrawn(const char *state) const
    {
        int waiting = 0;
        QQuickItem *view = grid()->property("view").value<QQuickItem *>();
        for (QQuickItem *tile : keptTiles()) {
            if (!tile->isVisible() || tile->property("cell").value<QQuickItem *>() || !tile->property(state).toBool())
                continue;
            ++waiting;
            const QRectF box = tile->mapRectToItem(view, QRectF(0, 0, tile->width(), tile->height()));
            EXPECT_FALSE(box.intersects(QRectF(0, 0, view->width(), view->height())))
                << "a waiting tile in sight at " << box.x() << "," << box.y();
        }
        return waiting;
    }
    // Waits for the category's rows on screen; then every tile shown is on a cell, showing its
    // channel, and the first screen is full or the category is. The grid then makes the tiles a
    // scrolled screen holds, and no more.
    void expectListed(const Listing &category, const char *when)
    {
        ASSERT_TRUE(waitUntil([&] { return rows() == category.channels && shown().tiles > 0; })) << when;
        harness->settle();
        const Shown s = shown();
        EXPECT_EQ(s.wrong.join(u", ").toStdString(), "") << when;
        // the view's cells of the first screen, a share of the row below it past its edge
        EXPECT_LE(s.tiles, std::min(category.channels, firstScreen())) << when;
        EXPECT_GE(s.tiles, std::min(category.channels, firstScreen() - grid()->property("metrics").toMap().value(QStringLiteral("columns")).toInt())) << when;
        const int ahead = std::min(category.channels, scrolledScreen());
        EXPECT_GE(ahead, s.tiles) << when;
        ASSERT_TRUE(waitUntil([&] { return made() >= ahead; })) << when << ": the tiles a scroll takes are made ahead";
        harness->settle();
        EXPECT_EQ(made(), ahead) << when << ": no tile is made that a scrolled screen does not show";
    }

    static constexpr Listing kCategories[] = {{"slow-big", 300}, {"slow-small", 3}, {"fast", 40}, {"slow-other", 60}, {"fast-logos", 200, true}};
    static constexpr Listing kBig = kCategories[0], kSmall = kCategories[1], kFast = kCategories[2], kOther = kCategories[3],
                             kLogos = kCategories[4];
    fw::ScopedFakeClock clock;
    // made after the container it reads and dropped before it
    std::unique_ptr<QmlHarness> harness;
    QObject *vm = nullptr;
};

// While a category is grouped the grid makes its first screen's tiles, then stops; when the rows
// come the first screen takes exactly those.
TEST_F(LiveGridTiles, TheTilesMadeWhileACategoryIsReadAreTheFirstScreens)
{
    for (const Listing &category : {kBig, kSmall}) {
        SCOPED_TRACE(category.id);
        // each from discovery, into a grid of its own
        container->read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return grid() == nullptr; }));
        select(category.id);
        ASSERT_TRUE(waitUntil([&] { return grid() != nullptr; }));
        const int screen = firstScreen();
        const int wanted = std::min(category.channels, firstScreen());
        ASSERT_TRUE(waitUntil([&] { return made() >= wanted; }));
        QTest::qWait(50);
        EXPECT_TRUE(vm->property("loading").toBool());
        EXPECT_EQ(made(), wanted) << "the making stops at the screen's tiles (" << screen << ") or the category's";
        clock->advance(1s);
        expectListed(category, "after the wait");
    }
}

// A category listed at once, or one chosen while the tiles of a slower one are being made, gets
// only the tiles it shows; the slower one's rows coming later change nothing.
TEST_F(LiveGridTiles, ACategoryChosenDuringTheMakingGetsTheTilesItShows)
{
    select(kFast.id);
    expectListed(kFast, "listed at once");

    container->read(selectedLiveCategoryProvider.notifier()).select(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return grid() == nullptr; }));
    select(kOther.id);
    ASSERT_TRUE(waitUntil([&] { return made() >= 2; }));
    select(kFast.id);
    expectListed(kFast, "chosen during the making");
    clock->advance(1s);
    harness->settle();
    expectListed(kFast, "after the slower category's rows");
}

// A cell the view lets go of is taken out of the scene; its tile goes back to the spare ones while
// still in the window, so neither it nor anything in it loses its window (and its drawn nodes)
// on the way, and the next cell takes it as it was.
TEST_F(LiveGridTiles, ATilePassedFromCellToCellNeverLeavesTheWindow)
{
    select(kBig.id);
    clock->advance(1s);
    expectListed(kBig, "listed");
    QQuickItem *view = grid()->property("view").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    const qreal step = view->property("cellHeight").toReal() / 3;
    const auto scrollDown = [&] {
        for (int i = 1; i <= 30; ++i) {
            view->setProperty("contentY", view->property("originY").toReal() + i * step);
            harness->settle();
        }
    };
    // a screen scrolled between rows shows a row more than the top one: the grid makes its tiles
    // on a first pass, and the cells only hand them on after it
    scrollDown();
    view->setProperty("contentY", view->property("originY").toReal());
    harness->settle();
    const std::vector<QQuickItem *> tiles = keptTiles();
    ASSERT_EQ(int(tiles.size()), made());
    const int madeBefore = made();
    // a tile out of the window takes everything in it along (the parts it drops itself go anyway)
    int left = 0;
    std::vector<QMetaObject::Connection> watched;
    for (QQuickItem *tile : tiles)
        watched.push_back(QObject::connect(tile, &QQuickItem::windowChanged, [&left](QQuickWindow *w) { left += w ? 0 : 1; }));
    scrollDown();
    for (const auto &c : watched)
        QObject::disconnect(c);
    EXPECT_EQ(made(), madeBefore) << "the cells took the tiles the grid had";
    EXPECT_EQ(left, 0) << "times a tile lost its window while the grid scrolled";
    const Shown s = shown();
    EXPECT_EQ(s.wrong.join(u", ").toStdString(), "");
}

// A row scrolled out of sight and back: its cells take back the very tiles they gave, where they
// waited, showing their channels still; no tile waiting in sight meanwhile.
TEST_F(LiveGridTiles, ARowScrolledAwayAndBackTakesBackTheTilesItGave)
{
    select(kBig.id);
    clock->advance(1s);
    expectListed(kBig, "listed");
    QQuickItem *view = grid()->property("view").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    const qreal row = view->property("cellHeight").toReal();
    const qreal top = view->property("originY").toReal() + 2 * row;
    view->setProperty("contentY", top);
    harness->settle();
    // the top row's tiles, by channel
    const auto topOf = [view](QQuickItem *cell) { return cell->mapRectToItem(view, QRectF(0, 0, cell->width(), cell->height())).top(); };
    qreal firstTop = std::numeric_limits<qreal>::max();
    for (const auto &[cell, tile] : shownTiles())
        firstTop = std::min(firstTop, topOf(cell));
    QHash<QString, QQuickItem *> topRow;
    for (const auto &[cell, tile] : shownTiles())
        if (topOf(cell) < firstTop + row / 2)
            topRow.insert(tile->objectName(), tile);
    ASSERT_GE(topRow.size(), 2);
    // that row just out of sight, then back
    for (const qreal y : {top + firstTop + row + 1, top}) {
        view->setProperty("contentY", y);
        harness->settle();
        EXPECT_EQ(shown().wrong.join(u", ").toStdString(), "") << y;
        waitingDrawn("visible");
    }
    int same = 0;
    for (const auto &[cell, tile] : shownTiles())
        same += topRow.value(tile->objectName()) == tile ? 1 : 0;
    EXPECT_EQ(same, topRow.size()) << "tiles of the row taken back as they were";
}

// A still pointer over the grid as it scrolls under it: the tiles passing under the pointer stay
// at rest (none lifts, grows or lights the shell for a frame or two); once the grid has stopped,
// the tile under the pointer is pointed at.
TEST_F(LiveGridTiles, TilesPassingUnderAStillPointerStayAtRestUntilTheGridStops)
{
    select(kBig.id);
    clock->advance(1s);
    expectListed(kBig, "listed");
    QQuickItem *view = grid()->property("view").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    // the middle of the tile nearest the middle of the view
    const QPointF middle = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    QPoint at;
    qreal nearest = std::numeric_limits<qreal>::max();
    for (const auto &[cell, tile] : shownTiles()) {
        const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
        if ((centre - middle).manhattanLength() < nearest) {
            nearest = (centre - middle).manhattanLength();
            at = centre.toPoint();
        }
    }
    // the cells whose tile is pointed at
    const auto pointedAt = [&] {
        QList<QQuickItem *> out;
        for (const auto &[cell, tile] : shownTiles())
            if (tile->property("hovered").toBool())
                out << cell;
        return out;
    };
    const auto under = [&](QQuickItem *cell) { return cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height())).contains(at); };
    QTest::mouseMove(harness->window(), at);
    ASSERT_TRUE(waitUntil([&] { return pointedAt().size() == 1; })) << "the tile under the pointer is pointed at";

    const qreal step = view->property("cellHeight").toReal() / 4;
    // every tile follows the pause: one that stays set for the whole scroll changes once, at its start
    QQuickItem *someTile = pointedAt().first()->property("tile").value<QQuickItem *>();
    QSignalSpy pauses(someTile, SIGNAL(hoverPausedChanged()));
    QElapsedTimer sinceMove;
    int steps = 0, stills = 0;
    QStringList lifted;
    // 24 steps, more on a slow machine until enough were checked, as far as the grid goes; whole
    // rows, so the pointer ends over a tile as it began (not in the gap between two rows)
    const qreal last = view->property("originY").toReal() + view->property("contentHeight").toReal() - view->height() - step;
    for (int i = 1; i <= 24 || (steps <= 12 && i <= 96 && view->property("contentY").toReal() < last) || (i - 1) % 4 != 0; ++i) {
        view->setProperty("contentY", view->property("contentY").toReal() + step);
        sinceMove.start();
        QTest::qWait(20);
        // a slow machine may leave the grid still for longer than a moment between two steps
        if (sinceMove.elapsed() > 100) {
            ++stills;
            continue;
        }
        ++steps;
        for (QQuickItem *cell : pointedAt())
            lifted << cell->property("tile").value<QQuickItem *>()->objectName();
    }
    ASSERT_GT(steps, 12) << "steps checked while the grid scrolled";
    EXPECT_EQ(lifted.join(u", ").toStdString(), "") << "tiles pointed at while the grid scrolled under a still pointer";
    // a long stop may end the pause and the next step start it again
    EXPECT_LE(pauses.count(), 1 + 2 * stills) << "the pause was lifted and set again while the grid scrolled";

    // for a failure: the tiles under the pointer or pointed at, and their hover handlers
    const auto state = [&] {
        QStringList out;
        for (const auto &[cell, tile] : shownTiles()) {
            QObject *handler = nullptr;
            for (QObject *c : tile->children())
                if (c->inherits("QQuickHoverHandler") && !handler)
                    handler = c;
            if (under(cell) || tile->property("hovered").toBool() || (handler && handler->property("hovered").toBool()))
                out << QStringLiteral("%1 under=%2 hovered=%3 paused=%4 handler=%5/%6")
                           .arg(tile->objectName()).arg(under(cell)).arg(tile->property("hovered").toBool())
                           .arg(tile->property("hoverPaused").toBool())
                           .arg(handler ? handler->property("enabled").toBool() : -1)
                           .arg(handler ? handler->property("hovered").toBool() : -1);
        }
        return out.isEmpty() ? std::string("no tile under the pointer") : out.join(u"; ").toStdString();
    };
    ASSERT_TRUE(waitUntil([&] { return pointedAt().size() == 1; })) << "once the grid rests, the tile under the pointer is pointed at: " << state();
    EXPECT_TRUE(under(pointedAt().first())) << state();
}

// The tiles' pictures are drawn in one layer under all the tiles' words, apart from the tiles:
// each shown tile's picture lies under it, wherever the grid has scrolled, mirrored or not, and
// no other shows.
TEST_F(LiveGridTiles, EachShownTilesPictureLiesUnderItWhereverTheGridHasScrolled)
{
    select(kBig.id);
    clock->advance(1s);
    expectListed(kBig, "listed");
    QQuickItem *view = grid()->property("view").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    const qreal bottom = view->property("contentHeight").toReal() - view->height();
    checkScrolledAndMirrored(view, {0.0, 433.5, 1800.0, bottom}, [&] {
        int resting = 0;
        QQuickItem *underlay = nullptr;
        for (const auto &[cell, tile] : shownTiles(true)) {
            if (!tile->property("resting").toBool())
                continue;
            underlay = tile->property("underlay").value<QQuickItem *>();
            auto *frames = tile->property("frames").value<QObject *>();
            auto *pictures = tile->property("pictures").value<QQuickItem *>();
            QQuickItem *picture = pictures ? namedIn(pictures, QStringLiteral("tileRestingPicture")) : nullptr;
            ASSERT_NE(picture, nullptr) << tile->objectName().toStdString();
            ++resting;
            EXPECT_TRUE(picture->isVisible()) << tile->objectName().toStdString();
            const qreal side = frames->property("reachSide").toReal(), top = frames->property("reachTop").toReal();
            const QRectF under = tile->mapRectToScene(QRectF(-side, -top, picture->width(), picture->height()));
            const QRectF drawn = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
            EXPECT_LT((under.topLeft() - drawn.topLeft()).manhattanLength(), 0.01)
                << tile->objectName().toStdString() << " drawn at " << drawn.x() << "," << drawn.y() << " under a tile at "
                << under.x() << "," << under.y();
        }
        ASSERT_GT(resting, 10) << "a screen of tiles at rest";
        ASSERT_NE(underlay, nullptr);
        const int waiting = waitingDrawn("resting");
        int drawn = 0;
        for (QQuickItem *holder : underlay->childItems()) {
            QQuickItem *picture = namedIn(holder, QStringLiteral("tileRestingPicture"));
            drawn += picture && picture->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(drawn, resting + waiting) << "the hidden spare tiles' pictures are not drawn";
    });
    if (HasFatalFailure())
        return;

    // a tile still growing back from the pointer's hover is at rest already: its picture grows with it
    for (const auto &[cell, tile] : shownTiles()) {
        QQuickItem *picture = namedIn(tile->property("pictures").value<QQuickItem *>(), QStringLiteral("tileRestingPicture"));
        if (!picture || !picture->isVisible())
            continue;
        tile->setScale(1.03);
        harness->settle();
        ASSERT_TRUE(tile->property("resting").toBool());
        ASSERT_TRUE(picture->isVisible());
        auto *frames = tile->property("frames").value<QObject *>();
        const qreal side = frames->property("reachSide").toReal(), top = frames->property("reachTop").toReal();
        const QRectF under = tile->mapRectToScene(QRectF(-side, -top, picture->width(), picture->height()));
        const QRectF drawn = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
        EXPECT_LT((under.topLeft() - drawn.topLeft()).manhattanLength() + (under.bottomRight() - drawn.bottomRight()).manhattanLength(), 0.01)
            << "drawn " << drawn.width() << "x" << drawn.height() << " under a tile grown to " << under.width() << "x" << under.height();
        break;
    }
}

// A resting tile with a logo draws its surfaces in the same layer, each kind after that kind of
// the other tiles: its logo itself, the rest through the grid's shared pictures (or itself until
// they are made). Each shown tile's surfaces lie under it, wherever the grid has
// scrolled, mirrored or not, and while it grows back from a hover, and no other tile's show.
TEST_F(LiveGridTiles, EachShownLogoTilesSurfacesLieUnderItWhereverTheGridHasScrolled)
{
    select(kLogos.id);
    expectListed(kLogos, "listed");
    QQuickItem *view = grid()->property("view").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    // no tile is pointed at, nor growing back from it
    QTest::mouseMove(harness->window(), QPoint(int(harness->window()->width()) + 100, 10));
    static const QStringList kOwn{QStringLiteral("tileLogoArea")};
    static const QStringList kShared{QStringLiteral("tileBasePicture"), QStringLiteral("tileCaptionPicture"), QStringLiteral("tileHairlinePicture")};
    static const QStringList kDrawn{QStringLiteral("tileGlass"), QStringLiteral("tileHalo"), QStringLiteral("tileCaptionBand"),
                                    QStringLiteral("tileHairline")};
    const auto part = [](QQuickItem *tile, const QString &name) {
        auto *surfaces = tile->property("surfaces").value<QQuickItem *>();
        auto *made = surfaces ? surfaces->property("item").value<QObject *>() : nullptr;
        return made ? made->findChild<QQuickItem *>(name) : nullptr;
    };
    // where each part lies in the tile, unscaled
    const auto localBox = [&](QQuickItem *tile, QQuickItem *p) {
        const QString name = p->objectName();
        const qreal w = tile->width(), h = tile->height();
        auto *frames = tile->property("frames").value<QObject *>();
        if (name == QStringLiteral("tileLogoArea"))
            return QRectF(0, 0, w, p->height());
        if (name == QStringLiteral("tileCaptionBand"))
            return QRectF(0, h - p->height(), w, p->height());
        if (name == QStringLiteral("tileBasePicture"))
            return QRectF(-frames->property("reachSide").toReal(), -frames->property("reachTop").toReal(), p->width(), p->height());
        if (name == QStringLiteral("tileCaptionPicture"))
            return QRectF(-1, h - part(tile, QStringLiteral("tileCaptionBand"))->height() - 1, p->width(), p->height());
        if (name == QStringLiteral("tileHairlinePicture"))
            return QRectF(-1, -1, p->width(), p->height());
        return QRectF(0, 0, w, h);
    };
    const auto expectUnder = [&](QQuickItem *tile, const std::string &what) {
        const bool shared = part(tile, kShared[0])->isVisible();
        QStringList names = kOwn;
        names += shared ? kShared : kDrawn;
        for (const QString &name : names) {
            QQuickItem *p = part(tile, name);
            if (p == nullptr) {
                ADD_FAILURE() << what << " has no " << name.toStdString();
                continue;
            }
            EXPECT_TRUE(p->isVisible()) << what << " " << name.toStdString();
            const QRectF under = tile->mapRectToScene(localBox(tile, p));
            const QRectF drawn = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
            EXPECT_LT((under.topLeft() - drawn.topLeft()).manhattanLength() + (under.bottomRight() - drawn.bottomRight()).manhattanLength(), 0.01)
                << what << " " << name.toStdString() << " drawn at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                << drawn.height() << " under " << under.x() << "," << under.y() << " " << under.width() << "x" << under.height();
        }
        for (const QString &name : shared ? kDrawn : kShared)
            EXPECT_FALSE(part(tile, name)->isVisible()) << what << " " << name.toStdString() << ": drawn once";
        return shared;
    };
    const qreal bottom = view->property("contentHeight").toReal() - view->height();
    int sharedSeen = 0;
    checkScrolledAndMirrored(view, {0.0, 433.5, 1800.0, bottom}, [&] {
        // the keyboard's tile is lit
        const auto unpictured = [&] {
            int n = 0;
            for (const auto &[cell, tile] : shownTiles())
                n += !tile->property("pictured").toBool();
            return n;
        };
        EXPECT_TRUE(waitUntil([&] { return unpictured() <= 1; })) << unpictured() << " tiles not at rest";
        int pictured = 0;
        QQuickItem *underlay = nullptr;
        for (const auto &[cell, tile] : shownTiles(true)) {
            const std::string name = tile->objectName().toStdString();
            if (!tile->property("pictured").toBool())
                continue;
            ASSERT_TRUE(tile->property("underlaid").toBool()) << name;
            underlay = tile->property("underlay").value<QQuickItem *>();
            for (const QStringList &names : {kOwn, kShared, kDrawn})
                for (const QString &n : names) {
                    QQuickItem *p = part(tile, n);
                    ASSERT_NE(p, nullptr) << name << " " << n.toStdString();
                    EXPECT_EQ(p->parentItem(), underlay) << name << " " << n.toStdString();
                }
            ++pictured;
            sharedSeen += expectUnder(tile, name);
        }
        ASSERT_GT(pictured, 10) << "a screen of tiles at rest";
        ASSERT_NE(underlay, nullptr);
        const int waiting = waitingDrawn("pictured");
        int drawn = 0;
        for (QQuickItem *p : underlay->childItems())
            drawn += p->objectName() == QStringLiteral("tileLogoArea") && p->isVisible() ? 1 : 0;
        EXPECT_EQ(drawn, pictured + waiting) << "the hidden spare tiles' surfaces are not drawn";
    });
    if (HasFatalFailure())
        return;
    EXPECT_GT(sharedSeen, 0) << "the grid's shared pictures are made after its first frame";

    // a tile still growing back from the pointer's hover is at rest already: its surfaces grow with it
    for (const auto &[cell, tile] : shownTiles()) {
        if (!tile->property("underlaid").toBool() || !part(tile, kOwn[0])->isVisible())
            continue;
        tile->setScale(1.03);
        harness->settle();
        ASSERT_TRUE(tile->property("underlaid").toBool());
        expectUnder(tile, "grown");
        break;
    }
}

} // namespace
} // namespace tavoro::testing
