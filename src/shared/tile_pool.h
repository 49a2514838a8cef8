// The tiles a grid keeps, for cells (TileCell) that hand them on in C++. Qt 6.4's GridView makes
// a delegate for each tile coming into view and deletes the one leaving, whatever reuseItems
// says (a screen of them when it pages or jumps). A tile is tens of objects; its cell is one. So
// a cell takes a kept tile as it completes and gives it back as it leaves the scene, and the
// cell's row goes to the tile: each property named in `carried` is written to the tile's property
// of that name as the cell takes it and whenever the cell's changes. The tile keeps what it
// shows while no cell holds it, with no copies and no bindings to evaluate again. A tile has
// `property Item cell` (null while spare). Spare tiles stay in the window, hidden, so their
// nodes and pictures are kept.
// A view pages by making the coming screen's cells before it lets the leaving screen's go, so
// while tiles are on cells a cell that comes gets its tile once the view's move is over (at the
// frame's polish, or after the events already queued): the tiles given back meanwhile go to the
// cells that came, still shown (parked, in an undrawn place no pointer reaches), and only what
// is left over is hidden. Hiding or showing a tile walks every item in it; a page did it twice
// a screen.
// Kept in an item (`keptIn`: the cells' parent, a list's content item) the tiles stay its
// children: a tile is placed over its cell and follows it, and one given back waits still shown
// (`shownWaiting` at most) where it is when that is out of the view's sight, else off the item's
// edge; a cell coming where one waits takes that one: the scene keeps its structure as a list scrolls,
// where a tile hidden, shown, culled or moved into a cell has the renderer build its whole
// draw list again. Its cells are then never drawn (visible: false), so their culling changes
// nothing drawn either. A tile's first move has the renderer take it as a root of its own (its
// nodes then move as one) and build the whole list again: each tile made or shown is given that
// first move at rest, a frame after it is drawn, as a change of its transform origin that leaves
// it where it is, rather than in the first frame a scroll moves it; and again once the pool
// has rested a while, as the renderer takes a tile as a root only once it draws enough (a row
// whose logo, colour and programmes came after its first frame).
// A view whose cells name no pool gives them its own and their size: `TilePool.pool: keptTiles`
// and `TilePool.cellSize` on the view. A cell made for every tile a scroll brings then has no
// binding at all, and no script context.
#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace tavoro {

class TileCell;
class TilePool;

// set on a view: the pool its cells take their tiles from, and their size (unset: their own)
class TilePoolAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tavoro::TilePool *pool READ pool WRITE setPool NOTIFY poolChanged)
    Q_PROPERTY(QSizeF cellSize READ cellSize WRITE setCellSize NOTIFY cellSizeChanged)

public:
    explicit TilePoolAttached(QObject *parent = nullptr) : QObject(parent) {}

    TilePool *pool() const { return m_pool; }
    void setPool(TilePool *pool);
    QSizeF cellSize() const { return m_cellSize; }
    void setCellSize(const QSizeF &size);

    // what the view that holds the cell sets (a cell's parent is its view's content item), or none
    static TilePoolAttached *ofViewHolding(QQuickItem *cell);

Q_SIGNALS:
    void poolChanged();
    void cellSizeChanged();

private:
    QPointer<TilePool> m_pool;
    QSizeF m_cellSize;
};

class TilePool : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(tavoro::TilePoolAttached)
    Q_PROPERTY(QQmlComponent *tile READ tile WRITE setTile NOTIFY tileChanged)
    // the cell's properties its tile shows, by name (the same name on the tile)
    Q_PROPERTY(QStringList carried READ carried WRITE setCarried NOTIFY carriedChanged)
    // every tile made: they are kept, on a cell or spare, as long as the pool lives
    Q_PROPERTY(int made READ made NOTIFY madeChanged)
    // the item the tiles stay in, placed over their cells; none: each goes into the cell holding it
    Q_PROPERTY(QQuickItem *keptIn READ keptIn WRITE setKeptIn NOTIFY keptInChanged)
    // kept in an item: how many tiles no cell holds wait shown, each in its own place off the
    // item's edge (the rest hidden): the most a step of a scroll gives back before it takes as
    // many, a row of a grid's
    Q_PROPERTY(int shownWaiting READ shownWaiting WRITE setShownWaiting NOTIFY shownWaitingChanged)

