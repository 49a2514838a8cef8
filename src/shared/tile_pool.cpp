#include "tile_pool.h"

#include "tile_cell.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQuickWindow>

#include <algorithm>
#include <array>

namespace tavoro {

namespace {
// kept in an item: where a tile no cell holds waits, far off every edge, drawn nowhere and out of
// every pointer's reach
constexpr qreal kParkedAt = -100000;
// how far apart the tiles waiting there lie
constexpr qreal kParkedApart = 2000;
// the tiles shown among those
int shownAmong(const std::vector<QPointer<QQuickItem>> &tiles)
{
    return int(std::count_if(tiles.cbegin(), tiles.cend(), [](const QPointer<QQuickItem> &tile) { return tile && tile->isVisible(); }));
}
// how long the pool is left alone before its tiles are given their move again: a row's logo,
// colour and programmes come within it on a screen just filled
constexpr int kRestMs = 300;

// the cell's moves and resizes, which its tile follows when kept in an item
const std::array<int, 4> &geometrySignals()
{
    static const std::array<int, 4> signals{QMetaMethod::fromSignal(&QQuickItem::xChanged).methodIndex(),
                                            QMetaMethod::fromSignal(&QQuickItem::yChanged).methodIndex(),
                                            QMetaMethod::fromSignal(&QQuickItem::widthChanged).methodIndex(),
                                            QMetaMethod::fromSignal(&QQuickItem::heightChanged).methodIndex()};
    return signals;
}
} // namespace

void TilePoolAttached::setPool(TilePool *pool)
{
    if (m_pool == pool)
        return;
    m_pool = pool;
    Q_EMIT poolChanged();
}

void TilePoolAttached::setCellSize(const QSizeF &size)
{
    if (m_cellSize == size)
        return;
    m_cellSize = size;
    Q_EMIT cellSizeChanged();
}

TilePoolAttached *TilePoolAttached::ofViewHolding(QQuickItem *cell)
{
    QQuickItem *content = cell->parentItem();
    QQuickItem *view = content ? content->parentItem() : nullptr;
    return view ? qobject_cast<TilePoolAttached *>(qmlAttachedPropertiesObject<TilePool>(view, false)) : nullptr;
}

TilePool::TilePool(QQuickItem *parent) : QQuickItem(parent)
{
    setVisible(false);
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        std::erase_if(m_kept, [](const QPointer<QQuickItem> &tile) { return !tile; });
        for (const QPointer<QQuickItem> &tile : m_kept)
            rootSoon(tile);
        // drawn already, and no frame may come before the next scroll's first
        rootDrawn();
    });
}

void TilePool::setTile(QQmlComponent *tile)
{
    if (m_tile == tile)
        return;
    m_tile = tile;
    Q_EMIT tileChanged();
}

void TilePool::setCarried(const QStringList &carried)
{
    if (m_carried == carried)
        return;
    m_carried = carried;
    m_cellType = nullptr;
    m_tileType = nullptr;
    Q_EMIT carriedChanged();
}

void TilePool::setKeptIn(QQuickItem *item)
{
    if (m_keptIn == item)
        return;
    m_keptIn = item;
    Q_EMIT keptInChanged();
}

void TilePool::setShownWaiting(int count)
{
    count = std::max(1, count);
    if (m_shownWaiting == count)
        return;
    m_shownWaiting = count;
    Q_EMIT shownWaitingChanged();
}

void TilePool::wait(QQuickItem *tile)
{
    const auto at = std::find(m_kept.cbegin(), m_kept.cend(), tile);
    tile->setPosition(QPointF(kParkedAt - qreal(at - m_kept.cbegin()) * kParkedApart, kParkedAt));
}

bool TilePool::inSight(const QQuickItem *tile) const
{
    // the item's parent shows it (a list's content item in its view)
    const QQuickItem *shower = m_keptIn ? m_keptIn->parentItem() : nullptr;
    if (!shower)
        return true;
    const QRectF sight = m_keptIn->mapRectFromItem(shower, QRectF(0, 0, shower->width(), shower->height()));
    return QRectF(tile->position(), tile->size()).intersects(sight);
}

