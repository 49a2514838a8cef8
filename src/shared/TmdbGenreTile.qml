import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One genre of the browse-by-genre rail: a dark diagonal gradient in the tile's hue (what shows
// while the artwork loads or when it is missing, so tiles still differ), the artwork covering the
// tile, a darkening from the bottom left that keeps the label readable (lighter under the
// pointer), the label, and a thin border; grows to 1.03 under the pointer. In right-to-left
// languages the label sits at the bottom right: the artwork and the darkening are mirrored so its
// motif stays clear of the label.
Item {
    id: root

    property string label
    property url artwork
    property real hue: 0
    property real labelSize: 21
    // the artwork's decoded width in pixels
    property int decodeWidth: Math.round(width * Screen.devicePixelRatio)
    property bool current: false
    readonly property bool artworkShown: picture.status === Image.Ready
    readonly property bool hovered: hover.hovered

    signal tapped()

    width: 280
    height: 140
    scale: hover.hovered ? 1.03 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }

    ShapeSurface {
        anchors.fill: parent
        radius: 14
        squircle: false
        gradientAngle: 45
        gradient: [
            { position: 0, color: Qt.hsla(root.hue / 360, 0.55, 0.28, 1) },
            { position: 1, color: Qt.hsla(((root.hue + 30) % 360) / 360, 0.6, 0.14, 1) }
        ]
    }

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: root.artwork
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: Math.max(1, root.decodeWidth)
        Accessible.ignored: true
    }
    ShapeImage {
        objectName: "genreTileArtwork"
        anchors.fill: parent
        visible: root.artworkShown
        transform: Scale { origin.x: root.width / 2; xScale: L10n.mirrored ? -1 : 1 }
        source: picture
        radius: 14
        squircle: false
        fillMode: ShapeImage.Cover
    }

    ShapeSurface {
        anchors.fill: parent
        radius: 14
        squircle: false
        // from the top end (clear) to the bottom start (darkest)
        gradientAngle: L10n.mirrored ? 45 : 315
        gradient: [
            { position: 0.25, color: "transparent" },
            { position: 1, color: Theme.scrim(hover.hovered ? 0.5 : 0.78) }
        ]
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
        style: Text.Raised
        styleColor: Theme.scrim(0.35)
    }

    ShapeSurface {
        anchors.fill: parent
        radius: 14
        squircle: false
        color: "transparent"
        borderWidth: root.current ? 2 : 1
        borderColor: root.current ? Theme.accent : Theme.withAlpha(Theme.mediaText, hover.hovered ? 0.32 : 0.12)
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tapped() }
}
