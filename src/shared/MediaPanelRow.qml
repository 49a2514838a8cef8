import QtQuick
import TavoroTV.Shared

// One choice of a media panel: title, tags and a secondary line, a check mark when selected.
// The whole row, side margins included, is the click target; Enter, Space or Select runs it.
FocusScope {
    id: root

    property string title
    property string secondaryText
    property var tags: []
    property Component leading: null
    property bool selected: false
    property bool autofocus: false

    readonly property color contentColor: selected ? "white" : Theme.mediaOverlay(0.8)
    readonly property bool highlighted: hover.hovered || activeFocus

    signal activated()

    width: parent ? parent.width : 380
    implicitHeight: Math.max(46, content.implicitHeight + 12)
    activeFocusOnTab: true
    Component.onCompleted: if (autofocus) forceActiveFocus()
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checked: selected

    Keys.onPressed: function(event) {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
                || event.key === Qt.Key_Space) {
            root.activated()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 10
        color: root.highlighted ? Theme.mediaOverlay(0.07) : "transparent"
        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
    }

    Row {
        id: content
        x: 8 + 12
        width: root.width - 2 * (8 + 12)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Loader {
            id: leadingLoader
            active: root.leading !== null
            sourceComponent: root.leading
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { visible: leadingLoader.active; width: 14; height: 1 }
        Column {
            width: content.width - (leadingLoader.active ? leadingLoader.width + 14 : 0) - (root.selected ? 32 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: root.title
                font: Theme.inter(14.5, root.selected ? Font.DemiBold : Font.Medium)
                color: root.contentColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Flow {
                visible: root.secondaryText.length > 0 || root.tags.length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: root.tags
                    delegate: MediaPanelTag {
                        required property var modelData
                        label: modelData
                        contentColor: root.contentColor
                    }
                }
                Text {
                    visible: root.secondaryText.length > 0
                    text: root.secondaryText
                    font: Theme.inter(12.5)
                    color: Theme.mediaOverlay(0.5)
                }
            }
        }
        Item { visible: root.selected; width: 12; height: 1 }
        MaterialIcon {
            visible: root.selected
            name: "check"
            size: 20
            color: root.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.activated() }
    // a focused row brings itself into view, centred in the nearest scrolling parent
    onActiveFocusChanged: {
        if (!activeFocus)
            return
        let flick = parent
        while (flick && (flick.contentY === undefined || flick.contentHeight === undefined))
            flick = flick.parent
        if (!flick || flick.contentHeight <= flick.height)
            return
        const y = root.mapToItem(flick.contentItem, 0, 0).y
        scroll.target = flick
        scroll.to = Math.max(0, Math.min(flick.contentHeight - flick.height, y + root.height / 2 - flick.height / 2))
        scroll.restart()
    }
    NumberAnimation {
        id: scroll
        property: "contentY"
        duration: 160
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.easeOutCubic
    }
}
