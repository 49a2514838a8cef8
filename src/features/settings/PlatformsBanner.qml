import QtQuick
import Qt5Compat.GraphicalEffects
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The small card at the foot of the sidebar: the devices the app exists for and a tile per
// store; a click copies that store's link (it opens nothing).
ShapeSurface {
    id: banner

    property InformationPanelViewModel model

    height: column.implicitHeight + 28
    radius: Theme.borderRadiusSm
    color: Theme.monoOverlay(0.055)
    borderColor: Theme.monoOverlay(0.05)
    borderWidth: 1
    clip: true

    // the violet glow above the middle
    Canvas {
        id: glow
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections { target: Theme; function onIsLightChanged() { glow.requestPaint() } }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const cx = width / 2
            const cy = height / 2 - 1.15 * height / 2
            const r = 1.1 * Math.min(width, height) / 2
            const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, r)
            g.addColorStop(0, Theme.withAlpha(Theme.platformsGlow, Theme.isLight ? 0.10 : 0.15))
            g.addColorStop(1, Theme.withAlpha(Theme.platformsGlow, 0))
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }

    Column {
        id: column
        x: 14
        y: 14
        width: banner.width - 28
        spacing: 12

        Column {
            width: parent.width
            spacing: 0
            Row {
                spacing: 8 * 0.62
                Repeater {
                    model: [["smartphone", 22, 1.0], ["tablet_mac", 28, 0], ["laptop_mac", 34, 3.5], ["tv", 40, 3.0]]
                    delegate: MaterialIcon {
                        required property var modelData
                        anchors.bottom: parent ? parent.bottom : undefined
                        anchors.bottomMargin: -(modelData[1] * 0.62 * modelData[2]) / 24
                        name: modelData[0]
                        size: modelData[1] * 0.62
                        color: Theme.withAlpha(Theme.text, 0.88)
                    }
                }
            }
            Item { width: 1; height: 12 }
            Row {
                id: titleRow
                readonly property string title: L10n.tr("platformsBannerTitle")
                readonly property int cut: title.indexOf(" ")
                width: parent.width
                // the first word painted with the gradient across its own box; the text itself
                // masks it, so its letters are shaped (and joined) as any text is
                Item {
                    objectName: "bannerLeadWord"
                    width: lead.implicitWidth
                    height: lead.implicitHeight
                    Text { id: lead; visible: false; text: titleRow.cut < 0 ? titleRow.title : titleRow.title.substring(0, titleRow.cut); font: Theme.inter(Theme.fontSizeBodyPlus, 600, -0.2175) }
                    LinearGradient {
                        anchors.fill: parent
                        source: lead
                        start: Qt.point(0, 0)
                        end: Qt.point(width, 0)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.platformsTitleGradient[0] }
                            GradientStop { position: 0.5; color: Theme.platformsTitleGradient[1] }
                            GradientStop { position: 0.8; color: Theme.platformsTitleGradient[2] }
                            GradientStop { position: 1; color: Theme.platformsTitleGradient[3] }
                        }
                    }
                }
                Text {
                    text: titleRow.cut < 0 ? "" : titleRow.title.substring(titleRow.cut)
                    color: Theme.text
                    font: Theme.inter(Theme.fontSizeBodyPlus, 600, -0.2175)
                }
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: L10n.tr("platformsBannerSyncShort")
                color: Theme.textMuted
                font: Theme.inter(Theme.fontSizeCaptionPlus, 400)
                lineHeight: 1.45
                wrapMode: Text.WordWrap
            }
        }

        // the store tiles are made in a turn after the banner's first frame (their logos, each
        // drawn offscreen to be tinted, and the rest of the banner held the UI thread for most
        // of a frame in one); the row keeps its height meanwhile
        Row {
            id: stores
            property bool tilesLet: false
            width: parent.width
            height: 34
            spacing: 6
            FrameGate {
                visible: false
                onOpenChanged: if (open) storesTurn.start()
            }
            Timer {
                id: storesTurn
                interval: 0
                onTriggered: stores.tilesLet = true
            }
            Repeater {
                model: banner.model && stores.tilesLet ? banner.model.stores : []
                delegate: Item {
                    id: store
                    required property var modelData
                    required property int index
                    objectName: "storeTile-" + index
                    width: (stores.width - 6 * 4) / 5
                    height: 34
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Keys.onReturnPressed: banner.model.copyStoreLink(index)
                    Keys.onEnterPressed: banner.model.copyStoreLink(index)
                    Keys.onSpacePressed: banner.model.copyStoreLink(index)
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.borderRadiusTile
                        color: Theme.monoOverlay(hover.hovered ? 0.12 : 0.07)
                        border.width: store.activeFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                    MaterialIcon {
                        visible: store.modelData.logo.length === 0
                        anchors.centerIn: parent
                        name: store.modelData.glyph
                        size: 17.6
                        color: Theme.text
                    }
                    TintedIcon {
                        objectName: "storeLogo"
                        visible: store.modelData.logo.length > 0
                        anchors.centerIn: parent
                        width: 17.6
                        height: 17.6
                        source: visible ? "qrc:/TavoroTV/Settings/assets/branding/" + store.modelData.logo : ""
                        color: Theme.text
                    }
                    HoverHandler { id: hover }
                    ToolTipArea {
                        objectName: "storeTooltip"
                        anchors.fill: parent
                        hovered: hover.hovered || store.activeFocus
                        text: store.modelData.name + "\n" + store.modelData.devices
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: banner.model.copyStoreLink(store.index)
                    }
                }
            }
        }
    }
}
