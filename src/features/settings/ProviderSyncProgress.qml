import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The refresh after a save: a 5 px bar (moving on its own until the first progress), the
// refresh's label and the note that the window can be closed.
Column {
    id: block

    property real progress: 0
    property string label

    objectName: "providerSyncProgress"
    spacing: 8

    Item {
        id: track
        width: parent.width
        height: 5
        clip: true
        Rectangle { anchors.fill: parent; radius: Theme.borderRadiusBar; color: Theme.monoOverlay(0.1) }
        Rectangle {
            visible: block.progress > 0
            height: parent.height
            radius: Theme.borderRadiusBar
            width: parent.width * Math.min(1, block.progress)
            color: Theme.text
            Behavior on width { NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }
        }
        Rectangle {
            id: runner
            visible: block.progress <= 0
            height: parent.height
            radius: Theme.borderRadiusBar
            width: parent.width * 0.3
            color: Theme.text
            NumberAnimation on x {
                running: runner.visible
                from: -track.width * 0.3
                to: track.width
                duration: Theme.durationSyncSweep
                loops: Animation.Infinite
            }
        }
    }
    Text {
        objectName: "providerSyncLabel"
        width: parent.width
        text: block.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
    Text {
        width: parent.width
        text: L10n.tr("playlistRefreshKeepBrowsing")
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeLabel
        lineHeight: 1.4
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
