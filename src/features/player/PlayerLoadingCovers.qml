import QtQuick
import TavoroTV.Player
import TavoroTV.Shared

// The covers over the picture while it starts or rebuffers: a live channel's spinner after its
// grace time, a film's buffering cover, and the spinner before anything is published.
Item {
    id: root

    property PlayerViewModel vm
    property string routeType
    property bool failed: false
    property bool controlsVisible: false
    readonly property bool liveSpinnerShown: liveSpinner.shown
    readonly property bool vodCoverShown: vodCover.shown

    LiveLoadingSpinner {
        id: liveSpinner
        engine: root.routeType === "live" ? root.vm.engine : null
    }
    VodBufferingOverlay {
        id: vodCover
        engine: root.routeType !== "live" ? root.vm.engine : null
        interruptionActive: root.vm.notices.interrupted
    }
    Rectangle {
        objectName: "playerBufferingCover"
        anchors.fill: parent
        visible: vodCover.shown && !root.failed
        color: vodCover.blackout ? Theme.videoBackground : Theme.scrim(0.42)
    }
    SpinnerArc {
        objectName: "playerSpinner"
        anchors.centerIn: parent
        width: 44
        height: 44
        strokeWidth: 2.4
        color: Theme.mediaOverlay(0.8)
        // nothing published yet, a live channel past its grace time, or a film rebuffering with the chrome away
        visible: !root.failed && (!root.vm.hasPlayback || root.liveSpinnerShown || (root.vodCoverShown && !root.controlsVisible))
    }
}
