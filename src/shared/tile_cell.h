// A cell of a grid that keeps its tiles: the holder a view makes for one row, which carries one
// of the grid's kept tiles. It asks its pool (TilePool) for its tile as it completes, which
// hands one over at once or once the view's move is over, and gives it back as the view takes it
// out of the scene, before its children leave the window, so the tile goes back with its nodes
// and pictures kept.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "tile_pool.h"

namespace tavoro {

class TileCell : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::TilePool *pool READ pool WRITE setPool NOTIFY poolChanged)
    // the tile the cell holds from its pool
    Q_PROPERTY(QQuickItem *tile READ tile NOTIFY tileChanged)

public:
    explicit TileCell(QQuickItem *parent = nullptr);
    ~TileCell() override;

    TilePool *pool() const { return m_pool; }
    void setPool(TilePool *pool);
    QQuickItem *tile() const { return m_tile; }

Q_SIGNALS:
    void poolChanged();
    void tileChanged();

protected:
    void componentComplete() override;
    void releaseResources() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private Q_SLOTS:
    void carry();

private:
    void giveBack();
    void askForTile();
    void receive(QQuickItem *tile);

    QPointer<TilePool> m_pool;
    QPointer<QQuickItem> m_tile;
    // waiting for the pool to hand one over
    bool m_asked{false};
    friend class TilePool;
};

} // namespace tavoro
