import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The next-up card in an episode's last minute: the next episode with its countdown, or the
// end of a season with a button to start the next one. At the bottom corner on the trailing
// side (above the bottom bar while the controls show); centred above the bar in a compact window.
Item {
    id: root

    property NextUpMonitor monitor
    property bool compact: false
    // with the controls up the card stands above the bottom bar, clear of its remaining time
    property bool controlsVisible: false
    property real bottomChrome: 0
    readonly property bool autoNext: monitor && monitor.kind === "autoNext"
    readonly property string still: monitor ? monitor.stillUrl.trim().toLowerCase() : ""
    readonly property bool thumbShown: !compact && (still.startsWith("http://") || still.startsWith("https://")) && thumb.status !== Image.Error

    objectName: "nextUpCard"
    anchors.fill: parent
    visible: monitor && monitor.shown

    Item {
        id: card
        objectName: "nextUpPanel"
        readonly property real pad: root.compact ? 12 : 16
        readonly property real maxWidth: root.compact ? 560 : 440
        width: Math.min(maxWidth, root.width - (root.compact ? 24 : 56))
        height: content.implicitHeight + 2 * pad
        x: root.compact ? (root.width - width) / 2 : (L10n.mirrored ? 28 : root.width - width - 28)
        readonly property real bottomMargin: root.compact ? 96 : (root.controlsVisible ? Math.max(28, root.bottomChrome + 12) : 28)
        y: root.height - height - bottomMargin
        Behavior on y { NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.nextUpSurface
            border.width: 1
            border.color: Theme.mediaOverlay(0.08)
        }

        Column {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: card.pad }
            spacing: 14

            Row {
                visible: root.autoNext
                width: parent.width
                spacing: 14
                Image {
                    id: thumb
                    visible: root.thumbShown && status === Image.Ready
                    width: visible ? 120 : 0
                    height: 68
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    source: root.autoNext && root.thumbShown ? root.monitor.stillUrl : ""
                    sourceSize.width: 240
                }
                Column {
                    width: parent.width - (thumb.visible ? thumb.width + parent.spacing : 0)
                    spacing: 3
                    Text {
                        width: parent.width
                        text: L10n.tr("playerNextEpisode").toUpperCase()
                        color: Theme.mediaOverlay(0.6)
                        font: Theme.inter(Theme.fontSizeCaption, 700, 1.1)
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "nextUpTitle"
                        width: parent.width
                        text: root.monitor ? root.monitor.title : ""
                        color: Theme.mediaTextBright
                        font: Theme.inter(Theme.fontSizeSubtitle, 600)
                        wrapMode: Text.WordWrap
                        maximumLineCount: root.compact ? 2 : 4
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        visible: root.monitor && root.monitor.season > 0 && root.monitor.episodeNumber > 0
                        width: parent.width
                        text: root.monitor ? "S" + root.monitor.season + " · E" + root.monitor.episodeNumber : ""
                        color: Theme.mediaOverlay(0.66)
                        font: Theme.inter(Theme.fontSizeBodySmall, 600)
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "nextUpCountdown"
                        width: parent.width
                        text: root.monitor ? L10n.tr("nextUpCountdown", [root.monitor.secondsLeft]) : ""
                        color: Theme.mediaOverlay(0.66)
                        font: Theme.inter(Theme.fontSizeBodySmall, 500)
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
            Text {
                visible: !root.autoNext
                width: parent.width
                text: root.monitor ? L10n.tr("seasonFinishedTitle", [root.monitor.finishedSeason]) : ""
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeTitleSmall, 700)
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                NextUpButton {
                    objectName: "nextUpDismiss"
                    text: root.autoNext ? L10n.tr("favoriteFolderCancel") : L10n.tr("closeAction")
                    primary: root.monitor && root.monitor.kind === "seasonEndFinal"
                    onClicked: root.monitor.dismiss()
                }
                NextUpButton {
                    objectName: "nextUpPlay"
                    visible: root.monitor && root.monitor.kind !== "seasonEndFinal"
                    primary: true
                    icon: root.autoNext ? "play_arrow" : "playlist_play"
                    text: root.autoNext ? L10n.tr("nextUpPlayNow")
                                        : L10n.tr("startNextSeason", [root.monitor ? root.monitor.nextSeason : 0])
                    onClicked: root.monitor.playNext()
                }
            }
        }
    }

    component NextUpButton: Rectangle {
        id: button
        property string text
        property string icon
        property bool primary: false
        signal clicked()
        width: buttonRow.implicitWidth + 36
        height: 40
        radius: Theme.borderRadiusDialog
        color: primary ? Theme.mediaOverlay(hover.hovered ? 0.88 : 1) : Theme.mediaOverlay(hover.hovered ? 0.16 : 0.1)
        Behavior on color { ColorAnimation { duration: Theme.durationSnap } }
        Accessible.role: Accessible.Button
        Accessible.name: text
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                visible: button.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.icon
                size: 18
                color: button.primary ? Theme.videoBackground : Theme.mediaTextBright
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.primary ? Theme.videoBackground : Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBody, 600)
            }
        }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: button.clicked() }
    }
}
