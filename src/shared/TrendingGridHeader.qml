import QtQuick
import TavoroTV.Shared

// The header of a browse grid that can be left: a back arrow and the title; a click (or Enter
// while it has focus) runs the back action. Grows to 1.02 under the pointer.
Item {
    id: root

    property string title
    property bool current: false

    signal back()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 48

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusSm
        color: Theme.monoOverlay(hover.hovered ? 0.08 : 0)
        border.width: root.current ? 2 : 0
        border.color: Theme.accent
        scale: hover.hovered ? 1.02 : 1
    }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        spacing: 12
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_back"
            size: 24
            color: Theme.text
            rotation: root.LayoutMirroring.enabled ? 180 : 0
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: Theme.text
            font: Theme.inter(24, Font.DemiBold)
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.back() }
}
