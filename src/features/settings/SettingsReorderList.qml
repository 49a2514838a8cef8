import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// Rows with a switch each that are put in a new order by dragging their handle (or Ctrl+arrows
// on the row). A row is known by its rowId; the dragged one lifts (a shadow and a slight scale).
// Rows whose draggable is false keep their place. The rows come from a SettingsSwitchRowModel,
// which changes only the rows that change: a switch turned rebinds its own row, not the list.
ListView {
    id: list

    // a SettingsSwitchRowModel: rowId, name, checked (the switch) and draggable
    property var rows: null
    // the label is dimmed while the switch is off (sections that do not show)
    property bool dimWhenOff: false
    // object names: <rowPrefix><id>, <switchPrefix><id>, dragHandle-<id>
    property string rowPrefix: "row-"
    property string switchPrefix: "switch-"
    property int dragFrom: -1
    property int dropAt: -1

    // the row a key press changed: it keeps the focus, and stays in view where it moved
    property string refocusId

    signal switched(string id, bool on)
    signal moved(int from, int to)

    function refocus() {
        const id = list.refocusId
        list.refocusId = ""
        for (let i = 0; i < list.count; ++i) {
            if (list.rows.valueAt(i, "rowId") !== id)
                continue
            list.positionViewAtIndex(i, ListView.Contain)
            list.forceLayout()
            const row = list.itemAtIndex(i)
            if (row)
                row.forceActiveFocus()
            return
        }
    }
    Connections {
        target: list.rows
        function onDataChanged() { if (list.refocusId.length > 0) Qt.callLater(list.refocus) }
        function onRowsMoved() { if (list.refocusId.length > 0) Qt.callLater(list.refocus) }
    }

    model: rows
    // a row scrolled out is given to the next one coming in rather than made again
    reuseItems: true
    clip: true
    bottomMargin: 24
    boundsBehavior: Flickable.StopAtBounds
    interactive: dragFrom < 0

    delegate: Item {
        id: row
        required property int index
        required property string rowId
        required property string name
        required property bool checked
        required property bool draggable
        readonly property bool on: checked
        readonly property real lift: list.dragFrom === index ? 1 : 0
        // in the view's pool (or its row gone from the list): it keeps the last row's values, so
        // it is hidden, takes no keys or clicks and answers to no row's name until it is reused.
        // A hidden item keeps its focus, so it gives it up: the entry it is next reused for would
        // take the keys
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
        onIndexChanged: if (index < 0) pooled = true
        onPooledChanged: if (pooled) focus = false
        visible: !pooled
        objectName: pooled ? "" : list.rowPrefix + rowId
        width: list.width
        height: 56
        z: lift > 0 ? 1 : 0
        scale: 1 + 0.015 * lift
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: name
        Accessible.checked: on
        function byKey(action) {
            list.refocusId = rowId
            action()
        }
        Keys.onSpacePressed: byKey(() => list.switched(rowId, !on))
        Keys.onReturnPressed: byKey(() => list.switched(rowId, !on))
        Keys.onPressed: function(event) {
            if (!(event.modifiers & Qt.ControlModifier) || !row.draggable)
                return
            if (event.key === Qt.Key_Up && row.index > 0) {
                byKey(() => list.moved(row.index, row.index - 1)); event.accepted = true
            } else if (event.key === Qt.Key_Down && row.index < list.count - 1) {
                byKey(() => list.moved(row.index, row.index + 1)); event.accepted = true
            }
        }
        Behavior on scale { NumberAnimation { duration: Theme.durationLift; easing.type: Easing.OutCubic } }

        // the lifted row's shadow: 10 px of black at 35 %
        Rectangle {
            anchors { fill: parent; topMargin: 4 * row.lift; bottomMargin: -6 * row.lift }
            radius: Theme.borderRadius
            color: Theme.shadow(0.35 * row.lift * 0.5)
            visible: row.lift > 0
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: row.lift > 0 ? Theme.surface : Theme.monoOverlay(rowArea.containsMouse || row.activeFocus ? 0.05 : 0)
            border.width: row.lift > 0 ? 1 : 0
            border.color: Theme.monoOverlay(0.10)
        }
        MouseArea {
            id: rowArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: list.switched(row.rowId, !row.on)
        }
        Item {
            id: handle
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 40
            height: 48
            MaterialIcon {
                anchors.centerIn: parent
                visible: row.draggable
                name: "drag_handle"
                size: 22
                color: Theme.textMuted
            }
            MouseArea {
                objectName: "dragHandle-" + row.rowId
                anchors.fill: parent
                enabled: row.draggable
                cursorShape: Qt.SizeVerCursor
                preventStealing: true
                hoverEnabled: true
                ToolTipArea { hovered: parent.containsMouse && list.dragFrom < 0; text: L10n.tr("reorderTooltip") }
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("reorderTooltip")
                onPressed: { list.dragFrom = row.index; list.dropAt = row.index }
                onPositionChanged: function(mouse) {
                    if (list.dragFrom < 0)
                        return
                    const y = mapToItem(list.contentItem, mouse.x, mouse.y).y
                    list.dropAt = Math.max(0, Math.min(list.count - 1, Math.floor(y / row.height)))
                }
                onReleased: {
                    const from = list.dragFrom, to = list.dropAt
                    list.dragFrom = -1; list.dropAt = -1
                    if (from >= 0 && to >= 0 && from !== to)
                        list.moved(from, to)
                }
                onCanceled: { list.dragFrom = -1; list.dropAt = -1 }
            }
        }
        Text {
            anchors { left: handle.right; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: row.name
            color: list.dimWhenOff && !row.on ? Theme.textMuted : Theme.text
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody
        }
        SettingsSwitch {
            id: toggle
            objectName: list.switchPrefix + row.rowId
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            checked: row.on
            animated: !row.pooled
            onToggled: list.switched(row.rowId, !checked)
        }
        // where a dragged row will land
        Rectangle {
            visible: list.dragFrom >= 0 && list.dropAt === row.index && list.dropAt !== list.dragFrom
            anchors { left: parent.left; right: parent.right }
            y: list.dropAt < list.dragFrom ? 0 : parent.height - height
            height: 2
            color: Theme.text
        }
        Rectangle {
            visible: row.index < list.count - 1 && row.lift === 0
            anchors { left: handle.right; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.monoOverlay(0.06)
        }
    }
}
