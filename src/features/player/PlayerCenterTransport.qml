import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The centre transport: rewind, play or pause (with the buffering ring), forward; the television's
// while casting.
Row {
    id: root

    property PlayerViewModel vm
    property PlayerCastViewModel cast
    property PlayerChrome chrome
    property bool compact: false
    property bool vod: false
    property bool failed: false
    property bool issueShown: false
    property bool liveSpinnerShown: false
    property bool vodCoverShown: false

    objectName: "playerTransport"
    readonly property real playIcon: root.compact ? 48 : 56
    readonly property real seekIcon: root.compact ? 36 : 40
    spacing: root.compact ? 56 : 72
    // a live channel's loading spinner has the centre to itself
    visible: !root.failed && !root.issueShown && root.vm.hasPlayback && !(root.vm.live && root.liveSpinnerShown)
    LayoutMirroring.enabled: false
    CenterTransportButton {
        visible: root.vod
        anchors.verticalCenter: parent.verticalCenter
        objectName: "playerRewind"
        glyph: "replay"
        iconSize: root.seekIcon
        label: "" + root.vm.skipSeconds
        Accessible.name: L10n.tr("playerRewindSeconds", [root.vm.skipSeconds])
        onTapped: { if (root.cast.casting) root.cast.skipBackward(); else root.vm.skipBackward(); root.chrome.showControlsBriefly() }
    }
    CenterTransportButton {
        objectName: "playerPlayPause"
        glyph: (root.cast.casting ? root.cast.castPlaying : root.vm.playing || root.vm.notices.interrupted) ? "pause" : "play_arrow"
        iconSize: root.playIcon
        busy: root.vod && root.vodCoverShown
        Accessible.name: root.vm.playing ? L10n.tr("playerPause") : L10n.tr("playerPlay")
        onTapped: {
            if (root.cast.casting)
                root.cast.togglePlayPause()
            else
                root.vm.togglePlayPause()
            root.chrome.showControlsBriefly()
        }
    }
    CenterTransportButton {
        visible: root.vod
        anchors.verticalCenter: parent.verticalCenter
        objectName: "playerForward"
        glyph: "replay"
        mirrorGlyph: true
        iconSize: root.seekIcon
        label: "" + root.vm.skipSeconds
        Accessible.name: L10n.tr("playerForwardSeconds", [root.vm.skipSeconds])
        onTapped: { if (root.cast.casting) root.cast.skipForward(); else root.vm.skipForward(); root.chrome.showControlsBriefly() }
    }
}
