// A cell of a grid that keeps its tiles (SpareTiles): the holder a view makes for one row, which
// carries one of the grid's kept tiles. Says when the view takes it out of the scene, before its
// children leave the window, so the tile can go back to the spare ones with its nodes and
// pictures kept.
#pragma once

#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class TileCell : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TileCell(QQuickItem *parent = nullptr);

Q_SIGNALS:
    // the view let go of the cell (its parent is gone); the cell's children are still in the
    // window, and stay there if moved elsewhere in it now
    void leavingScene();

protected:
    void releaseResources() override;
};

} // namespace tavoro
