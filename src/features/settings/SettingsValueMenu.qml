import QtQuick
import QtQuick.Controls as C
import TavoroTV.Shared
import TavoroTV.L10n

// The menu of a value row: right-aligned 4 px under its row and kept inside the window, the
// current choice marked and focused at the open. A click outside or Escape dismisses it.
C.Popup {
    id: menu

    property Item anchorItem
    property var options: []
    property string current
    signal chosen(string value)

    parent: C.Overlay.overlay
    modal: true
    dim: false
    focus: true
    padding: 6
    closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
    width: Math.max(260, Math.min(380, list.contentItem ? list.widest + 12 : 260))
    height: Math.min(list.contentHeight + 12, (parent ? parent.height : 600) - 16)

    function place() {
        if (!anchorItem || !parent)
            return
        const p = anchorItem.mapToItem(parent, 0, 0)
        const mirrored = anchorItem.LayoutMirroring.enabled
        let left = mirrored ? p.x : p.x + anchorItem.width - width
        let top = p.y + anchorItem.height + 4
        if (top + height > parent.height - 8)
            top = Math.max(8, p.y - height - 4)
        menu.x = Math.max(8, Math.min(left, parent.width - width - 8))
        menu.y = top
    }
    onAboutToShow: place()
    onOpened: {
        let index = 0
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === current)
                index = i
        list.currentIndex = index
        list.positionViewAtIndex(index, ListView.Contain)
        list.forceActiveFocus()
    }

    background: Rectangle {
        radius: Theme.borderRadiusSmPlus
        color: Theme.surface2
        border.color: Theme.monoOverlay(0.06)
        border.width: 1
    }

    contentItem: ListView {
        id: list
        objectName: "valueMenuList"
        // the menu sits in the window's overlay, outside the mirrored views
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        property real widest: 260
        clip: true
        model: menu.options
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationWraps: false
        highlightFollowsCurrentItem: false
        Keys.onReturnPressed: menu.pick(currentIndex)
        Keys.onEnterPressed: menu.pick(currentIndex)
        Keys.onSpacePressed: menu.pick(currentIndex)
        delegate: Item {
            id: entry
            required property var modelData
            required property int index
            readonly property bool selected: modelData.value === menu.current
            readonly property bool lit: area.containsMouse || (ListView.isCurrentItem && list.activeFocus)
            objectName: "valueMenuEntry-" + modelData.value
            width: ListView.view.width
            height: 42
            Component.onCompleted: list.widest = Math.max(list.widest, label.implicitWidth + 60)
            Rectangle {
                anchors.fill: parent
                radius: Theme.borderRadiusXs
                color: entry.lit ? Theme.monoOverlay(0.08) : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.durationPress } }
            }
            Text {
                id: label
                objectName: "valueMenuLabel"
                anchors { left: parent.left; leftMargin: 14; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: entry.modelData.label
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: entry.selected ? Font.DemiBold : Font.Normal
                elide: Text.ElideRight
            }
            MaterialIcon {
                id: check
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                visible: entry.selected
                name: "check"
                size: 18
                color: Theme.text
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: menu.pick(entry.index)
            }
        }
    }

    function pick(index) {
        if (index < 0 || index >= options.length)
            return
        const value = options[index].value
        // reported before closing: closing ends the menu and whoever holds it
        chosen(value)
        close()
    }
}
