import QtQuick
import TavoroTV.Shared
import TavoroTV.Live

// What a grid tile draws inside its frame: the glass, the halo in the logo's colour, the logo,
// the caption band with the name, what is on now and its progress, and the hairline. Split in
// two halves that can be drawn apart: the surfaces (the same for every resting tile of a caption
// kind, so the grid can draw them once for all) and the words (each tile's own).
Item {
    id: face

    property bool surfaces: true
    property bool words: true
    // the card's resting shadow drawn with the surfaces, for a tile that keeps a picture of them
    property bool shadow: false
    // what a tile's own picture of the surfaces is taken from
    readonly property alias surfaceLayer: surfaceLoader
    property var streamId
    property string name
    property string logo
    property string programme
    property bool programmeFromGuide: false
    property real progress: -1
    property bool pinned: false
    property bool lit: false
    property bool keyboardCurrent: false
    property bool hasTint: false
    property color tint

    // no animation of the logo is under way: the face looks as it does at rest. The drawn
    // surfaces set it while they live: read from them, it would loop through the tile's choice
    // to draw them
    property bool settled: true
    // nor a fade of the halo, nor a logo on its way: a picture of the surfaces taken now would
    // not change again. Set by the drawn surfaces, as settled is
    property bool steady: true
    readonly property real haloOpacity: hasTint ? (lit || keyboardCurrent ? 1 : 0.72) : 0
    readonly property bool progressShown: programmeFromGuide && progress >= 0
    // the caption's layout: 1 with the programme line, 2 with the progress bar
    readonly property int captionKind: (programme.length > 0 ? 1 : 0) + (progressShown ? 2 : 0)

    // made only while drawn: a resting tile of the grid shows the grid's picture of them. None
    // of them overlaps the words, so all are drawn before them.
    LazyItem {
        id: surfaceLoader
        anchors.fill: parent
        active: face.surfaces
        sourceComponent: Item {
            Binding { target: face; property: "settled"; value: artwork.scale === 1 }
            Binding { target: face; property: "steady"; value: artwork.scale === 1 && halo.opacity === face.haloOpacity && !artwork.loading }
            // as GlassCard draws it for a raised card at rest
            ShapeShadow {
                anchors.fill: parent
                visible: face.shadow && VisualEffects.cardShadows
                radius: Theme.borderRadius
                color: Theme.scrim(0.12)
                offsetY: 3
                blur: 8
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.borderRadius
                color: Theme.withAlpha(Theme.isLight ? Theme.surface : Theme.background, 0.46)
            }
            // the halo in the logo's colour, brighter while active
            Rectangle {
                id: halo
                anchors.fill: parent
                radius: Theme.borderRadius
                opacity: face.haloOpacity
                Behavior on opacity { NumberAnimation { duration: 360; easing.type: Easing.OutCubic } }
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.withAlpha(face.tint, 0.62) }
                    GradientStop { position: 0.48; color: Theme.withAlpha(face.tint, 0.24) }
                    GradientStop { position: 1.0; color: Theme.withAlpha(face.tint, 0) }
                }
            }
            Item {
                width: parent.width
                height: Math.max(0, face.height - caption.height)
                LiveChannelArtwork {
                    id: artwork
                    // made on the way out of rest: grows from the resting size as it did before
                    property bool made: false
                    Component.onCompleted: made = true
                    anchors.centerIn: parent
                    width: parent.width * 0.66
                    height: parent.height * 0.64
                    channel: ({ streamId: face.streamId, name: face.name, streamIcon: face.logo })
                    scale: made && (face.lit || face.keyboardCurrent) ? 1.06 : 1
                    Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                }
            }
            ShapeSurface {
                y: caption.y
                width: parent.width
                height: caption.height
                radius: Theme.borderRadius
                topLeftRadius: 16
                topRightRadius: 16
                color: Theme.monoUnderlay(Theme.isLight ? 0.4 : 0.26)
            }
            Rectangle {
                visible: progressBar.visible
                x: captionColumn.x + progressBar.x
                y: caption.y + captionColumn.y + progressBar.y
                width: progressBar.width
                height: progressBar.height
                radius: 2
                color: Theme.monoOverlay(0.12)
            }
            ShapeSurface {
                anchors.fill: parent
                radius: Theme.borderRadius
                color: "transparent"
                borderWidth: face.keyboardCurrent ? 2 : 1.2
                borderColor: face.keyboardCurrent ? Theme.accent
                             : face.hasTint ? Theme.withAlpha(face.tint, 0.4) : Theme.monoOverlay(0.1)
            }
        }
    }
    // the caption band along the bottom, the logo's area above it
    Item {
        id: caption
        y: Math.max(0, face.height - height)
        width: face.width
        height: captionColumn.implicitHeight + 14
        Column {
            id: captionColumn
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 10; rightMargin: 10 }
            spacing: 4
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                // only between shown items: none without the pin
                spacing: 5
                opacity: face.words ? 1 : 0
                // made only for a pinned channel: most tiles have none
                LazyItem {
                    visible: face.pinned
                    active: face.pinned
                    // the icon's size
                    width: 12
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: MaterialIcon {
                        name: "push_pin"
                        size: 12
                        color: Theme.textDim
                    }
                }
                Text {
                    objectName: face.words ? "tileName" : ""
                    width: Math.min(implicitWidth, captionColumn.width - (face.pinned ? 17 : 0))
                    text: face.name
                    font: Theme.liveTileName
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: face.words ? "tileProgramme" : ""
                visible: text.length > 0
                opacity: face.words ? 1 : 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: face.programme
                font: Theme.liveTileProgramme
                color: face.programmeFromGuide ? Theme.textMuted : Theme.textDim
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                id: progressBar
                objectName: face.words ? "tileProgress" : ""
                visible: face.progressShown
                width: parent.width
                height: 2
                Rectangle {
                    visible: face.words
                    width: parent.width * Math.max(0, Math.min(1, face.progress))
                    height: parent.height
                    radius: 2
                    color: Theme.accent
                }
            }
        }
    }
}
