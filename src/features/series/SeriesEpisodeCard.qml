import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One episode of a season's row: the still with the watch progress along its bottom (the show's
// poster, else a placeholder, when the episode has none), the title line, the duration, the
// synopsis, and the actions: Play, and with a stream the external player and the download
// (start, cancel or retry; a finished one can be removed). The row plays the card on Select.
Rectangle {
    id: card

    property var cardData: ({})
    property bool current: false
    property var vm
    property string showPoster
    readonly property bool highlighted: current || hover.hovered
    readonly property string downloadState: cardData.downloadState || ""

    objectName: "episodeCard_" + (cardData.index !== undefined ? cardData.index : "")
    radius: 14
    color: Theme.mediaOverlay(highlighted ? 0.08 : 0.03)
    Behavior on color { ColorAnimation { duration: 180 } }

    HoverHandler { id: hover }

    Rectangle {
        id: still
        x: 6
        y: 6
        width: 196
        height: card.height - 12
        radius: 10
        color: Theme.mediaSurface2
        clip: true

        Column {
            anchors.centerIn: parent
            spacing: 4
            visible: image.status !== Image.Ready
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "tv"
                size: 28
                color: Theme.mediaTextDim
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cardData.titleLine && cardData.titleLine.indexOf(" - ") < 0 ? cardData.titleLine : ""
                font: Theme.inter(11, Font.Medium)
                color: Theme.mediaTextDim
            }
        }
        Image {
            id: image
            anchors.fill: parent
            source: cardData.still || card.showPoster || ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        // how far the episode was watched
        Rectangle {
            objectName: "episodeProgress"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 3
            visible: (cardData.progress || 0) > 0
            color: Theme.scrim(0.5)
            Rectangle {
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: parent.width * Math.min(1, cardData.progress || 0)
                color: Theme.mediaAccent
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (card.vm) card.vm.playEpisode(cardData.index)
        }
    }

    Column {
        id: details
        x: still.x + still.width + 12
        y: 6
        width: card.width - x - 8
        height: card.height - 12
        spacing: 3

        Text {
            id: titleLine
            objectName: "episodeTitle"
            width: parent.width
            text: cardData.titleLine || ""
            font: Theme.inter(10.5, Font.DemiBold)
            lineHeight: 1.3
            color: Theme.mediaText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            spacing: 6
            visible: (cardData.duration || "").length > 0
            MaterialIcon {
                name: "schedule"
                size: 11
                color: Theme.withAlpha(Theme.mediaTextMuted, 0.72)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: cardData.duration || ""
                font: Theme.inter(9, Font.Medium)
                color: Theme.mediaTextMuted
            }
        }
        Text {
            objectName: "episodeSynopsis"
            width: parent.width
            height: Math.max(0, details.height - titleLine.height - 14 - 30 - 12)
            text: cardData.synopsis || ""
            font: Theme.inter(9.5)
            lineHeight: 1.32
            color: Theme.mediaTextMuted
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            clip: true
            horizontalAlignment: Text.AlignLeft
        }
    }

    // Play, then the stream's own actions at the far end
    Item {
        id: actions
        x: details.x
        width: details.width
        height: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8

        Rectangle {
            id: playPill
            objectName: "episodePlay"
            height: 24
            width: playRow.implicitWidth + 0.26 * height + 0.5 * height
            radius: height / 2
            color: Theme.mediaOverlay(playHover.hovered ? 0.26 : 0.16)
            Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
            HoverHandler { id: playHover; cursorShape: Qt.PointingHandCursor }
            Row {
                id: playRow
                x: 0.26 * playPill.height
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.1 * playPill.height
                MaterialIcon {
                    name: "play_arrow"
                    size: Math.round(0.62 * playPill.height)
                    color: Theme.mediaText
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: L10n.tr("play")
                    font: Theme.inter(10, Font.DemiBold)
                    color: Theme.mediaText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            TapHandler { onTapped: if (card.vm) card.vm.playEpisode(cardData.index) }
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            visible: cardData.hasStream === true

            GlassIconButton {
                objectName: "episodeExternalPlayer"
                diameter: 20
                iconAsset: "qrc:/TavoroTV/Shared/assets/icons/player/player_externallink.svg"
                iconSize: 9
                iconAssetOffset: -1
                onTapped: card.vm.episodeAction(cardData.index, "external-player")
            }
            GlassIconButton {
                objectName: "episodeRemoveDownload"
                visible: card.downloadState === "completed"
                diameter: 20
                icon: "delete"
                iconSize: 11
                onTapped: card.vm.episodeAction(cardData.index, "delete-download")
            }
            DownloadProgressRing {
                size: 20
                progress: card.downloadState === "queued" ? 0
                          : card.downloadState === "downloading" ? (cardData.downloadProgress || 0) : undefined
                GlassIconButton {
                    objectName: "episodeDownload"
                    diameter: 20
                    icon: card.downloadState === "queued" ? "schedule"
                          : card.downloadState === "downloading" ? "close"
                          : card.downloadState === "completed" ? "download_done"
                          : card.downloadState === "failed" ? "refresh" : ""
                    iconAsset: icon.length > 0 ? "" : "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
                    iconSize: card.downloadState.length > 0 ? 11 : 9
                    onTapped: card.vm.episodeAction(cardData.index, "download")
                }
            }
        }
    }
}
