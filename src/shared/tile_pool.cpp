#include "tile_pool.h"

#include "tile_cell.h"

#include <QMetaProperty>
#include <QQmlContext>

namespace tavoro {

TilePool::TilePool(QQuickItem *parent) : QQuickItem(parent)
{
    setVisible(false);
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
    tile->setParentItem(this);
    m_tile->completeCreate();
    ++m_made;
    Q_EMIT madeChanged();
    return tile;
}

void TilePool::makeSpare()
{
    if (QQuickItem *tile = make())
        m_free.emplace_back(tile);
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

QQuickItem *TilePool::take(TileCell *cell)
{
    QQuickItem *tile = nullptr;
    while (!tile && !m_free.empty()) {
        tile = m_free.back();
        m_free.pop_back();
    }
    if (!tile)
        tile = make();
    if (!tile)
        return nullptr;
    carry(cell, tile);
    // a row that changes while the cell holds the tile goes to it
    static const int carrySlot = TileCell::staticMetaObject.indexOfSlot("carry()");
    for (const int signal : m_cellSignals)
        QMetaObject::connect(cell, signal, cell, carrySlot, Qt::DirectConnection);
    tile->setProperty("cell", QVariant::fromValue(static_cast<QQuickItem *>(cell)));
    tile->setParentItem(cell);
    return tile;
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
    tile->setProperty("cell", QVariant::fromValue(static_cast<QQuickItem *>(nullptr)));
    tile->setParentItem(this);
    m_free.emplace_back(tile);
}

} // namespace tavoro
