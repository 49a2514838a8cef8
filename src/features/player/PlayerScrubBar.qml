import QtQuick
import TavoroTV.Player
import TavoroTV.Shared

// The seek bar of a film, episode or replay: played, buffered and remaining parts, thicker under
// the pointer or while dragged. A press seeks where it lands; a drag previews the time (the bar's
// model shows it as the elapsed time) and seeks on release. It fills from the left in every
// language.
Item {
    id: root

    property VodBarModel model
    readonly property bool emphasised: area.containsMouse || area.pressed
    property real thickness: emphasised ? 10 : 5

    implicitHeight: Math.max(thickness + 12, 24)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Behavior on thickness { NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }

    Rectangle {
        id: track
        objectName: "playerScrubTrack"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        height: Math.max(5, root.thickness)
        radius: height / 2
        color: Theme.mediaOverlay(0.22)
        clip: true
        Rectangle {
            visible: root.model && root.model.bufferedFraction > root.model.fillFraction
            height: parent.height
            radius: height / 2
            width: parent.width * (root.model ? root.model.bufferedFraction : 0)
            color: Theme.mediaOverlay(0.4)
        }
        Rectangle {
            objectName: "playerScrubFill"
            visible: root.model && root.model.fillFraction > 0
            height: parent.height
            radius: height / 2
            width: parent.width * (root.model ? root.model.fillFraction : 0)
            color: Theme.mediaTextBright
        }
    }

    MouseArea {
        id: area
        objectName: "playerScrubArea"
        anchors.fill: parent
        anchors.topMargin: -4
        anchors.bottomMargin: -4
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        function fraction(x) { return Math.max(0, Math.min(1, x / width)) }
        onPressed: function(mouse) { if (root.model) root.model.dragStart(fraction(mouse.x)) }
        onPositionChanged: function(mouse) { if (pressed && root.model) root.model.dragUpdate(fraction(mouse.x)) }
        onReleased: function(mouse) { if (root.model) root.model.dragEnd(fraction(mouse.x)) }
        onCanceled: if (root.model) root.model.dragEnd(root.model.progress)
    }
}
