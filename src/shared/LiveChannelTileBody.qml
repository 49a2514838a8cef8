import QtQuick
import TavoroTV.Shared

// The body of a live channel tile: the logo over the channel's name and, when known, what it
// shows now, on a diagonal glass gradient.
Item {
    id: root

    // {streamId, name, streamIcon, currentProgram}
    property var channel: ({})
    readonly property string currentProgram: (channel && channel.currentProgram) ? String(channel.currentProgram) : ""

    implicitWidth: 180
    implicitHeight: 150

    ShapeSurface {
        anchors.fill: parent
        radius: Theme.borderRadius
        gradientAngle: 45
        gradient: [{ position: 0, color: Theme.withAlpha(Theme.surface2, 0.72) },
                   { position: 1, color: Theme.withAlpha(Theme.surface, 0.66) }]
    }
    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 0
        LiveChannelArtwork {
            width: parent.width
            height: Math.max(0, parent.height - 8 - nameText.height - (programText.visible ? programText.height : 0))
            channel: root.channel
        }
        Item { width: 1; height: 8 }
        Text {
            id: nameText
            objectName: "channelName"
            width: parent.width
            text: (root.channel && root.channel.name) ? root.channel.name : ""
            font: Theme.inter(13, Font.Medium)
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: programText
            objectName: "currentProgram"
            visible: root.currentProgram.length > 0
            width: parent.width
            text: root.currentProgram
            font: Theme.inter(10)
            color: Theme.textDim
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
