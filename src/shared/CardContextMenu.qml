import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The small context menu of cards at the pointer: rows of 48 with an icon (or a tinted picture)
// and the label. chosen(index) reports the row; closing otherwise reports nothing.
Popup {
    id: root

    // [{label or labelKey, icon, iconAsset}]
    property var entries: []

    signal chosen(int index)

    function openAt(point) {
        x = point.x
        y = point.y
        open()
    }

    padding: 6
    modal: false
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.max(200, column.implicitWidth + 12)

    background: Item {
        ShapeShadow { anchors.fill: parent; radius: Theme.borderRadius; color: Theme.shadow(0.35); blur: 28; offsetY: 8 }
        ShapeSurface {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.withAlpha(Theme.surface2, 0.90)
            borderWidth: 1
            borderColor: Qt.rgba(1, 1, 1, 0.12)
        }
    }

    contentItem: Column {
        id: column
        Repeater {
            model: root.entries
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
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
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    TintedIcon {
                        visible: (row.modelData.iconAsset || "").length > 0
                        width: 16; height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        source: visible ? "qrc:/TavoroTV/Shared/" + row.modelData.iconAsset : ""
                        color: Theme.textMuted
                    }
                    MaterialIcon {
                        visible: (row.modelData.iconAsset || "").length === 0
                        name: row.modelData.icon || "keyboard_control"
                        size: 16
                        color: Theme.textMuted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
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
        chosen(index)
    }
}
