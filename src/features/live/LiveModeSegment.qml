import QtQuick
import TavoroTV.Shared

// One segment of the mode selector: icon and label in a box whose colour follows the choice.
Item {
    id: root

    property string icon
    property string label
    property bool selected: false
    readonly property color contentColor: selected ? Theme.contentOnSelectedFill : Theme.withAlpha(Theme.text, 0.82)

    signal tapped()

    implicitWidth: content.implicitWidth + 24
    implicitHeight: 30
    Accessible.role: Accessible.Button
    Accessible.name: label

    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: height / 2
        color: root.selected ? Theme.selectedFill : Theme.monoOverlay(hover.hovered ? 0.1 : 0)
        Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon { name: root.icon; size: 16; color: root.contentColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
            color: root.contentColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tapped() }
    ToolTipArea { text: root.label; hovered: hover.hovered }
}
