import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The picture-format menu: each format with its shape, the current one checked; the zoom entry
// carries a gauge of its nine levels (100 to 140 %) that a click, a drag or the wheel sets
// without closing the menu.
MediaPanelDialog {
    id: menu

    property PlayerFramingViewModel vm
    readonly property var labels: ({ original: "playerVideoAspectOriginal", trimBars: "playerVideoAspectTrimBars",
                                     zoom: "playerVideoAspectZoom", stretch: "playerVideoAspectStretch" })
    readonly property var ratios: ({ ratio16x9: 16 / 9, ratio4x3: 4 / 3, ratio185: 1.85, ratio235: 2.35 })
    readonly property var ratioTexts: ({ ratio16x9: "16:9", ratio4x3: "4:3", ratio185: "1.85:1", ratio235: "2.35:1" })

    objectName: "playerAspectMenu"
    requestedWidth: 340

    function labelOf(mode) { return labels[mode] ? L10n.tr(labels[mode]) : (ratioTexts[mode] || mode) }
    function choose(mode) {
        menu.close()
        menu.vm.setAspectMode(mode)
    }

    MediaPanel {
        width: menu.width
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        title: L10n.tr("playerVideoAspectMenu")
        maximumHeight: menu.parent ? menu.parent.height - 2 * menu.edge : 10000
        onCloseRequested: menu.close()

        Repeater {
            model: menu.vm ? menu.vm.offeredAspectModes() : []
            delegate: Loader {
                required property string modelData
                width: parent ? parent.width : 0
                sourceComponent: modelData === "zoom" ? zoomRow : formatRow
                property string mode: modelData
            }
        }
    }

    Component {
        id: formatRow
        MediaPanelRow {
            id: formatItem
            readonly property string mode: parent ? parent.mode : ""
            objectName: "playerAspect_" + mode
            title: menu.labelOf(mode)
            selected: menu.vm && menu.vm.aspectMode === mode
            autofocus: selected
            leading: Component {
                Item {
                    width: 30
                    height: 22
                    readonly property string mode: formatItem.mode
                    readonly property real ratio: menu.ratios[mode] || 0
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: parent.mode === "stretch" || parent.mode === "trimBars"
                        name: parent.mode === "stretch" ? "swap_horiz" : "fit_screen"
                        size: 22
                        color: Theme.mediaTextBright
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        visible: parent.mode !== "stretch" && parent.mode !== "trimBars"
                        width: parent.ratio > 0 ? Math.max(16, Math.min(30, 14 * parent.ratio)) : 22
                        height: parent.ratio > 0 ? 14 : 13
                        radius: Theme.borderRadiusMark
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.mediaOverlay(parent.ratio > 0 ? 0.8 : 0.5)
                    }
                }
            }
            onActivated: menu.choose(mode)
        }
    }

    Component {
        id: zoomRow
        Rectangle {
            id: row
            objectName: "playerAspect_zoom"
            readonly property bool selected: menu.vm && menu.vm.aspectMode === "zoom"
            readonly property int level: menu.vm ? menu.vm.zoomLevel : 120
            height: Math.max(46, column.implicitHeight + 12)
            radius: Theme.borderRadiusTile
            color: rowHover.hovered ? Theme.mediaOverlay(0.07) : "transparent"
            Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
            HoverHandler { id: rowHover }
            TapHandler { onTapped: menu.choose("zoom") }
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: function(event) {
                    if (event.angleDelta.y !== 0 && menu.vm)
                        menu.vm.setZoomLevel(row.level + (event.angleDelta.y > 0 ? 5 : -5))
                }
            }
            MaterialIcon {
                id: zoomGlyph
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                name: "zoom_in"
                size: 22
                color: row.selected ? Theme.mediaTextBright : Theme.mediaOverlay(0.8)
            }
            Column {
                id: column
                anchors { left: zoomGlyph.right; leftMargin: 14; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 8
                Item {
                    width: parent.width
                    height: title.implicitHeight
                    Text {
                        id: title
                        text: L10n.tr("playerVideoAspectZoom")
                        color: row.selected ? Theme.mediaTextBright : Theme.mediaOverlay(0.8)
                        font: Theme.inter(Theme.fontSizeBodyLarge, row.selected ? Font.DemiBold : Font.Normal)
                    }
                    Text {
                        objectName: "playerZoomLevel"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: L10n.tr("playerVideoZoomLevel", [row.level])
                        color: Theme.mediaOverlay(0.5)
                        font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                    }
                }
                Row {
                    id: gauge
                    objectName: "playerZoomGauge"
                    width: parent.width
                    height: 14
                    spacing: height / 3.5
                    LayoutMirroring.enabled: false
                    readonly property real barWidth: (width - 8 * spacing) / 9
                    Repeater {
                        model: 9
                        delegate: Rectangle {
                            required property int index
                            readonly property int current: (row.level - 100) / 5
                            anchors.bottom: parent.bottom
                            width: gauge.barWidth
                            height: index === current ? gauge.height : gauge.height * 0.42
                            radius: gauge.height / 4
                            color: index <= current ? Theme.mediaOverlay(0.7) : Theme.mediaOverlay(0.2)
                            Behavior on height { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        preventStealing: true
                        function pick(x) {
                            if (width <= 0 || !menu.vm) return
                            const index = Math.max(0, Math.min(8, Math.floor(9 * x / width)))
                            menu.vm.setZoomLevel(100 + 5 * index)
                        }
                        onPressed: function(mouse) { pick(mouse.x) }
                        onPositionChanged: function(mouse) { if (pressed) pick(mouse.x) }
                    }
                }
            }
            MaterialIcon {
                id: check
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                visible: row.selected
                name: "check"
                size: 20
                color: Theme.mediaTextBright
            }
        }
    }
}
