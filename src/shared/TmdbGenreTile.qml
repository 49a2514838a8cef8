import QtQuick
import TavoroTV.Shared

// One genre of the browse-by-genre rail: a dark diagonal gradient in the tile's hue (what shows
// while artwork is missing), the artwork when there is some, a darkening from the bottom left
// that keeps the label readable, the label, and a thin border; grows to 1.03 under the pointer.
Item {
    id: root

    property string label
    property url artwork
    property real hue: 0
    property real labelSize: 21
    property bool current: false

    signal tapped()

    width: 280
    height: 140
    scale: hover.hovered ? 1.03 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 14
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.hsla(root.hue / 360, 0.55, 0.28, 1) }
            GradientStop { position: 1; color: Qt.hsla(((root.hue + 30) % 360) / 360, 0.6, 0.16, 1) }
        }

        Image {
            anchors.fill: parent
            source: root.artwork
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: Math.round(root.width * Screen.devicePixelRatio)
            visible: status === Image.Ready
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0.3; color: "transparent" }
                GradientStop { position: 1; color: Theme.scrim(hover.hovered ? 0.45 : 0.7) }
            }
        }

        Text {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            text: root.label
            color: Theme.mediaText
            font: Theme.inter(root.labelSize, Font.DemiBold)
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: root.current ? 2 : 1
        border.color: root.current ? Theme.accent : Theme.withAlpha(Theme.mediaText, hover.hovered ? 0.32 : 0.12)
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tapped() }
}