public:
    explicit TilePool(QQuickItem *parent = nullptr);
    static TilePoolAttached *qmlAttachedProperties(QObject *object) { return new TilePoolAttached(object); }

    QQmlComponent *tile() const { return m_tile; }
    void setTile(QQmlComponent *tile);
    QStringList carried() const { return m_carried; }
    void setCarried(const QStringList &carried);
    int made() const { return m_made; }
    QQuickItem *keptIn() const { return m_keptIn; }
    void setKeptIn(QQuickItem *item);
    int shownWaiting() const { return m_shownWaiting; }
    void setShownWaiting(int count);

    // one more spare tile, made ahead of the cells that will take it (kept in an item, it waits
    // shown off the item's edge, drawn every frame until a cell takes it)
    Q_INVOKABLE void makeSpare();
    // one spare tile whose property is empty takes the value, so that what the tile makes for
    // such a value is made before a cell takes it; false when no spare is left to take it
    Q_INVOKABLE bool dressSpare(const QString &property, const QVariant &value);
    // every spare tile no cell has held yet shows the row (each of its properties by name), so
    // that it is made and drawn whole, as the row a cell hands it will be, while it waits
    Q_INVOKABLE void dressSpares(const QVariantMap &row);

    // the cell wants a tile: it gets one now or once the view's move is over (TileCell::tileChanged)
    void ask(TileCell *cell);
    // the tile for a cell that comes: a parked or spare one, or a new one when none is left
    QQuickItem *take(TileCell *cell);
    // the cell's tile back, parked until the move is over, showing what it showed
    void give(TileCell *cell, QQuickItem *tile);
    // the cell's row written again to its tile (a carried property changed)
    void carry(TileCell *cell, QQuickItem *tile);
    // the tile put over its cell (kept in an item)
    void place(TileCell *cell, QQuickItem *tile);

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

Q_SIGNALS:
    void tileChanged();
    void carriedChanged();
    void madeChanged();
    void keptInChanged();
    void shownWaitingChanged();

private:
    struct Carried {
        int cellProperty;
        int tileProperty;
    };
    QQuickItem *make();
    // kept in an item: the tile waits shown in its own place off the item's edge, where it
    // overlaps no other (overlapping tiles' nodes are drawn apart), or hidden once enough wait so
    void wait(QQuickItem *tile);
    // the same for one in the sight of the item's parent (a list's view); one out of it stays
    void waitAside(QQuickItem *tile);
    bool inSight(const QQuickItem *tile) const;
    // where the tile of a cell lies in the item
    QPointF placeOf(const TileCell *cell) const;
    // the parked tiles' place: shown beside the pool, drawn nowhere, out of every pointer's reach
    QQuickItem *parking();
    void hideParked();
    void handOutSoon();
    // the asking cells get their tiles, the tiles left parked are hidden
    void handOut();
    // the carried properties' places on the cell's and the tile's types, found once
    const std::vector<Carried> &carriedOf(TileCell *cell, QQuickItem *tile);
    // the tile, kept in an item and shown, gets its first move once it has been drawn
    void rootSoon(QQuickItem *tile);
    // after a frame: the tiles moved at the last one are put back, those drawn since moved
    void rootDrawn();
    // every tile shown gets that move again once no tile has been made, taken or given for a while
    void restSoon();

    QPointer<QQmlComponent> m_tile;
    QStringList m_carried;
    int m_made{0};
    std::vector<QPointer<QQuickItem>> m_free;
    std::vector<QPointer<QQuickItem>> m_parked;
    // spares made and not yet dressed (dressSpares)
    std::vector<QPointer<QQuickItem>> m_undressed;
    std::vector<QPointer<TileCell>> m_asking;
    QPointer<QQuickItem> m_parking;
    QPointer<QQuickItem> m_keptIn;
    int m_shownWaiting{1};
    bool m_handOutQueued{false};
    // the tiles on cells
    int m_held{0};
    const QMetaObject *m_cellType{nullptr};
    const QMetaObject *m_tileType{nullptr};
    std::vector<Carried> m_places;
    // the notify signals of the cell's carried properties
    std::vector<int> m_cellSignals;
    // made or shown and not yet moved since, and moved at the last frame with the origin they had
    std::vector<QPointer<QQuickItem>> m_unrooted;
    std::vector<std::pair<QPointer<QQuickItem>, QQuickItem::TransformOrigin>> m_rooting;
    QMetaObject::Connection m_rootingFrames;
    std::vector<QPointer<QQuickItem>> m_kept;
    QTimer m_rest;
    friend class TileCell;
};

} // namespace tavoro
