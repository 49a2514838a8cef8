import QtQuick
import TavoroTV.Shared

// An outlined, pill-shaped button with an icon and a label; Enter or Space presses it.
ShapeSurface {
    id: root

    property string icon
    property real iconSize: 18
    property string text
    property color foreground: Theme.text
    property real horizontalPadding: 16
    property real verticalPadding: 12
    readonly property bool hovered: hover.hovered

    signal clicked()

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    squircle: false
    radius: height / 2
    color: hover.hovered || activeFocus ? Theme.monoOverlay(0.06) : "transparent"
    borderWidth: activeFocus ? 2 : 1
    borderColor: activeFocus ? Theme.text : Theme.monoOverlay(0.20)
    activeFocusOnTab: enabled
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onPressed: function(event) {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                    || event.key === Qt.Key_Space || event.key === Qt.Key_Select)) {
            root.clicked()
            event.accepted = true
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            visible: root.icon.length > 0
            name: root.icon
            size: root.iconSize
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.text
            font: Theme.inter(13, Font.Medium)
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.clicked() }
}
