import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The volume at the right of the top bar: a mute button and a 96-pixel level bar that a click
// or a drag sets. While dragging the bar shows the dragged level, so the engine's echo cannot
// make it jump back. The bar fills from the left in every language.
Row {
    id: root

    property PlayerSoundViewModel vm
    property bool chromeVisible: true
    property bool dragging: false
    property real dragLevel: 0
    readonly property real shownLevel: dragging ? dragLevel : (vm ? vm.volume : 100)
    readonly property bool muted: shownLevel <= 0.1

    spacing: 8
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PlayerIconButton {
        objectName: "playerMute"
        anchors.verticalCenter: parent.verticalCenter
        glyph: root.muted ? "volume_off" : "volume_up"
        iconSize: 23
        buttonSize: 40
        tooltip: root.muted ? L10n.tr("playerUnmute") : L10n.tr("playerMute")
        chromeVisible: root.chromeVisible
        onTapped: if (root.vm) root.vm.toggleMute()
    }
    Item {
        id: slider
        objectName: "playerVolumeSlider"
        width: 96
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool hovered: area.containsMouse || area.pressed
        Rectangle {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            height: slider.hovered ? 10 : 5
            radius: height / 2
            color: Theme.mediaOverlay(slider.hovered ? 0.28 : 0.24)
            Behavior on height { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
            Rectangle {
                height: parent.height
                radius: height / 2
                width: parent.width * Math.max(0, Math.min(1, root.shownLevel / 100))
                color: Theme.mediaTextBright
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            cursorShape: Qt.PointingHandCursor
            function level(x) { return Math.max(0, Math.min(1, x / width)) * 100 }
            onPressed: function(mouse) {
                root.dragLevel = level(mouse.x)
                root.dragging = true
                if (root.vm) root.vm.setVolume(root.dragLevel)
            }
            onPositionChanged: function(mouse) {
                if (!pressed) return
                root.dragLevel = level(mouse.x)
                if (root.vm) root.vm.setVolume(root.dragLevel)
            }
            onReleased: {
                if (root.vm) root.vm.setVolume(root.dragLevel)
                root.dragging = false
            }
            onCanceled: root.dragging = false
        }
    }
}
