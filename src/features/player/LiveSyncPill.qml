import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The "LIVE" pill of a live channel's bar: red while playback is at the live edge, grey once it
// fell behind (a pause after it played, or 5 s of buffering); then a press reopens the channel
// at its live edge. The word is the one text of the player that is not translated.
Item {
    id: pill

    property PlaybackEngine engine
    property string sourceUrl
    property PlayerViewModel player
    property bool chromeVisible: true

    readonly property alias state: sync
    readonly property bool hovered: hover.hovered

    objectName: "playerLiveSync"
    implicitWidth: label.implicitWidth + 20
    implicitHeight: 24
    Accessible.role: Accessible.Button
    Accessible.name: tip.text

    LiveSyncState {
        id: sync
        engine: pill.engine
        sourceUrl: pill.sourceUrl
        player: pill.player
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: sync.atLiveEdge ? Theme.withAlpha(Theme.liveBadge, 0.2) : Theme.mediaOverlay(0.08)
        Behavior on color { ColorAnimation { duration: Theme.durationShort } }
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: "LIVE"
        color: sync.atLiveEdge ? Theme.liveBadge : Theme.mediaOverlay(0.55)
        font: Theme.inter(Theme.fontSizeCaption, Font.DemiBold, 0.6)
        Behavior on color { ColorAnimation { duration: Theme.durationShort } }
    }
    HoverHandler {
        id: hover
        cursorShape: sync.pressable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        onTapped: sync.press()
    }
    ToolTipArea {
        id: tip
        delay: 450
        text: sync.pressable ? L10n.tr("playerReturnToLive") : L10n.tr("playerLiveNow")
        hovered: pill.hovered && pill.chromeVisible
    }
}
