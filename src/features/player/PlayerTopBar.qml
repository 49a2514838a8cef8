import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The top of the player's chrome: back, the title in the compact chrome, and the volume, external
// player (live channels), cast, send-to-television and mini-player controls.
Item {
    id: root

    property PlayerViewModel vm
    property PlayerCastViewModel cast
    property PlayerChrome chrome
    property PlayerWindowControl windowControl
    property PlayerLiveBar liveBar
    property PlayerTitles titles
    property string routeType
    property string shownTitle
    property bool compact: false
    property bool controlsVisible: false

    signal backRequested()

    height: 44
    PlayerIconButton {
        id: backButton
        objectName: "playerBack"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        glyph: L10n.mirrored ? "arrow_forward" : "arrow_back"
        iconSize: 24
        buttonSize: 44
        tooltip: L10n.tr("backAction")
        chromeVisible: root.controlsVisible
        onTapped: root.backRequested()
    }
    // every title sits in its bottom bar, except in the compact chrome
    Column {
        visible: root.compact
        anchors { left: backButton.right; leftMargin: 12; right: topActions.left; rightMargin: 12
                  verticalCenter: parent.verticalCenter }
        Text {
            objectName: "playerTitle"
            width: parent.width
            // a channel (live or replayed) over its programme; an episode over its series
            text: root.liveBar.headerTitle.length > 0 ? root.liveBar.headerTitle
                  : root.titles.headerTitle.length > 0 ? root.titles.headerTitle : root.shownTitle
            color: Theme.mediaTitle
            font: Theme.inter(Theme.fontSizeBodyLarge, root.titles.headerIsEpisode ? Font.DemiBold : Font.Medium)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            width: parent.width
            visible: subtitle.text.length > 0
            spacing: 10
            readonly property bool progressShown: root.vm.live && root.liveBar.hasTimeline
            Text {
                id: subtitle
                width: Math.min(implicitWidth, parent.width - (parent.progressShown ? 54 : 0))
                // live and replays: the programme under the channel
                text: root.vm.live || root.routeType === "catchup" ? root.liveBar.headerSubtitle : root.titles.headerSubtitle
                color: Theme.mediaOverlay(0.6)
                font: Theme.inter(Theme.fontSizeLabel)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            // the programme on air's progress
            Rectangle {
                objectName: "playerHeaderProgress"
                visible: parent.progressShown
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 3
                radius: Theme.borderRadiusTrack
                color: Theme.mediaOverlay(0.2)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.liveBar.progress))
                    height: parent.height
                    radius: parent.radius
                    color: Theme.mediaTextBright
                }
            }
        }
    }
    Row {
        id: topActions
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 10
        PlayerVolumeControl {
            objectName: "playerVolume"
            anchors.verticalCenter: parent.verticalCenter
            vm: root.vm.sound
            chromeVisible: root.controlsVisible
        }
        // a live channel can go to another installed player instead
        PlayerIconButton {
            objectName: "playerExternalPlayer"
            visible: root.vm.live
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -2
            artwork: "qrc:/TavoroTV/Shared/assets/icons/player/player_externallink.svg"
            glyph: "open_in_new"
            iconSize: 22 * 1.28
            buttonSize: 40
            enabled: root.vm.hasPlayback
            tooltip: L10n.tr("actionOpenExternalPlayer")
            chromeVisible: root.controlsVisible
            onTapped: root.cast.openInExternalPlayer()
        }
        Item {
            objectName: "playerCastConnecting"
            visible: root.cast.connecting
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            SpinnerArc {
                anchors.centerIn: parent
                width: 22 * 0.7
                height: width
                strokeWidth: 2
                color: Theme.mediaOverlay(0.7)
            }
        }
        PlayerIconButton {
            objectName: "playerCastButton"
            visible: !root.cast.connecting
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.cast.stopMode ? "cast_connected" : "cast"
            iconSize: 22
            buttonSize: 40
            active: root.cast.stopMode
            enabled: root.cast.stopMode || root.vm.hasPlayback
            tooltip: root.cast.stopMode ? L10n.tr("playerStopCasting") : L10n.tr("castToTv")
            chromeVisible: root.controlsVisible
            onTapped: {
                if (root.cast.stopMode) {
                    root.cast.stopCasting()
                    return
                }
                const args = root.cast.pickerArguments()
                if (args.streamUrl)
                    Dialogs.open("Cast/CastDevicePicker.qml", args, function() {})
            }
        }
        PlayerIconButton {
            id: sendToTvButton
            objectName: "playerSendToTv"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "connected_tv"
            iconSize: 22
            buttonSize: 40
            enabled: root.vm.hasPlayback
            tooltip: L10n.tr("playerSendToTv")
            chromeVisible: root.controlsVisible
            onTapped: root.cast.sendToTv(sendToTvButton.mapToItem(null, 0, 0, sendToTvButton.width, sendToTvButton.height))
        }
        PlayerIconButton {
            objectName: "playerPip"
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.chrome.miniPlayer ? "open_in_full" : "picture_in_picture_alt"
            iconSize: 22
            buttonSize: 40
            active: root.chrome.miniPlayer
            enabled: root.vm.engine !== null || root.chrome.miniPlayer
            tooltip: L10n.tr("pictureInPicture")
            chromeVisible: root.controlsVisible
            onTapped: root.windowControl.togglePictureInPicture(root.vm.engine)
        }
    }
}
