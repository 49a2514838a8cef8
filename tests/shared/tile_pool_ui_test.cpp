// TilePool and TileCell: the cells a grid makes take kept tiles, the tiles show their cell's row
// as it changes, and a cell that leaves gives its tile back still showing its last row.
#include "shared_ui_fixture.h"
#include "shared/tile_cell.h"
#include "shared/tile_pool.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QSet>

namespace tavoro::testing {
namespace {


const QByteArray kPoolQml = R"(
import QtQuick
import TavoroTV.Shared
Item {
    id: root
    width: 400; height: 300
    property alias view: view
    property alias pool: keptTiles
    ListModel { id: rows }
    Component.onCompleted: { for (let i = 0; i < 400; ++i) rows.append({ word: "row " + i }) }
    GridView {
        id: view
        anchors.fill: parent
        cellWidth: 100; cellHeight: 100
        cacheBuffer: 0
        reuseItems: true
        model: rows
        delegate: TileCell {
            required property int index
            required property string word
            // in the view's pool of cells for reuse (undrawn)
            property bool pooled: false
            width: 100; height: 100
            pool: keptTiles
            GridView.onPooled: pooled = true
            GridView.onReused: pooled = false
        }
    }
    TilePool {
        id: keptTiles
        carried: ["index", "word"]
        tile: Item {
            objectName: "tile"
            property Item cell: null
            property int index: -1
            property string word
            anchors.fill: parent
            onVisibleChanged: ++root.tilesShownOrHidden
        }
    }
    property int tilesShownOrHidden: 0
}
)";

class TilePoolUi : public SharedUiTest {
protected:
    // the pool's grid over 4,000 rows; its view
    QQuickItem *loadLongList()
    {
        load(kPoolQml);
        QObject *root = harness.root();
        if (!root)
            return nullptr;
        auto *view = root->property("view").value<QQuickItem *>();
        QQmlExpression(qmlContext(root), root, QStringLiteral("for (let i = 400; i < 4000; ++i) rows.append({ word: 'row ' + i })")).evaluate();
        return view;
    }
};

QList<QQuickItem *> tilesOnCells(QQuickItem *view)
{
    QList<QQuickItem *> tiles;
    const auto items = view->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *cell : items)
        if (auto *tile = cell->property("tile").value<QQuickItem *>(); tile && cell->isVisible())
            tiles.append(tile);
    return tiles;
}

TEST_F(TilePoolUi, CellsShowTheirRowsThroughKeptTilesAndGiveThemBackAsTheyLeave)
{
    load(kPoolQml);
    QObject *root = harness.root();
    auto *view = root->property("view").value<QQuickItem *>();
    auto *pool = root->property("pool").value<QQuickItem *>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(pool, nullptr);

    const auto expectRowsShown = [&](const char *when) {
        const QList<QQuickItem *> tiles = tilesOnCells(view);
        ASSERT_FALSE(tiles.isEmpty()) << when;
        QSet<QQuickItem *> distinct;
        for (QQuickItem *tile : tiles) {
            auto *cell = tile->parentItem();
            EXPECT_EQ(tile->property("cell").value<QQuickItem *>(), cell) << when;
            EXPECT_EQ(tile->property("index").toInt(), cell->property("index").toInt()) << when;
            EXPECT_EQ(tile->property("word").toString(), cell->property("word").toString()) << when;
            distinct.insert(tile);
        }
        EXPECT_EQ(distinct.size(), tiles.size()) << when << ": a tile on two cells";
    };
    expectRowsShown("first screen");
    EXPECT_EQ(pool->property("made").toInt(), tilesOnCells(view).size());

    // a row that changes under its cell
    QQmlExpression(qmlContext(root), root, QStringLiteral("rows.setProperty(1, 'word', 'changed')")).evaluate();
    harness.settle();
    bool changed = false;
    for (QQuickItem *tile : tilesOnCells(view))
        changed = changed || (tile->property("index").toInt() == 1 && tile->property("word").toString() == u"changed");
    EXPECT_TRUE(changed) << "the change reaches the tile";

    // pages and jumps: the tiles go from the cells that leave to those that come
    const int firstScreen = pool->property("made").toInt();
    for (const qreal y : {300.0, 600.0, 5000.0, 9700.0, 0.0, 4000.0}) {
        view->setProperty("contentY", y);
        harness.settle();
        expectRowsShown("after a move");
    }
    EXPECT_LE(pool->property("made").toInt(), 2 * firstScreen) << "no more than two screens of tiles";

    // a tile back among the spare ones keeps its last row
    int spare = 0;
    for (QQuickItem *tile : pool->childItems()) {
        if (tile->objectName() != u"tile")
            continue;
        ++spare;
        EXPECT_EQ(tile->property("cell").value<QQuickItem *>(), nullptr);
        const int index = tile->property("index").toInt();
        EXPECT_GE(index, 0);
        EXPECT_EQ(tile->property("word").toString(), index == 1 ? QStringLiteral("changed") : QStringLiteral("row %1").arg(index));
    }
    EXPECT_EQ(spare + tilesOnCells(view).size(), pool->property("made").toInt()) << "every tile is on a cell or spare";
}

