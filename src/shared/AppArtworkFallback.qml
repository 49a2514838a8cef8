import QtQuick
import TavoroTV.Shared

// The drawn placeholder of missing artwork; the same in both appearances.
Item {
    id: root

    property string icon: "movie"
    property string label
    property bool showLabel: false
    property real iconSize: 30
    // the corners of the card it fills
    property real radius: 0

    // its soft edge cut at the bounds, as square artwork beside it ends
    ShapeSurface {
        anchors.fill: parent
        radius: root.radius
        within: Qt.rect(0, 0, width, height)
        gradientAngle: 45
        gradient: [{ position: 0, color: Theme.mediaSurface2 }, { position: 0.5, color: Theme.mediaSurface }, { position: 1, color: Theme.mediaChrome }]
    }
    // the corner disc, only where the corners are square: a round corner would not cut it. Cut
    // at the edges by its own drawing, not by clipping this item: in a list, a clip between its
    // rows keeps the renderer from drawing alike surfaces and words of several rows at once
    ShapeSurface {
        visible: root.radius === 0
        width: 96
        height: 96
        squircle: false
        radius: 48
        x: root.width - 96 + 28
        y: -32
        within: Qt.rect(-x, -y, root.width, root.height)
        color: Theme.mediaOverlay(0.035)
    }
    Column {
        anchors.centerIn: parent
        spacing: 10
        scale: Math.min(1, root.width / Math.max(1, implicitWidth), root.height / Math.max(1, implicitHeight))

        ShapeSurface {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.iconSize + 22
            height: width
            squircle: false
            radius: width / 2
            color: Theme.mediaOverlay(0.065)
            borderWidth: 1
            borderColor: Theme.mediaOverlay(0.10)
            MaterialIcon { anchors.centerIn: parent; name: root.icon; size: root.iconSize; color: Theme.mediaTextDim }
        }
        Text {
            visible: root.showLabel && root.label.trim().length > 0
            width: Math.min(implicitWidth, Math.max(40, root.width - 24))
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            font: Theme.inter(11, Font.Medium)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.25
            color: Theme.mediaTextMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
