import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.OfflineLibrary
import TavoroTV.Shared

// The episode download picker as a media panel docked at the window's top right (440 wide, less
// in a narrow window): season chips when there are two seasons or more, the season summary with
// "Download season", and one row per episode with its state and action. Escape or a click
// outside closes it; downloads already asked for go on.
HostedDialog {
    id: dialog

    property var request
    readonly property EpisodeDownloadPickerViewModel vm: EpisodeDownloadPickerViewModel { request: dialog.request }
    readonly property real rowPitch: 64

    objectName: "episodeDownloadPicker"
    anchors.centerIn: undefined
    padding: 0
    width: parent ? Math.min(440, parent.width - 32) : 440
    x: parent ? (L10n.mirrored ? 16 : parent.width - width - 16) : 0
    y: 16
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.25) }
    background: Item {}

    contentItem: MediaPanel {
        id: panel
        title: L10n.tr("downloadEpisodesAction")
        subtitle: dialog.vm.seriesName
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        onCloseRequested: dialog.finish(undefined)

        // the season chips: dragged, or moved by the wheel (vertical turns become horizontal);
        // an arrow at each end that has more chips pages by 70 % of the row
        Item {
            id: chipsRow
            objectName: "seasonChipsRow"
            visible: dialog.vm.seasonLabels.length >= 2
            width: parent.width
            height: visible ? 44 : 0

            readonly property real lowest: chips.originX - chips.leftMargin
            readonly property real highest: Math.max(lowest, chips.originX + chips.contentWidth + chips.rightMargin - chips.width)
            readonly property bool canScrollLeft: chips.contentX > lowest + 1
            readonly property bool canScrollRight: chips.contentX < highest - 1

            function clamp(x) { return Math.max(lowest, Math.min(highest, x)) }
            function glideTo(x, duration) {
                pageAnimation.stop()
                pageAnimation.duration = duration
                pageAnimation.to = clamp(x)
                pageAnimation.start()
            }
            // direction: -1 toward the left end, +1 toward the right end
            function page(direction) { glideTo(chips.contentX + direction * 0.7 * chips.width, 280) }
            function revealSelected(animated) {
                if (!visible || chips.count === 0 || chips.currentIndex < 0)
                    return
                pageAnimation.stop()
                const from = chips.contentX
                chips.positionViewAtIndex(chips.currentIndex, ListView.Center)
                const target = clamp(chips.contentX)
                if (!animated) {
                    chips.contentX = target
                    return
                }
                chips.contentX = from
                glideTo(target, 220)
            }

            ListView {
                id: chips
                objectName: "seasonChips"
                anchors.fill: parent
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 20
                rightMargin: 20
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: dialog.vm.seasonLabels
                currentIndex: dialog.vm.seasonIndex
                highlightFollowsCurrentItem: false
                // the selected chip stands in the middle: at once when the panel opens, with a
                // glide when another season is picked
                onCurrentIndexChanged: Qt.callLater(chipsRow.revealSelected, true)
                Component.onCompleted: Qt.callLater(chipsRow.revealSelected, false)
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    readonly property bool selected: index === dialog.vm.seasonIndex
                    objectName: "seasonChip" + index
                    height: 32
                    y: 6
                    width: chipText.implicitWidth + 28
                    radius: height / 2
                    color: selected ? Theme.mediaText : Theme.mediaOverlay(chipMouse.containsMouse ? 0.18 : 0.1)
                    Behavior on color { ColorAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.checked: selected
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        color: chip.selected ? Theme.mediaBackground : Theme.mediaText
                        font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                    }
                    MouseArea {
                        id: chipMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.vm.selectSeason(chip.index)
                    }
                }
                NumberAnimation on contentX {
                    id: pageAnimation
                    running: false
                    duration: Theme.durationGlide
                    easing.type: Easing.OutCubic
                }
            }
            // the wheel over the chips moves them and nothing behind them; presses go through
            MouseArea {
                objectName: "seasonChipsWheel"
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: function(wheel) {
                    const pixels = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x
                                 : wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                 : wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y
                    // down (or a swipe one way) moves on through the seasons in reading order
                    const forward = chipsRow.LayoutMirroring.enabled ? 1 : -1
                    pageAnimation.stop()
                    chips.contentX = chipsRow.clamp(chips.contentX + forward * pixels)
                    wheel.accepted = true
                }
            }
            Repeater {
                model: [-1, 1]
                delegate: Item {
                    id: arrow
                    required property int modelData
                    readonly property bool leftEnd: modelData < 0
                    readonly property bool shown: leftEnd ? chipsRow.canScrollLeft : chipsRow.canScrollRight
                    // pages in reading order: the left end is "back" unless the row is mirrored
                    readonly property bool back: leftEnd !== chipsRow.LayoutMirroring.enabled
                    objectName: leftEnd ? "seasonArrowLeft" : "seasonArrowRight"
                    // placed by x, which mirroring leaves alone: each arrow keeps its end
                    x: leftEnd ? 0 : chipsRow.width - width
                    width: 64
                    height: chipsRow.height
                    opacity: shown ? 1 : 0
                    visible: opacity > 0
                    enabled: shown
                    Behavior on opacity { NumberAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                    Accessible.role: Accessible.Button
                    Accessible.name: back ? L10n.tr("previousPageTooltip") : L10n.tr("nextPageTooltip")
                    Rectangle {
                        anchors.fill: parent
                        // solid under the button, then clear toward the chips
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: arrow.leftEnd ? Theme.mediaPanelSurface : Theme.withAlpha(Theme.mediaPanelSurface, 0) }
                            GradientStop { position: 0.4; color: arrow.leftEnd ? Theme.mediaPanelSurface : Theme.withAlpha(Theme.mediaPanelSurface, 0.6) }
                            GradientStop { position: 0.6; color: arrow.leftEnd ? Theme.withAlpha(Theme.mediaPanelSurface, 0.6) : Theme.mediaPanelSurface }
                            GradientStop { position: 1; color: arrow.leftEnd ? Theme.withAlpha(Theme.mediaPanelSurface, 0) : Theme.mediaPanelSurface }
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        x: arrow.leftEnd ? 12 : parent.width - width - 12
                        width: 28
                        height: 28
                        radius: Theme.borderRadiusControl
                        color: Theme.mediaPanelSurface
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: Theme.mediaOverlay(arrowMouse.containsMouse ? 0.26 : 0.16)
                            Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            // in the mirrored panel the icon font draws each chevron turned round
                            name: arrow.leftEnd !== L10n.mirrored ? "chevron_left" : "chevron_right"
                            size: 20
                            color: Theme.mediaText
                        }
                        MouseArea {
                            id: arrowMouse
                            objectName: arrow.objectName + "Button"
                            anchors.fill: parent
                            anchors.margins: -6
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: chipsRow.page(arrow.modelData)
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: 44
            Text {
                objectName: "seasonSummary"
                anchors.left: parent.left
                anchors.leftMargin: 20
                // the free width: up to the button while it shows or fades, to the end once it is gone
                anchors.right: seasonButton.visible ? seasonButton.left : parent.right
                anchors.rightMargin: seasonButton.visible ? 8 : 20
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.vm.summary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.mediaTextMuted
                font: Theme.inter(Theme.fontSizeBodySmall)
            }
            Rectangle {
                id: seasonButton
                objectName: "downloadSeason"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                width: seasonRow.implicitWidth + 24
                radius: height / 2
                opacity: dialog.vm.canDownloadSeason ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
                scale: seasonMouse.pressed ? 0.96 : 1
                Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
                color: Theme.mediaOverlay(seasonMouse.containsMouse ? 0.2 : 0.12)
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("downloadSeasonAction")
                Row {
                    id: seasonRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon { name: "download"; size: 16; color: Theme.mediaText; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: L10n.tr("downloadSeasonAction"); color: Theme.mediaText; font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium) }
                }
                MouseArea {
                    id: seasonMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.vm.downloadSeason()
                }
            }
        }

        ListView {
            id: episodes
            objectName: "episodeList"
            width: parent.width
            height: Math.min(dialog.vm.largestSeason * dialog.rowPitch + 8,
                             (dialog.parent ? dialog.parent.height : 800) * 0.68)
            topMargin: 4
            bottomMargin: 4
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.vm.rows
            C.ScrollBar.vertical: C.ScrollBar {}
            delegate: EpisodeDownloadRowView {
                width: episodes.width
                playbackPanel: dialog.vm
            }
            Component.onCompleted: Qt.callLater(function() {
                if (dialog.vm.initialRow > 0)
                    episodes.contentY = Math.min(dialog.vm.initialRow * dialog.rowPitch - episodes.topMargin,
                                                 Math.max(-episodes.topMargin, episodes.contentHeight - episodes.height))
            })
        }
    }
}
