import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The sport menu under the sport pill: one row per shown sport, the hub's own checked and
// focused when it opens. The hub stays visible and undimmed below; a press outside or Escape
// closes it without a choice.
C.Popup {
    id: menu

    // {sport, label, route, selected}
    property var entries: []
    property real iconSize: 18
    property Item anchorItem: null
    signal chosen(var entry)

    function openFor(item) {
        menu.anchorItem = item
        const at = item.mapToItem(menu.parent, 0, item.height + 8)
        menu.x = item.LayoutMirroring.enabled ? at.x + item.width - menu.width : at.x
        menu.y = at.y
        menu.open()
    }
    function choose(entry) {
        menu.close()
        menu.chosen(entry)
    }

    parent: C.Overlay.overlay
    modal: false
    dim: false
    focus: true
    padding: 6
    closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
    transformOrigin: C.Popup.TopLeft

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationBase; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: Theme.durationBase; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationSnap; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 0.94; duration: Theme.durationSnap; easing.type: Easing.OutCubic }
    }
    onOpened: {
        let first = null
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row && (row.entry.selected || first === null))
                first = row
            if (row && row.entry.selected)
                break
        }
        if (first)
            first.forceActiveFocus(Qt.OtherFocusReason)
    }

    background: Item {
        ShapeShadow { anchors.fill: parent; radius: Theme.borderRadiusMenu; color: Theme.shadow(0.35); blur: 60; offsetY: 24 }
        TvAwareBackdropBlur {
            anchors.fill: parent
            radius: Theme.borderRadiusMenu
            sigma: 28
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusMenu
            border.width: 1
            border.color: Theme.monoOverlay(0.3)
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.tint(Theme.dialogSurface, Theme.monoOverlay(0.24)) }
                GradientStop { position: 1; color: Qt.tint(Theme.dialogSurface, Theme.monoOverlay(0.11)) }
            }
        }
    }

    contentItem: Column {
        id: column
        objectName: "hubSportMenu"
        // Up and Down walk the rows and stay inside the menu
        Keys.onPressed: function(event) {
            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                return
            let at = -1
            for (let i = 0; i < rows.count; ++i)
                if (rows.itemAt(i).activeFocus)
                    at = i
            const next = Math.max(0, Math.min(rows.count - 1, at + (event.key === Qt.Key_Down ? 1 : -1)))
            if (rows.itemAt(next))
                rows.itemAt(next).forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }
        Repeater {
            id: rows
            model: menu.entries
            delegate: SportsHubFocusable {
                id: row
                required property var modelData
                required property int index
                readonly property var entry: modelData
                readonly property color ink: focused ? Theme.contentOnSelectedFill : Theme.text
                objectName: "hubSportEntry" + index
                width: Math.max(230, column.widest)
                height: 44
                semanticLabel: modelData.label
                holdLeft: true
                holdRight: true
                onActivated: menu.choose(row.modelData)
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusMenuRow
                    color: row.focused ? Theme.selectedFill : row.hovered ? Theme.monoOverlay(0.1) : "transparent"
                    Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
                }
                Row {
                    id: rowContent
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    SportsHubSportGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        sport: row.modelData.sport
                        size: menu.iconSize + 2
                        colour: row.ink
                        slot: true
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: rowContent.width - 1.8 * (menu.iconSize + 2) - (check.visible ? check.width + 10 : 0) - 10
                        text: row.modelData.label
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: row.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBodyLarge
                        font.weight: row.modelData.selected ? Font.Bold : Font.Medium
                    }
                    MaterialIcon {
                        id: check
                        visible: row.modelData.selected
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 18
                        color: row.ink
                    }
                }
            }
        }
        readonly property real widest: {
            let w = 0
            for (const e of menu.entries)
                w = Math.max(w, metrics.advanceWidth(e.label) + 24 + 1.8 * (menu.iconSize + 2) + 10 + 28)
            return w
        }
        FontMetrics {
            id: metrics
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.Bold
        }
    }
}
