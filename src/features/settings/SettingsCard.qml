import QtQuick
import TavoroTV.Shared

// Rows on a rounded (superellipse) card with a faint fill and outline; rows are separated by
// SettingsDivider.
ShapeSurface {
    id: card

    default property alias rows: column.data

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight
    height: implicitHeight
    radius: Theme.borderRadiusSm
    color: Theme.monoOverlay(0.055)
    borderColor: Theme.monoOverlay(0.05)
    borderWidth: 1

    Column {
        id: column
        width: card.width
    }
}
