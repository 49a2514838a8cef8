#include "live_grid_cell.h"

namespace tavoro {

LiveGridCell::LiveGridCell(QQuickItem *parent) : QQuickItem(parent) {}

void LiveGridCell::releaseResources()
{
    // Qt calls this as the item loses its window, before any of its children lose theirs; a
    // window going away under a whole screen leaves the cell's parent set
    if (!parentItem())
        Q_EMIT leavingScene();
    QQuickItem::releaseResources();
}

} // namespace tavoro