void TilePool::waitAside(QQuickItem *tile)
{
    // one out of sight waits where it is: moving a tile moves each of its surfaces, and the cell
    // coming back there (a scroll turned back) takes it again as it is
    if (inSight(tile))
        wait(tile);
}

QPointF TilePool::placeOf(const TileCell *cell) const
{
    // a cell beside the tiles shares their coordinates; mapped otherwise, at the cell's own moves
    return cell->parentItem() == m_keptIn ? cell->position() : m_keptIn->mapFromItem(cell, QPointF(0, 0));
}

QQuickItem *TilePool::make()
{
    if (!m_tile)
        return nullptr;
    QQmlContext *context = m_tile->creationContext() ? m_tile->creationContext() : qmlContext(this);
    QObject *made = m_tile->beginCreate(context);
    auto *tile = qobject_cast<QQuickItem *>(made);
    if (!tile) {
        delete made;
        qWarning("TilePool: the tile is not an item: %s", qPrintable(m_tile->errorString()));
        return nullptr;
    }
    tile->setParent(this);
    tile->setParentItem(m_keptIn ? m_keptIn.data() : this);
    m_tile->completeCreate();
    if (m_keptIn)
        m_kept.emplace_back(tile);
    rootSoon(tile);
    restSoon();
    ++m_made;
    Q_EMIT madeChanged();
    return tile;
}

void TilePool::makeSpare()
{
    if (QQuickItem *tile = make()) {
        // kept in an item, it waits shown off the item's edge, as a tile given back does: a
        // hidden one shown again is new to the renderer, which then builds its whole list again
        if (m_keptIn) {
            if (shownAmong(m_free) + shownAmong(m_parked) >= m_shownWaiting)
                tile->setVisible(false);
            wait(tile);
        }
        m_free.emplace_back(tile);
        m_undressed.emplace_back(tile);
    }
}

bool TilePool::dressSpare(const QString &property, const QVariant &value)
{
    const QByteArray name = property.toUtf8();
    for (const QPointer<QQuickItem> &tile : m_free) {
        if (!tile)
            continue;
        const QVariant held = tile->property(name.constData());
        if (held.isValid() && held.toString().isEmpty() && held != value) {
            tile->setProperty(name.constData(), value);
            return true;
        }
    }
    return false;
}

void TilePool::dressSpares(const QVariantMap &row)
{
    for (const QPointer<QQuickItem> &tile : m_undressed) {
        // a cell took it meanwhile, or it went
        if (!tile || tile->property("cell").value<QQuickItem *>())
            continue;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            tile->setProperty(it.key().toUtf8().constData(), it.value());
        // taken as the renderer's root once drawn whole
        rootSoon(tile);
    }
    m_undressed.clear();
}

const std::vector<TilePool::Carried> &TilePool::carriedOf(TileCell *cell, QQuickItem *tile)
{
    const QMetaObject *cellType = cell->metaObject();
    const QMetaObject *tileType = tile->metaObject();
    if (cellType == m_cellType && tileType == m_tileType)
        return m_places;
    m_cellType = cellType;
    m_tileType = tileType;
    m_places.clear();
    m_cellSignals.clear();
    for (const QString &name : std::as_const(m_carried)) {
        const QByteArray key = name.toUtf8();
        const int onCell = cellType->indexOfProperty(key.constData());
        const int onTile = tileType->indexOfProperty(key.constData());
        if (onCell < 0 || onTile < 0) {
            qWarning("TilePool: \"%s\" is not on both the cell and the tile", key.constData());
            continue;
        }
        m_places.push_back({onCell, onTile});
        if (const int notify = cellType->property(onCell).notifySignalIndex(); notify >= 0)
            m_cellSignals.push_back(notify);
    }
    return m_places;
}

QQuickItem *TilePool::parking()
{
    if (!m_parking && parentItem()) {
        m_parking = new QQuickItem(parentItem());
        m_parking->setParent(this);
        // no size and clipping: the pointer's deliveries stop at it; no opacity: never drawn
        m_parking->setClip(true);
        m_parking->setOpacity(0);
    }
    return m_parking;
}

