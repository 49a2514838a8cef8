import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The small context menu of cards at the pointer: rows of 48 with an icon (or a tinted picture)
// and the label. chosen(index) reports the row; closing otherwise reports nothing. It hangs from
// the point towards the reading direction (to the left in right-to-left languages) and is kept
// inside the window. The arrow keys move the highlight; Enter chooses, Escape closes.
Popup {
    id: root

    // [{label or labelKey, icon, iconAsset}]
    property var entries: []
    readonly property bool rtl: L10n.mirrored

    // the pointer, in the parent's coordinates
    property point anchor

    signal chosen(int index)

    function openAt(point) {
        anchor = point
        open()
    }

    // follows the width, which is known only once the rows are laid out
    x: rtl ? anchor.x - width : anchor.x
    y: anchor.y

    padding: 6
    // pushed back inside the window where it would run over an edge
    margins: 8
    modal: false
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.max(200, column.implicitWidth + 12)

    onOpened: column.forceActiveFocus()

    background: Item {
        ShapeShadow { anchors.fill: parent; radius: Theme.borderRadius; color: Theme.shadow(0.35); blur: 28; offsetY: 8 }
        ShapeSurface {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.withAlpha(Theme.surface2, 0.90)
            borderWidth: 1
            borderColor: Theme.mediaOverlay(0.12)
        }
    }

    contentItem: Column {
        id: column
        // the popup stands in the window's overlay, outside the mirrored views
        LayoutMirroring.enabled: root.rtl
        LayoutMirroring.childrenInherit: true
        // no row is highlighted until an arrow key: down starts at the top, up at the bottom
        Keys.onPressed: function(event) {
            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                return
            event.accepted = true
            let current = -1
            for (let i = 0; i < rows.count; ++i) {
                if (rows.itemAt(i).activeFocus)
                    current = i
            }
            let next = event.key === Qt.Key_Down ? current + 1 : (current < 0 ? rows.count - 1 : current - 1)
            next = Math.min(Math.max(next, 0), rows.count - 1)
            if (next >= 0)
                rows.itemAt(next).forceActiveFocus()
        }
        Repeater {
            id: rows
            model: root.entries
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "cardMenuRow" + index
                width: Math.max(implicitWidth, column.width)
                implicitWidth: content.implicitWidth + 32
                height: 48
                radius: 12
                color: rowHover.hovered || activeFocus ? Theme.monoOverlay(0.08) : "transparent"
                activeFocusOnTab: true
                Keys.onReturnPressed: root.pick(index)
                Keys.onEnterPressed: root.pick(index)
                Keys.onSpacePressed: root.pick(index)
                Row {
                    id: content
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    TintedIcon {
                        objectName: "cardMenuIconAsset"
                        visible: (row.modelData.iconAsset || "").length > 0
                        width: 16; height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        source: visible ? "qrc:/TavoroTV/Shared/" + row.modelData.iconAsset : ""
                        color: Theme.textMuted
                    }
                    MaterialIcon {
                        objectName: "cardMenuIcon"
                        visible: (row.modelData.iconAsset || "").length === 0
                        name: row.modelData.icon || "keyboard_control"
                        size: 16
                        color: Theme.textMuted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "cardMenuLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: (row.modelData.labelKey || "").length > 0 ? L10n.tr(row.modelData.labelKey) : row.modelData.label
                        font: Theme.inter(12)
                        color: Theme.text
                    }
                }
                HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.pick(row.index) }
            }
        }
    }

    function pick(index) {
        close()
        // after the release has reached the handlers below the menu, which the choice may remove
        Qt.callLater(root.chosen, index)
    }
}
