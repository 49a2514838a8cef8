import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One episode of a season's row: the still with the watch progress along its bottom (the show's
// poster, else a placeholder, when the episode has none; a TMDB still fades in over the
// provider's picture once it has loaded), the title line, the duration, the synopsis, and the
// actions: Play, and with a stream the external player, send to TV and the download (start,
// cancel or retry; a finished one can be removed). With a stream, a secondary click (or the row's
// menu key) opens the stream menu: copy the link, or open it in another player. The row plays
// the card on Select. The television-style page shows the compact form; the bottom sheet the
// desktop form (`wide`).
Rectangle {
    id: card

    property var cardData: ({})
    property bool current: false
    property bool tvLayout: false
    readonly property real focusScale: tvLayout ? 1.035 : 1
    readonly property real focusRadius: radius
    readonly property bool focusRing: true
    property var vm
    property string showPoster
    // the desktop form: larger texts and controls, the still's width given by the row
    property bool wide: false
    property real stillWidth: 196
    readonly property bool highlighted: current || hover.hovered
    readonly property string downloadState: cardData.downloadState || ""
    readonly property bool hasStream: cardData.hasStream === true
    readonly property real inset: wide ? 10 : 6

    // the action row's sizes from the width it gets: the largest control height, the gap and the
    // Play label's size of the form; n side controls share what the pill leaves
    readonly property int sideCount: hasStream ? 3 + (downloadState === "completed" ? 1 : 0) : 0
    readonly property real gap: wide ? 6 : 4
    readonly property real controlHeight: Math.min(wide ? 34 : 24, Math.floor((actions.width - gap * sideCount) / (0.84 * sideCount + 1)))
    readonly property real sideDiameter: Math.floor(0.84 * controlHeight)
    readonly property real sideIcon: Math.round(0.45 * sideDiameter)

    objectName: "episodeCard_" + (cardData.index !== undefined ? cardData.index : "")
    radius: Theme.borderRadiusControl
    color: Theme.mediaOverlay(highlighted ? 0.08 : 0.03)
    Behavior on color { ColorAnimation { duration: Theme.durationShort } }

    HoverHandler { id: hover; cursorShape: card.wide ? Qt.PointingHandCursor : Qt.ArrowCursor }

    // the stream menu at a point of the card (its centre from the keyboard)
    function openStreamMenu(x, y) {
        if (!card.hasStream || !card.vm)
            return
        streamMenu.streamIndex = cardData.index
        streamMenu.openAt(card.mapToItem(streamMenu.parent, x === undefined ? card.width / 2 : x, y === undefined ? card.height / 2 : y))
    }
    CardContextMenu {
        id: streamMenu
        objectName: "episodeStreamMenu"
        // the episode it was opened on: the row may show another season meanwhile
        property int streamIndex: -1
        parent: card.Window.contentItem
        entries: [{ labelKey: "actionCopyLink", icon: "link" },
                  { labelKey: "actionOpenExternalPlayer", iconAsset: "assets/icons/player/player_externallink.svg" }]
        // the link goes to the clipboard only on this choice of the user's
        onChosen: function(index) {
            if (card.vm && streamMenu.streamIndex === card.cardData.index)
                card.vm.episodeAction(streamMenu.streamIndex, index === 0 ? "copy-link" : "external-player")
        }
    }

    Rectangle {
        id: still
        // anchored, so the still stands at the start of the card in both directions
        anchors.left: parent.left
        anchors.leftMargin: card.inset
        y: card.inset
        width: card.stillWidth
        height: card.height - 2 * card.inset
        radius: Theme.borderRadiusTile
        color: Theme.mediaSurface2
        clip: true

        Column {
            anchors.centerIn: parent
            spacing: 4
            visible: image.status !== Image.Ready && !overStill.painted
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "tv"
                size: 28
                color: Theme.mediaTextDim
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cardData.titleLine && cardData.titleLine.indexOf(" - ") < 0 ? cardData.titleLine : ""
                font: Theme.inter(Theme.fontSizeCaption, Font.Medium)
                color: Theme.mediaTextDim
            }
        }
        Image {
            id: image
            anchors.fill: parent
            // once the TMDB still has painted, only it is drawn
            visible: !overStill.painted
            source: cardData.still || card.showPoster || ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Image {
            id: overStill
            objectName: "episodeOverStill"
            // the still is shown once it has a frame; the desktop form fades it in
            readonly property bool painted: status === Image.Ready
            anchors.fill: parent
            source: cardData.overStill || ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            opacity: painted ? 1 : 0
            Behavior on opacity {
                enabled: card.wide
                NumberAnimation { duration: Theme.durationStillFade; easing.type: Easing.OutCubic }
            }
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
        anchors.left: still.right
        anchors.leftMargin: 12
        y: card.inset
        width: card.width - still.width - card.inset - 12 - card.inset - 2
        height: card.height - 2 * card.inset
        spacing: card.wide ? 8 : 3

        Text {
            id: titleLine
            objectName: "episodeTitle"
            width: parent.width
            text: cardData.titleLine || ""
            font: Theme.inter(card.wide ? Theme.fontSizeBodyLarge : Theme.fontSizeTinyPlus, Font.DemiBold)
            lineHeight: 1.3
            color: Theme.mediaText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            id: durationRow
            spacing: 6
            visible: (cardData.duration || "").length > 0
            MaterialIcon {
                name: "schedule"
                size: card.wide ? 16 : 11
                color: Theme.withAlpha(Theme.mediaTextMuted, 0.72)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: cardData.duration || ""
                font: Theme.inter(card.wide ? Theme.fontSizeBody : Theme.fontSizeMicro, Font.Medium)
                color: Theme.mediaTextMuted
            }
        }
        // a synopsis longer than its room scrolls through while the card is the current one or
        // under the pointer; the viewer may scroll it by hand. Its end fades while more lies below.
        ScrollEndFade {
            objectName: "episodeSynopsisFade"
            width: parent.width
            height: Math.max(0, details.height - titleLine.height - (durationRow.visible ? durationRow.height + details.spacing : 0)
                                - details.spacing * 2 - card.controlHeight - (card.wide ? 10 : 8))
            flickable: synopsisBox
            AutoScrollBox {
                id: synopsisBox
                objectName: "episodeSynopsisBox"
                anchors.fill: parent
                active: card.highlighted
                userScrollable: true
                Text {
                    objectName: "episodeSynopsis"
                    width: synopsisBox.width
                    text: card.cardData.synopsis || ""
                    font: Theme.inter(card.wide ? Theme.fontSizeBodySmall : Theme.fontSizeMicroPlus)
                    lineHeight: card.wide ? 1.5 : 1.32
                    color: Theme.mediaTextMuted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }

    // Play, then the stream's own actions at the far end
    Item {
        id: actions
        anchors.left: details.left
        width: details.width
        height: card.controlHeight
        anchors.bottom: parent.bottom
        anchors.bottomMargin: card.inset + 2

        readonly property real pillWidth: Math.ceil(playLabel.implicitWidth) + 0.76 * card.controlHeight
                                          + Math.round(0.62 * card.controlHeight) + 0.1 * card.controlHeight
        readonly property bool pillFits: pillWidth + card.sideCount * (card.sideDiameter + card.gap) <= width

        Rectangle {
            id: playPill
            objectName: "episodePlay"
            visible: actions.pillFits
            height: card.controlHeight
            width: actions.pillWidth
            radius: height / 2
            color: Theme.mediaOverlay(card.wide ? (playHover.hovered ? 0.20 : 0.10) : (playHover.hovered ? 0.26 : 0.16))
            Behavior on color { ColorAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
            HoverHandler { id: playHover }
            Row {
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
                    id: playLabel
                    text: L10n.tr("play")
                    font: Theme.inter(card.wide ? Theme.fontSizeBodySmall : Theme.fontSizeTiny, Font.DemiBold)
                    color: Theme.mediaText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (card.vm) card.vm.playEpisode(cardData.index)
            }
        }
        GlassIconButton {
            objectName: "episodePlayRound"
            blur: !card.wide
            visible: !actions.pillFits
            anchors.verticalCenter: parent.verticalCenter
            diameter: card.controlHeight
            icon: "play_arrow"
            iconSize: Math.round(0.62 * card.controlHeight)
            backgroundColor: Theme.mediaOverlay(0.10)
            Accessible.name: L10n.tr("play")
            onTapped: if (card.vm) card.vm.playEpisode(cardData.index)
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: card.gap
            visible: card.hasStream

            GlassIconButton {
                objectName: "episodeExternalPlayer"
                blur: !card.wide
                diameter: card.sideDiameter
                iconAsset: "qrc:/TavoroTV/Shared/assets/icons/player/player_externallink.svg"
                iconSize: card.sideIcon
                iconAssetOffset: -card.sideIcon / 10
                Accessible.name: L10n.tr("actionOpenExternalPlayer")
                ToolTipArea { text: L10n.tr("actionOpenExternalPlayer"); hovered: parent.hovered }
                onTapped: card.vm.episodeAction(cardData.index, "external-player")
            }
            GlassIconButton {
                objectName: "episodeSendToTv"
                blur: !card.wide
                diameter: card.sideDiameter
                iconAsset: "qrc:/TavoroTV/Shared/assets/icons/player/player_sendtv.svg"
                iconSize: card.sideIcon
                Accessible.name: L10n.tr("sendToTvAction")
                ToolTipArea { text: L10n.tr("sendToTvAction"); hovered: parent.hovered }
                onTapped: card.vm.episodeAction(cardData.index, "send-to-tv")
            }
            GlassIconButton {
                objectName: "episodeRemoveDownload"
                blur: !card.wide
                visible: card.downloadState === "completed"
                diameter: card.sideDiameter
                icon: "delete"
                iconSize: Math.round(0.54 * card.sideDiameter)
                Accessible.name: L10n.tr("deleteOfflineDownloadTooltip")
                ToolTipArea { text: L10n.tr("deleteOfflineDownloadTooltip"); hovered: parent.hovered }
                onTapped: card.vm.episodeAction(cardData.index, "delete-download")
            }
            DownloadProgressRing {
                size: card.sideDiameter
                progress: card.downloadState === "queued" ? 0
                          : card.downloadState === "downloading" ? (cardData.downloadProgress || 0) : undefined
                GlassIconButton {
                    objectName: "episodeDownload"
                    blur: !card.wide
                    diameter: card.sideDiameter
                    icon: card.downloadState === "queued" ? "schedule"
                          : card.downloadState === "downloading" ? "close"
                          : card.downloadState === "completed" ? "download_done"
                          : card.downloadState === "failed" ? "refresh" : ""
                    iconAsset: icon.length > 0 ? "" : "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
                    iconSize: card.downloadState.length > 0 ? Math.round(0.54 * card.sideDiameter) : card.sideIcon
                    onTapped: card.vm.episodeAction(cardData.index, "download")
                }
            }
        }
    }

    // over the synopsis's scroller and the buttons, which would take the press first; it takes
    // only the secondary button's
    Item {
        anchors.fill: parent
        z: 1
        TapHandler {
            acceptedButtons: Qt.RightButton
            // the press is the card's alone: nothing under it opens a menu of its own
            gesturePolicy: TapHandler.WithinBounds
            onTapped: function(eventPoint) { card.openStreamMenu(eventPoint.position.x, eventPoint.position.y) }
        }
    }
}
