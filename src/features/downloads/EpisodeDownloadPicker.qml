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

        ListView {
            id: chips
            objectName: "seasonChips"
            visible: dialog.vm.seasonLabels.length >= 2
            width: parent.width
            height: visible ? 44 : 0
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 20
            rightMargin: 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.vm.seasonLabels
            currentIndex: dialog.vm.seasonIndex
            highlightFollowsCurrentItem: true
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: width * 0.3
            preferredHighlightEnd: width * 0.7
            highlightMoveDuration: 220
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
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.checked: selected
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.modelData
                    color: chip.selected ? Theme.mediaBackground : Theme.mediaText
                    font: Theme.inter(13, Font.Medium)
                }
                MouseArea {
                    id: chipMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.vm.selectSeason(chip.index)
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
                anchors.right: seasonButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.vm.summary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.mediaTextMuted
                font: Theme.inter(13)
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
                Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                scale: seasonMouse.pressed ? 0.96 : 1
                Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
                color: Theme.mediaOverlay(seasonMouse.containsMouse ? 0.2 : 0.12)
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("downloadSeasonAction")
                Row {
                    id: seasonRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon { name: "download"; size: 16; color: Theme.mediaText; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: L10n.tr("downloadSeasonAction"); color: Theme.mediaText; font: Theme.inter(13, Font.Medium) }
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