void TilePool::ask(TileCell *cell)
{
    // a tile given back is there to take; with none on a cell (a list's first screen) no cell
    // will give one back: both at once
    if (!m_parked.empty() || m_held == 0) {
        cell->receive(take(cell));
        return;
    }
    m_asking.emplace_back(cell);
    handOutSoon();
}

void TilePool::handOutSoon()
{
    // at the frame's polish, or once the events already queued are handled where that comes
    // first (the view's move is over by then too)
    polish();
    if (m_handOutQueued)
        return;
    m_handOutQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_handOutQueued = false;
        handOut();
    }, Qt::QueuedConnection);
}

void TilePool::updatePolish()
{
    handOut();
}

void TilePool::handOut()
{
    // the cells that came since the last polish, in the order they came
    std::vector<QPointer<TileCell>> asking;
    asking.swap(m_asking);
    for (const QPointer<TileCell> &cell : asking)
        if (cell && cell->m_asked && !cell->m_tile)
            cell->receive(take(cell));
    hideParked();
}

void TilePool::hideParked()
{
    std::erase_if(m_parked, [](const QPointer<QQuickItem> &tile) { return !tile; });
    // kept in an item, a few wait shown, off its edge, with the spares still shown
    const std::size_t kept = m_keptIn ? std::min(std::size_t(std::max(0, m_shownWaiting - shownAmong(m_free))), m_parked.size()) : 0;
    for (std::size_t i = kept; i < m_parked.size(); ++i) {
        QQuickItem *tile = m_parked[i];
        if (m_keptIn)
            tile->setVisible(false);
        else
            tile->setParentItem(this);
        m_free.emplace_back(tile);
    }
    m_parked.resize(kept);
    // no cell came where one waits in sight (the view's rows moved under it): it goes aside
    if (m_keptIn)
        for (const auto *waiting : {&m_parked, &m_free})
            for (const QPointer<QQuickItem> &tile : *waiting)
                if (tile && tile->isVisible())
                    waitAside(tile);
}

QQuickItem *TilePool::take(TileCell *cell)
{
    QQuickItem *tile = nullptr;
    // the latest given back, else a spare still shown (kept in an item: showing a hidden one has
    // the renderer build its whole list again), else any
    const auto takeFrom = [&tile](std::vector<QPointer<QQuickItem>> &from, bool shownOnly) {
        std::erase_if(from, [](const QPointer<QQuickItem> &t) { return !t; });
        for (auto it = from.end(); !tile && it != from.begin();) {
            --it;
            if (!shownOnly || (*it)->isVisible()) {
                tile = *it;
                from.erase(it);
            }
        }
    };
    if (m_keptIn) {
        // the one waiting where the cell is, which it may show already; any other there would
        // lie under or over it
        const QPointF at = placeOf(cell);
        const auto there = [&tile, at](std::vector<QPointer<QQuickItem>> &from) {
            const auto it = std::find_if(from.begin(), from.end(), [at](const QPointer<QQuickItem> &t) {
                return t && t->isVisible() && t->position() == at;
            });
            if (it == from.end())
                return;
            tile = *it;
            from.erase(it);
        };
        there(m_parked);
        if (!tile)
            there(m_free);
    }
    takeFrom(m_parked, false);
    if (m_keptIn)
        takeFrom(m_free, true);
    takeFrom(m_free, false);
    if (!tile)
        tile = make();
    if (!tile)
        return nullptr;
    ++m_held;
    restSoon();
    carry(cell, tile);
    // a row that changes while the cell holds the tile goes to it
    static const int carrySlot = TileCell::staticMetaObject.indexOfSlot("carry()");
    for (const int signal : m_cellSignals)
        QMetaObject::connect(cell, signal, cell, carrySlot, Qt::DirectConnection);
    tile->setProperty("cell", QVariant::fromValue(static_cast<QQuickItem *>(cell)));
    if (m_keptIn) {
        place(cell, tile);
        static const int placeSlot = TileCell::staticMetaObject.indexOfSlot("place()");
        for (const int signal : geometrySignals())
            QMetaObject::connect(cell, signal, cell, placeSlot, Qt::DirectConnection);
        if (!tile->isVisible()) {
            tile->setVisible(true);
            // a hidden tile's nodes left the renderer, and it takes them as new ones
            rootSoon(tile);
        }
    } else {
        tile->setParentItem(cell);
    }
    return tile;
}

