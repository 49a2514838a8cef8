import QtQuick
import TavoroTV.Shared

// The 36 × 36 icon tile of a device row; selected, it inverts.
Rectangle {
    id: root

    property string icon: "cast"
    property bool selected: false
    property color baseColor: "white"

    readonly property bool darkBase: (0.2126 * baseColor.r + 0.7152 * baseColor.g + 0.0722 * baseColor.b) < 0.5

    implicitWidth: 36
    implicitHeight: 36
    radius: 10
    color: selected ? (darkBase ? "black" : "white") : Qt.rgba(baseColor.r, baseColor.g, baseColor.b, 0.08)

    MaterialIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 20
        color: root.selected ? (root.darkBase ? "white" : "black") : root.baseColor
    }
}