// A spare tile dressed ahead takes the value only where it holds none: one a call, the tiles on
// cells and the spare ones holding a value of their own untouched, and a cell that takes a dressed
// tile shows its own row.
TEST_F(TilePoolUi, ASpareTileIsDressedOnlyWhereItHoldsNothing)
{
    load(kPoolQml);
    QObject *root = harness.root();
    auto *view = root->property("view").value<QQuickItem *>();
    auto *pool = qobject_cast<TilePool *>(root->property("pool").value<QQuickItem *>());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(pool, nullptr);
    for (int i = 0; i < 3; ++i)
        pool->makeSpare();
    const auto spares = [&] {
        QList<QQuickItem *> out;
        for (QQuickItem *tile : pool->childItems())
            if (tile->objectName() == u"tile")
                out << tile;
        return out;
    };
    ASSERT_EQ(spares().size(), 3);
    spares().at(1)->setProperty("word", QStringLiteral("its own"));

    EXPECT_TRUE(pool->dressSpare(QStringLiteral("word"), QStringLiteral("ahead")));
    EXPECT_TRUE(pool->dressSpare(QStringLiteral("word"), QStringLiteral("ahead")));
    EXPECT_FALSE(pool->dressSpare(QStringLiteral("word"), QStringLiteral("ahead"))) << "every spare holds a word";
    EXPECT_FALSE(pool->dressSpare(QStringLiteral("none such"), QStringLiteral("ahead")));
    QStringList words;
    for (QQuickItem *tile : spares())
        words << tile->property("word").toString();
    EXPECT_EQ(words, (QStringList{"ahead", "its own", "ahead"}));
    for (QQuickItem *tile : tilesOnCells(view))
        EXPECT_EQ(tile->property("word").toString(), tile->parentItem()->property("word").toString());

    // the next cells take the dressed tiles and show their rows
    view->setProperty("contentY", 300.0);
    harness.settle();
    for (QQuickItem *tile : tilesOnCells(view))
        EXPECT_EQ(tile->property("word").toString(), tile->parentItem()->property("word").toString());
}

// A page makes the coming screen's cells before the leaving screen's go: the leaving tiles go to
// the coming cells as they are, none hidden and shown again (each walks every item in the tile).
TEST_F(TilePoolUi, APageHandsTheLeavingTilesToTheComingCellsWithoutHidingAny)
{
    QQuickItem *view = loadLongList();
    ASSERT_NE(view, nullptr);
    QObject *root = harness.root();
    // a screen that starts inside a row, as every page after it does
    view->setProperty("contentY", view->height() + 50);
    harness.settle();
    const int screen = tilesOnCells(view).size();
    ASSERT_GT(screen, 0);
    root->setProperty("tilesShownOrHidden", 0);

    for (int page = 2; page <= 6; ++page) {
        view->setProperty("contentY", view->height() * page + 50);
        harness.settle();
        const QList<QQuickItem *> tiles = tilesOnCells(view);
        EXPECT_EQ(tiles.size(), screen) << "page " << page;
        for (QQuickItem *tile : tiles) {
            EXPECT_TRUE(tile->isVisible()) << "page " << page;
            EXPECT_EQ(tile->property("index").toInt(), tile->parentItem()->property("index").toInt()) << "page " << page;
        }
    }
    EXPECT_EQ(root->property("tilesShownOrHidden").toInt(), 0);
}

// At every frame each tile on a shown cell shows that cell's row, through pages, jumps (the view
// reuses its cells there) and a row changed under its cell.
TEST_F(TilePoolUi, EveryFrameShowsEachCellsRowOnItsTile)
{
    QQuickItem *view = loadLongList();
    ASSERT_NE(view, nullptr);
    QObject *root = harness.root();
    harness.settle();
    int frames = 0;
    QStringList stale;
    const auto c = QObject::connect(harness.window(), &QQuickWindow::afterAnimating, harness.window(), [&] {
        ++frames;
        const auto items = view->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *cell : items) {
            auto *tile = cell->property("tile").value<QQuickItem *>();
            if (!qobject_cast<TileCell *>(cell) || !cell->isVisible() || cell->property("pooled").toBool())
                continue;
            if (!tile)
                stale << QStringLiteral("row %1 without a tile").arg(cell->property("index").toInt());
            else if (tile->property("word") != cell->property("word") || tile->property("index") != cell->property("index"))
                stale << QStringLiteral("row %1 shows %2").arg(cell->property("index").toInt()).arg(tile->property("word").toString());
        }
    }, Qt::DirectConnection);
    const auto frame = [&] {
        const int before = frames;
        harness.window()->update();
        ASSERT_TRUE(waitUntil([&] { return frames > before; }));
    };
    for (const qreal y : {300.0, 600.0, 90000.0, 25000.0, 0.0, 40000.0, 40300.0}) {
        view->setProperty("contentY", y);
        frame();
    }
    const QList<QQuickItem *> shown = tilesOnCells(view);
    ASSERT_FALSE(shown.isEmpty());
    const int changedRow = shown.first()->parentItem()->property("index").toInt();
    QQmlExpression(qmlContext(root), root, QStringLiteral("rows.setProperty(%1, 'word', 'changed')").arg(changedRow)).evaluate();
    frame();
    EXPECT_EQ(shown.first()->property("word").toString(), QStringLiteral("changed"));
    QObject::disconnect(c);
    EXPECT_GT(frames, 7);
    EXPECT_TRUE(stale.isEmpty()) << stale.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace tavoro::testing
