import QtQuick
import TavoroTV.Shared

// The pill-shaped toggle and filter button of the catalogue category rows, followed by 8 of
// space before the next pill. Takes no keyboard focus unless given activeFocusOnTab; focused, Enter
// or Space taps it and, with keyboardRing, a ring shows where the keyboard is.
Item {
    id: root

    property string label
    property url iconAsset
    property string icon
    property bool selected: false
    property bool dropdown: false

    readonly property bool hasAsset: iconAsset.toString().length > 0
    readonly property bool hovered: hover.hovered
    readonly property color contentColor: selected ? Theme.contentOnSelectedFill : Theme.withAlpha(Theme.text, 0.82)

    // draws its own ring while focused (rows that move the keyboard themselves draw theirs)
    property bool keyboardRing: false

    signal tapped()

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            root.tapped()
            event.accepted = true
        }
    }

    implicitWidth: pill.width + 8
    implicitHeight: pill.height
    Accessible.role: Accessible.Button
    Accessible.name: label

    // hover changes land after the current frame
    property bool highlighted: false
    onHoveredChanged: Qt.callLater(function() { root.highlighted = root.hovered })

    ShapeSurface {
        id: pill
        anchors.left: parent.left
        height: Math.max(36, content.implicitHeight)
        width: Math.max(root.hasAsset ? 44 : 0, content.implicitWidth + 2 * (root.hasAsset ? 13 : 18))
        squircle: false
        radius: 24
        color: root.selected ? Theme.selectedFill : Theme.monoOverlay(root.highlighted ? 0.12 : 0.06)
        borderWidth: 1
        borderColor: Theme.monoOverlay(root.selected ? 0.08 : 0.12)
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
        Behavior on borderColor { ColorAnimation { duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
        Behavior on width { NumberAnimation { duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 0

            TintedIcon {
                visible: root.hasAsset
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                source: root.iconAsset
                color: root.contentColor
            }
            MaterialIcon {
                visible: !root.hasAsset && root.icon.length > 0
                name: root.icon
                size: 16
                color: root.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Item { visible: !root.hasAsset && root.icon.length > 0; width: 6; height: 1 }
            Text {
                id: labelText
                visible: !root.hasAsset
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font: Theme.inter(12, Font.Medium)
                color: root.contentColor
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.0
                elide: Text.ElideRight
                maximumLineCount: 1
                // with the dropdown the whole pill is at most 220 wide
                width: root.dropdown ? Math.min(implicitWidth, 220 - 36 - 4 - 16) : implicitWidth
            }
            Item { visible: root.dropdown && !root.hasAsset; width: 4; height: 1 }
            MaterialIcon {
                visible: root.dropdown && !root.hasAsset
                name: "keyboard_arrow_down"
                size: 16
                color: root.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler { onTapped: root.tapped() }
        ToolTipArea { text: root.hasAsset ? root.label : ""; hovered: root.highlighted }
    }
    ShapeSurface {
        objectName: "pillKeyboardRing"
        visible: root.keyboardRing && root.activeFocus
        x: pill.x - 3
        y: pill.y - 3
        width: pill.width + 6
        height: pill.height + 6
        squircle: false
        radius: height / 2
        color: "transparent"
        borderWidth: 2
        borderColor: Theme.accent
    }
}
