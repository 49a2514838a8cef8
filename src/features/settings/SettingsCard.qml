import QtQuick
import TavoroTV.Shared

// Rows on a rounded card with a faint fill and outline; rows are separated by SettingsDivider.
Rectangle {
    id: card

    default property alias rows: column.data

    width: parent ? parent.width : 0
    height: column.implicitHeight
    radius: Theme.borderRadiusSm
    color: Theme.monoOverlay(0.055)
    border.color: Theme.monoOverlay(0.05)
    border.width: 1

    Column {
        id: column
        width: card.width
    }
}
