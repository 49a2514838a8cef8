import QtQuick
import TavoroTV.L10n
import TavoroTV.Live
import TavoroTV.Shared

// The player's live channel tray: the picture darkened, a sheet at the bottom with "Live TV",
// the grid/guide selector, the category chips with their counts and the channels of the shown
// category as logo tiles or as guide rows with the programmes on now and next. Arrows walk the
// channels in reading direction, Enter or a click plays one, Escape or a click above closes.
Item {
    id: tray

    property var currentStreamId: 0
    property bool compact: false
    readonly property real sheetHeight: Math.min(height * 0.62, 560)
    property date now: new Date()

    signal closeRequested()
    signal locationChosen(string location)

    objectName: "liveChannelTray"

    function focusContent() {
        if (content.item)
            content.item.forceActiveFocus()
    }
    function choose(row) {
        const location = trayModel.locationFor(row)
        if (location.length > 0)
            tray.locationChosen(location)
    }

    LiveChannelTrayModel {
        id: trayModel
        currentStreamId: tray.currentStreamId
    }
    // programme bars advance with the clock
    Timer {
        interval: 30000
        running: tray.visible
        repeat: true
        onTriggered: tray.now = new Date()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim(0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: tray.closeRequested()
        }
    }

    Item {
        id: sheet
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: tray.compact ? 8 : 24; rightMargin: tray.compact ? 8 : 24; bottomMargin: tray.compact ? 8 : 20 }
        height: tray.sheetHeight
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.liveTraySurface
            border.width: 1
            border.color: Theme.mediaOverlay(0.08)
        }
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20; topMargin: 14 }
            height: 40
            Text {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter; right: modes.left; rightMargin: 12 }
                text: L10n.tr("liveTvSettings")
                color: Theme.mediaTitle
                font: Theme.inter(Theme.fontSizeTitle, 700)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Row {
                id: modes
                anchors { right: close.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 4
                Repeater {
                    model: [{ value: "grid", key: "liveViewGrid" }, { value: "guide", key: "liveViewGuide" }]
                    delegate: Rectangle {
                        required property var modelData
                        readonly property bool selected: trayModel.mode === modelData.value
                        objectName: "liveTrayMode_" + modelData.value
                        width: modeText.implicitWidth + 24
                        height: 32
                        radius: Theme.borderRadiusSm
                        color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(modeHover.hovered ? 0.16 : 0.08)
                        Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                        Text {
                            id: modeText
                            anchors.centerIn: parent
                            text: L10n.tr(parent.modelData.key)
                            color: parent.selected ? Theme.videoBackground : Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeBodySmall, 600)
                        }
                        HoverHandler { id: modeHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler {
                            onTapped: {
                                trayModel.mode = parent.modelData.value
                                Qt.callLater(tray.focusContent)
                            }
                        }
                    }
                }
            }
            Rectangle {
                id: close
                objectName: "liveTrayClose"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 36
                height: 36
                radius: Theme.borderRadiusSmPlus
                color: Theme.mediaOverlay(closeHover.hovered ? 0.12 : 0)
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("closeAction")
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 22
                    color: Theme.mediaTextBright
                }
                HoverHandler { id: closeHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: tray.closeRequested() }
            }
        }

        // the category chips
        Item {
            id: strip
            anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 8 }
            height: 40
            AppInlineStatus {
                objectName: "liveTrayCategoriesFailed"
                visible: trayModel.categoriesFailed
                anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                icon: "category"
                text: L10n.tr("liveTrayCategoriesUnavailable")
                onMedia: true
            }
            ListView {
                id: chips
                objectName: "liveTrayChips"
                anchors.fill: parent
                visible: !trayModel.categoriesFailed && !trayModel.categoriesLoading
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 20
                rightMargin: 20
                clip: true
                model: trayModel.chips
                property bool revealed: false
                // the shown category's chip comes into view once, when it lies past the first
                function reveal() {
                    if (revealed || trayModel.selectedChip <= 0)
                        return
                    revealed = true
                    positionViewAtIndex(trayModel.selectedChip, ListView.Center)
                }
                onCountChanged: Qt.callLater(reveal)
                Connections {
                    target: trayModel
                    function onChanged() { Qt.callLater(chips.reveal) }
                }
                delegate: Rectangle {
                    id: chip
                    required property string icon
                    required property string chipId
                    required property string label
                    required property int count
                    required property bool selected
                    objectName: "liveTrayChip_" + (chipId.length > 0 ? chipId : "all")
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    width: Math.min(190, chipRow.implicitWidth + 28)
                    height: 36
                    radius: Theme.borderRadiusSmPlus
                    color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(chipHover.hovered ? 0.11 : 0.075)
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                    readonly property color ink: selected ? Theme.videoBackground : Theme.mediaOverlay(0.8)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, 190 - 28)
                        spacing: 6
                        MaterialIcon { name: chip.icon; size: 16; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 190 - 28 - 22 - (countText.visible ? countText.implicitWidth + 6 : 0))
                            text: chip.label
                            color: chip.ink
                            font: Theme.inter(Theme.fontSizeBodySmall, 600)
                            elide: Text.ElideRight
                        }
                        Text {
                            id: countText
                            visible: chip.count >= 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: "" + chip.count
                            color: chip.ink
                            opacity: 0.45
                            font: Theme.inter(Theme.fontSizeBodySmall, 600)
                        }
                    }
                    ToolTipArea { anchors.fill: parent; text: chip.label }
                    HoverHandler { id: chipHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: trayModel.chooseCategory(chip.chipId) }
                }
            }
        }

        // the channels of the shown category
        Item {
            id: area
            anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom; topMargin: 8 }
            SpinnerArc {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: trayModel.loading
                color: Theme.mediaOverlay(0.7)
            }
            Column {
                anchors.centerIn: parent
                width: Math.min(420, parent.width - 40)
                visible: trayModel.failed || trayModel.empty
                spacing: 8
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: trayModel.failed ? "cloud_off" : "live_tv"
                    size: 28
                    color: Theme.mediaOverlay(0.7)
                }
                Text {
                    objectName: "liveTrayStatusTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: trayModel.failed ? L10n.tr("liveChannelsLoadFailed") : L10n.tr("noChannelsFound")
                    color: Theme.mediaTextBright
                    font: Theme.inter(Theme.fontSizeBodyLarge, 600)
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: trayModel.failed ? L10n.tr("errorWithMessage", [trayModel.failure])
                          : trayModel.shownCategoryId.length === 0 ? L10n.tr("liveTrayNoChannels") : L10n.tr("liveTrayEmptyCategory")
                    color: Theme.mediaOverlay(0.6)
                    font: Theme.inter(Theme.fontSizeBodySmall)
                    wrapMode: Text.WordWrap
                }
            }
            Loader {
                id: content
                anchors.fill: parent
                active: !trayModel.loading && !trayModel.failed && !trayModel.empty
                sourceComponent: trayModel.mode === "guide" ? guideView : gridView
                onLoaded: if (tray.visible) tray.focusContent()
            }
        }
    }

    Component {
        id: gridView
        GridView {
            id: grid
            objectName: "liveTrayGrid"
            readonly property real usableWidth: Math.max(0, width - 24)
            readonly property int columns: Math.max(3, Math.min(10, Math.floor((usableWidth + 10) / 116)))
            readonly property int fitRows: height < 430 ? 4 : height < 520 ? 5 : 6
            readonly property real tileHeight: Math.max(92, Math.min(126, (Math.max(0, height - 24) - (fitRows - 1) * 10) / fitRows))
            clip: true
            focus: true
            model: trayModel.channels
            cacheBuffer: 0
            reuseItems: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
            leftMargin: 12
            rightMargin: 2
            topMargin: 12
            bottomMargin: 12
            cellWidth: (usableWidth + 10) / columns
            cellHeight: tileHeight + 10
            WheelHandler {
                onWheel: function(event) {
                    const max = Math.max(-grid.topMargin, grid.contentHeight - grid.height + grid.bottomMargin)
                    grid.contentY = Math.max(-grid.topMargin, Math.min(max, grid.contentY - event.angleDelta.y))
                }
            }
            // the playing channel's row comes to the top once per geometry and list
            property string scrollKey: ""
            function openAtCurrent() {
                const key = trayModel.currentIndex + ":" + columns + ":" + tileHeight.toFixed(1) + ":" + count
                if (key === scrollKey)
                    return
                scrollKey = key
                currentIndex = Math.max(0, trayModel.currentIndex)
                positionViewAtIndex(currentIndex, GridView.Beginning)
            }
            onCountChanged: Qt.callLater(openAtCurrent)
            onColumnsChanged: Qt.callLater(openAtCurrent)
            onTileHeightChanged: Qt.callLater(openAtCurrent)
            Component.onCompleted: Qt.callLater(openAtCurrent)
            Keys.onReturnPressed: tray.choose(currentIndex)
            Keys.onEnterPressed: tray.choose(currentIndex)
            Keys.onEscapePressed: tray.closeRequested()

            delegate: Item {
                id: tile
                required property int index
                required property var streamId
                required property string name
                required property string logo
                required property string currentProgram
                required property bool current
                readonly property bool lit: tileHover.hovered || (GridView.isCurrentItem && grid.activeFocus)
                objectName: "liveTrayTile_" + streamId
                width: grid.cellWidth - 10
                height: grid.tileHeight
                LiveGuideState {
                    id: tileGuide
                    streamId: tile.streamId
                    currentProgram: tile.currentProgram
                    noGuideText: ""
                    now: tray.now
                }
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusControl
                    color: Theme.mediaOverlay(tile.current ? 0.09 : tile.lit ? 0.07 : 0.05)
                    border.width: tile.GridView.isCurrentItem && grid.activeFocus ? 2 : 0
                    border.color: Theme.mediaOverlay(0.7)
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                }
                Column {
                    anchors { fill: parent; margins: 8 }
                    spacing: 4
                    Rectangle {
                        visible: tile.current
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: tile.width >= 100 ? nowText.implicitWidth + 20 : 10
                        height: tile.width >= 100 ? 18 : 10
                        radius: height / 2
                        color: Theme.liveBadge
                        Text {
                            id: nowText
                            anchors.centerIn: parent
                            visible: tile.width >= 100
                            text: L10n.tr("playerNowPlaying")
                            color: Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeTiny, 700)
                        }
                    }
                    Item {
                        width: parent.width
                        height: Math.max(20, parent.height - (tile.current ? 22 : 0) - nameText.height - programText.height - 12)
                        LiveLogoImage {
                            anchors.centerIn: parent
                            width: Math.min(parent.width, parent.height * 1.6)
                            height: parent.height
                            url: tile.logo
                            visible: tile.logo.length > 0 && !failed
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: tile.logo.length === 0
                            name: "live_tv"
                            size: 20
                            color: Theme.mediaOverlay(0.5)
                        }
                    }
                    Text {
                        id: nameText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.name
                        color: Theme.mediaTextBright
                        font: Theme.inter(Theme.fontSizeLabel, 600)
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        id: programText
                        width: parent.width
                        visible: text.length > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: tileGuide.nowTitle
                        color: tileGuide.fromGuide ? Theme.mediaOverlay(0.5) : Theme.mediaOverlay(0.65)
                        font: Theme.inter(Theme.fontSizeCaption)
                        wrapMode: Text.WordWrap
                        maximumLineCount: tileGuide.fromGuide ? 2 : 1
                        elide: Text.ElideRight
                    }
                }
                HoverHandler { id: tileHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: tray.choose(tile.index) }
            }
        }
    }

    Component {
        id: guideView
        ListView {
            id: guide
            objectName: "liveTrayGuide"
            clip: true
            focus: true
            model: trayModel.channels
            cacheBuffer: 0
            reuseItems: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
            spacing: 8
            leftMargin: 12
            rightMargin: 12
            bottomMargin: 12
            WheelHandler {
                onWheel: function(event) {
                    const max = Math.max(0, guide.contentHeight - guide.height + guide.bottomMargin)
                    guide.contentY = Math.max(0, Math.min(max, guide.contentY - event.angleDelta.y))
                }
            }
            property string scrollKey: ""
            function openAtCurrent() {
                const key = trayModel.currentIndex + ":" + count
                if (key === scrollKey)
                    return
                scrollKey = key
                currentIndex = Math.max(0, trayModel.currentIndex)
                positionViewAtIndex(currentIndex, ListView.Beginning)
            }
            onCountChanged: Qt.callLater(openAtCurrent)
            Component.onCompleted: Qt.callLater(openAtCurrent)
            Keys.onReturnPressed: tray.choose(currentIndex)
            Keys.onEnterPressed: tray.choose(currentIndex)
            Keys.onEscapePressed: tray.closeRequested()

            delegate: Item {
                id: row
                required property int index
                required property var streamId
                required property string name
                required property string logo
                required property string currentProgram
                required property bool current
                readonly property bool wide: width >= 680
                readonly property bool lit: rowHover.hovered || (ListView.isCurrentItem && guide.activeFocus)
                objectName: "liveTrayRow_" + streamId
                width: guide.width - 24
                height: 98
                LiveGuideState {
                    id: rowGuide
                    streamId: row.streamId
                    currentProgram: row.currentProgram
                    noGuideText: L10n.tr("liveGuideNoData")
                    now: tray.now
                }
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusControl
                    color: Theme.mediaOverlay(row.current ? 0.09 : row.lit ? 0.07 : 0.05)
                    border.width: row.ListView.isCurrentItem && guide.activeFocus ? 2 : 0
                    border.color: Theme.mediaOverlay(0.7)
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                }
                Row {
                    anchors { fill: parent; margins: 10 }
                    spacing: 12
                    Item {
                        readonly property real side: row.wide ? 52 : 42
                        width: side
                        height: parent.height
                        LiveLogoImage {
                            id: rowLogo
                            anchors.centerIn: parent
                            width: parent.side
                            height: parent.side
                            url: row.logo
                            visible: row.logo.length > 0 && !failed
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: row.logo.length === 0 || rowLogo.failed
                            name: "live_tv"
                            size: parent.side * 0.56
                            color: Theme.mediaOverlay(0.45)
                        }
                    }
                    Column {
                        width: row.wide ? 210 : 126
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            width: parent.width
                            text: row.name
                            color: Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeBody, 600)
                            wrapMode: Text.WordWrap
                            maximumLineCount: row.wide ? 2 : 4
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                        Rectangle {
                            visible: row.current
                            width: rowNow.implicitWidth + 16
                            height: 18
                            radius: Theme.borderRadiusBadge
                            color: Theme.liveBadge
                            Text {
                                id: rowNow
                                anchors.centerIn: parent
                                text: L10n.tr("playerNowPlaying")
                                color: Theme.mediaTextBright
                                font: Theme.inter(Theme.fontSizeTiny, 700)
                            }
                        }
                    }
                    Item {
                        id: blocks
                        // not from x: a mirrored row places it from its own width
                        width: parent.width - (row.wide ? 52 + 210 : 42 + 126) - 2 * parent.spacing
                        height: parent.height
                        readonly property bool hasNext: rowGuide.nextTitle.trim().length > 0
                        readonly property bool sideBySide: width >= 360
                        ProgrammeBlock {
                            x: 0
                            y: 0
                            width: blocks.hasNext && blocks.sideBySide ? (blocks.width - 8) / 2 : blocks.width
                            height: blocks.hasNext && !blocks.sideBySide ? (blocks.height - 6) / 2 : blocks.height
                            label: L10n.tr("liveGuideNow")
                            now: true
                            title: rowGuide.nowTitle
                            timeText: rowGuide.nowTime
                            progress: rowGuide.progress
                        }
                        ProgrammeBlock {
                            visible: blocks.hasNext
                            x: blocks.sideBySide ? (blocks.width + 8) / 2 : 0
                            y: blocks.sideBySide ? 0 : (blocks.height + 6) / 2
                            width: blocks.sideBySide ? (blocks.width - 8) / 2 : blocks.width
                            height: blocks.sideBySide ? blocks.height : (blocks.height - 6) / 2
                            label: L10n.tr("liveGuideNext")
                            now: false
                            title: rowGuide.nextTitle
                            timeText: rowGuide.nextTime
                            progress: -1
                        }
                    }
                }
                HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: tray.choose(row.index) }
            }
        }
    }

    component ProgrammeBlock: Rectangle {
        id: block
        property string label
        property bool now: true
        property string title
        property string timeText
        property real progress: -1
        radius: Theme.borderRadiusTile
        color: Theme.mediaOverlay(now ? 0.10 : 0.06)
        clip: true
        Column {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
            spacing: 2
            Text {
                width: parent.width
                text: block.label + (block.timeText.length > 0 ? "  " + block.timeText : "")
                color: block.now ? Theme.mediaTextBright : Theme.mediaOverlay(0.6)
                font: Theme.inter(Theme.fontSizeCaption, 700)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: block.title
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBodySmall, 500)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        Rectangle {
            visible: block.progress >= 0
            anchors { left: parent.left; bottom: parent.bottom }
            width: parent.width * Math.max(0, Math.min(1, block.progress))
            height: 2
            color: Theme.mediaOverlay(0.62)
        }
    }
}
