#include "tile_cell.h"

namespace tavoro {

TileCell::TileCell(QQuickItem *parent) : QQuickItem(parent) {}

void TileCell::releaseResources()
{
    // Qt calls this as the item loses its window, before any of its children lose theirs; a
    // window going away under a whole screen leaves the cell's parent set
    if (!parentItem())
        Q_EMIT leavingScene();
    QQuickItem::releaseResources();
}

} // namespace tavoro
