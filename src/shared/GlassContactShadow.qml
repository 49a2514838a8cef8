import QtQuick
import TavoroTV.Shared

// A glass lens's child over its ring-shaped contact shadow: a soft dark band under the top and
// bottom edges, moved down, that leaves the middle of the glass clear.
Item {
    id: root

    property real blur: 16
    property real shadowOpacity: 0.25
    property real radius: Theme.borderRadius
    default property alias content: holder.data
    readonly property alias shadow: ring

    RingShadow {
        id: ring
        childWidth: root.width
        childHeight: root.height
        blur: root.blur
        shadowOpacity: root.shadowOpacity
        radius: root.radius
        x: area.x
        y: area.y
        width: area.width
        height: area.height
        visible: painted
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