void TilePool::restSoon()
{
    if (m_keptIn)
        m_rest.start();
}

void TilePool::rootSoon(QQuickItem *tile)
{
    if (!m_keptIn)
        return;
    m_unrooted.emplace_back(tile);
    QQuickWindow *shown = window();
    if (!shown || m_rootingFrames)
        return;
    // queued: under the threaded render loop the frame is swapped on the render thread
    m_rootingFrames = connect(shown, &QQuickWindow::frameSwapped, this, &TilePool::rootDrawn, Qt::QueuedConnection);
}

void TilePool::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        disconnect(m_rootingFrames);
        m_rootingFrames = {};
        if (value.window && (!m_unrooted.empty() || !m_rooting.empty()))
            m_rootingFrames = connect(value.window, &QQuickWindow::frameSwapped, this, &TilePool::rootDrawn, Qt::QueuedConnection);
    }
    QQuickItem::itemChange(change, value);
}

void TilePool::rootDrawn()
{
    // the origin changes where a tile is drawn only while it is scaled or turned: it is back a frame later
    for (const auto &[tile, origin] : m_rooting)
        if (tile)
            tile->setTransformOrigin(origin);
    m_rooting.clear();
    for (const QPointer<QQuickItem> &tile : m_unrooted) {
        // a hidden one is given its move once shown, and a scaled one moves as it scales back
        if (!tile || !tile->isVisible() || tile->scale() != 1 || tile->rotation() != 0)
            continue;
        const QQuickItem::TransformOrigin origin = tile->transformOrigin();
        tile->setTransformOrigin(origin == QQuickItem::TopLeft ? QQuickItem::Center : QQuickItem::TopLeft);
        m_rooting.emplace_back(tile, origin);
    }
    m_unrooted.clear();
    if (m_rooting.empty()) {
        disconnect(m_rootingFrames);
        m_rootingFrames = {};
    }
}

void TilePool::place(TileCell *cell, QQuickItem *tile)
{
    tile->setPosition(placeOf(cell));
    tile->setSize(cell->size());
}

void TilePool::carry(TileCell *cell, QQuickItem *tile)
{
    const QMetaObject *cellType = cell->metaObject();
    const QMetaObject *tileType = tile->metaObject();
    // a QML property written makes a new script string each time, equal or not, and a reused
    // cell's row comes a property at a time: only what differs is written
    for (const Carried &place : carriedOf(cell, tile)) {
        const QMetaProperty onTile = tileType->property(place.tileProperty);
        const QVariant value = cellType->property(place.cellProperty).read(cell);
        if (onTile.read(tile) != value)
            onTile.write(tile, value);
    }
}

void TilePool::give(TileCell *cell, QQuickItem *tile)
{
    static const int carrySlot = TileCell::staticMetaObject.indexOfSlot("carry()");
    for (const int signal : m_cellSignals)
        QMetaObject::disconnect(cell, signal, cell, carrySlot);
    --m_held;
    restSoon();
    tile->setProperty("cell", QVariant::fromValue(static_cast<QQuickItem *>(nullptr)));
    if (m_keptIn) {
        static const int placeSlot = TileCell::staticMetaObject.indexOfSlot("place()");
        for (const int signal : geometrySignals())
            QMetaObject::disconnect(cell, signal, cell, placeSlot);
        waitAside(tile);
        if (!window()) {
            tile->setVisible(false);
            m_free.emplace_back(tile);
            return;
        }
        m_parked.emplace_back(tile);
        handOutSoon();
        return;
    }
    QQuickItem *parked = parking();
    if (!parked || !window()) {
        tile->setParentItem(this);
        m_free.emplace_back(tile);
        return;
    }
    tile->setParentItem(parked);
    m_parked.emplace_back(tile);
    handOutSoon();
}

} // namespace tavoro
