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
    // the surfaces may be drawn apart (the underlay, the flags below); otherwise all are drawn here
    property bool layered: false
    property bool words: true
    // the card's resting shadow drawn with the surfaces, for a tile at rest with a logo
    property bool shadow: false
    // which surfaces are drawn (a grid's shared pictures take some alone): the glass (with the
    // shadow, if set), the halo, the logo, the caption band with its progress track, the hairline
    property bool glassDrawn: true
    property bool haloDrawn: true
    property bool logoDrawn: true
    property bool captionDrawn: true
    property bool hairlineDrawn: true
    // the halo and hairline in white (the halo at full strength), for pictures of them that each
    // tile tints with its colours
    property bool mask: false
    readonly property color glassColor: Theme.withAlpha(Theme.isLight ? Theme.surface : Theme.background, 0.46)
    // the halo's gradient down the tile: [position, alpha] of its colour
    readonly property var haloStops: [[0.0, 0.62], [0.48, 0.24], [1.0, 0]]
    // the shadow's plain colour deeper inside than its soft edge, while drawn (set by the drawn
    // surfaces); with the glass, the colours composed where nothing else lies, a corner's radius
    // inside the tile (bottom first)
    property color shadowCore: "transparent"
    // how deep inside its outline the shadow's plain colour begins, -1 without a shadow
    property real shadowCoreInset: -1
    readonly property real shadowOffsetY: 3
    // the rect (in the face) where the glass, the shadow under it and the halo over it are plain
    // colours down the tile: its corners lie within the glass's rounded corners and the shadow's
    // plain core (on a corner's diagonal, a pixel short of its radius)
    readonly property rect plainCore: {
        const r = Theme.borderRadius
        const glassReach = Math.max(0, r - 1) / Math.SQRT2
        let left = r - glassReach, top = r - glassReach, bottom = height - r + glassReach
        if (shadowCoreInset >= 0) {
            const reach = Math.max(0, r - shadowCoreInset - 1) / Math.SQRT2
            left = Math.max(left, r - reach)
            top = Math.max(top, r + shadowOffsetY - reach)
            bottom = Math.min(bottom, height - r + shadowOffsetY + reach)
        }
        return Qt.rect(left, top, Math.max(0, width - 2 * left), Math.max(0, bottom - top))
    }
    readonly property var coreLayers: [shadowCore, glassColor]
    readonly property real captionY: caption.y
    readonly property real captionHeight: caption.height
    // at rest in a grid: the item under all of the grid's tiles that the surfaces are drawn in,
    // each kind of them after that kind of every other tile (by z), so that a screen's glass,
    // halos, logos and hairlines each merge into a few draws; null: drawn here, in the face
    property Item underlay: null
    // the grid's pictures of the surfaces its resting tiles with a logo share (LiveTileFrames):
    // in the underlay, the face shows them instead of drawing those surfaces, which take the
    // software renderer far more vertices a frame than a picture's four
    property QtObject gridPictures: null
    // where the face's top left corner lies in the underlay, and the tile's scale about its centre
    property real underlayX
    property real underlayY
    property real underlayScale: 1
    // what holds the tile is drawn: the surfaces in the underlay show only then
    property bool underlayShown: true
    // the drawn surfaces (for tests)
    readonly property alias surfaceLayer: surfaceLoader
    property var streamId
    // the words' own: a binding reading them was a string for the collector at every new channel
    property alias name: nameText.text
    property string logo
    // a tint whose address the logo follows, in place of logo (LiveChannelArtwork.logoTint); its
    // colour is then the tint's, read where it is drawn: a colour passed on in a binding was an
    // object for the script collector at each logo a scroll handed the tile
    property LiveLogoTint logoTint: null
    // a holder that knows it sets it, and the address is not read again
    property bool hasLogo: logo.length > 0
    property string programme
    // a tile's guide, whose title the programme line shows in place of programme (LiveProgrammeLine)
    property LiveGuideState programmeGuide: null
    // a holder that knows it sets it, and the words are not read again
    property bool hasProgramme: programme.length > 0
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
    // nor a fade of the halo, nor a logo on its way: the surfaces look as they will stay. Set by
    // the drawn surfaces, as settled is
    property bool steady: true
    readonly property real haloOpacity: mask ? 1 : hasTint ? (lit || keyboardCurrent ? 1 : 0.72) : 0
    readonly property bool progressShown: programmeFromGuide && progress >= 0
    // the caption's layout: 1 with the programme line, 2 with the progress bar
    readonly property int captionKind: (hasProgramme ? 1 : 0) + (progressShown ? 2 : 0)

    // made only while drawn: a resting tile of the grid shows the grid's picture of them. None
    // of them overlaps the words, so all are drawn before them.
    LazyItem {
        id: surfaceLoader
        anchors.fill: parent
        active: face.surfaces
        sourceComponent: face.layered ? layeredSurfaces : plainSurfaces
    }
    // drawn in the face, as a grid's tile without a logo or a tile outside a grid does: the
    // cheapest to make, for a grid's first screen of them
    Component {
        id: plainSurfaces
        Item {
            Binding { target: face; property: "settled"; value: artwork.scale === 1 }
            Binding { target: face; property: "steady"; value: artwork.scale === 1 && halo.opacity === face.haloOpacity && !artwork.loading }
            // as GlassCard draws it for a raised card at rest
            ShapeShadow {
                anchors.fill: parent
                visible: face.shadow && VisualEffects.cardShadows
                radius: Theme.borderRadius
                color: Theme.scrim(0.12)
                offsetY: face.shadowOffsetY
                blur: 8
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.borderRadius
                color: face.glassColor
            }
            // the halo in the logo's colour, brighter while active
            LiveTileHalo {
                id: halo
                anchors.fill: parent
                radius: Theme.borderRadius
                opacity: face.haloOpacity
                Behavior on opacity { NumberAnimation { duration: Theme.durationReveal; easing.type: Easing.OutCubic } }
                color: face.logoTint !== null ? face.logoTint.tint : face.tint
                stops: face.haloStops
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
                    logoUrl: face.logo
                    logoTint: face.logoTint
                    scale: made && (face.lit || face.keyboardCurrent) ? 1.06 : 1
                    Behavior on scale { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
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
                x: captionColumn.x + progressBar.x
                y: caption.y + captionColumn.y + progressBar.y
                width: progressBar.width
                height: progressBar.height
                radius: Theme.borderRadiusTick
                color: Theme.monoOverlay(0.12)
            }
            ShapeSurface {
                anchors.fill: parent
                radius: Theme.borderRadius
                color: "transparent"
                borderWidth: face.keyboardCurrent ? 2 : 1.2
                borderColor: face.keyboardCurrent ? Theme.accent
                             : face.hasTint ? Theme.withAlpha(face.logoTint !== null ? face.logoTint.tint : face.tint, 0.4) : Theme.monoOverlay(0.1)
            }
        }
    }
    // each surface apart, so that a tile with a logo in a grid can draw them in its underlay
    Component {
        id: layeredSurfaces
        Item {
            id: surfaceRoot
            // each surface is laid over the face wherever it is drawn: in the underlay it is
            // placed at the face's place there and scaled about the face's centre
            readonly property bool under: face.underlay !== null
            // the halo's strength as it fades, for the pictures that draw it in its place
            readonly property real haloFade: halo.opacity
            readonly property Item home: under ? face.underlay : surfaceRoot
            readonly property real atX: under ? face.underlayX : 0
            readonly property real atY: under ? face.underlayY : 0
            readonly property real grow: under ? face.underlayScale : 1
            readonly property bool shown: !under || face.underlayShown
            readonly property bool pictures: under && face.gridPictures !== null && face.gridPictures.logoBase !== null
            readonly property bool drawn: shown && !pictures
            // the grid makes its pictures once a tile would show them
            onUnderChanged: if (under && face.gridPictures !== null) face.gridPictures.logos = true
            Component.onCompleted: if (under && face.gridPictures !== null) face.gridPictures.logos = true

            Binding { target: face; property: "settled"; value: artwork.scale === 1 }
            Binding { target: face; property: "steady"; value: artwork.scale === 1 && halo.opacity === face.haloOpacity && !artwork.loading }
            // as GlassCard draws it for a raised card at rest
            Binding { target: face; property: "shadowCore"; value: shadow.visible ? shadow.coreColor : "transparent" }
            Binding { target: face; property: "shadowCoreInset"; value: shadow.visible ? shadow.coreInset : -1 }
            ShapeShadow {
                id: shadow
                objectName: "tileShadow"
                parent: surfaceRoot.home
                z: 0
                x: surfaceRoot.atX
                y: surfaceRoot.atY
                width: face.width
                height: face.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.glassDrawn && face.shadow && VisualEffects.cardShadows
                radius: Theme.borderRadius
                color: Theme.scrim(0.12)
                offsetY: face.shadowOffsetY
                blur: 8
            }
            Rectangle {
                objectName: "tileGlass"
                parent: surfaceRoot.home
                z: 1
                x: surfaceRoot.atX
                y: surfaceRoot.atY
                width: face.width
                height: face.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.glassDrawn
                radius: Theme.borderRadius
                color: face.glassColor
            }
            // the halo in the logo's colour, brighter while active
            LiveTileHalo {
                id: halo
                objectName: "tileHalo"
                parent: surfaceRoot.home
                z: 2
                x: surfaceRoot.atX
                y: surfaceRoot.atY
                width: face.width
                height: face.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.haloDrawn
                // the colours follow the tint only while drawn: a tile at rest in a grid shows the grid's
                // picture, and each colour made for it was objects for the script collector at every logo
                readonly property color glow: !visible ? "transparent" : face.mask ? Theme.mediaOverlay(1)
                                                                                : face.logoTint !== null ? face.logoTint.tint : face.tint
                radius: Theme.borderRadius
                opacity: face.haloOpacity
                Behavior on opacity { NumberAnimation { duration: Theme.durationReveal; easing.type: Easing.OutCubic } }
                color: halo.visible ? halo.glow : "transparent"
                stops: face.haloStops
            }
            Item {
                objectName: "tileLogoArea"
                parent: surfaceRoot.home
                z: 3
                x: surfaceRoot.atX
                // scaled about its own centre: moved by the difference from the face's
                y: surfaceRoot.atY + (1 - surfaceRoot.grow) * (face.height - height) / 2
                width: face.width
                height: Math.max(0, face.height - caption.height)
                scale: surfaceRoot.grow
                visible: surfaceRoot.shown && face.logoDrawn
                LiveChannelArtwork {
                    id: artwork
                    // made on the way out of rest: grows from the resting size as it did before
                    property bool made: false
                    Component.onCompleted: made = true
                    anchors.centerIn: parent
                    width: parent.width * 0.66
                    height: parent.height * 0.64
                    logoUrl: face.logo
                    logoTint: face.logoTint
                    scale: made && (face.lit || face.keyboardCurrent) ? 1.06 : 1
                    Behavior on scale { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
                }
            }
            ShapeSurface {
                objectName: "tileCaptionBand"
                parent: surfaceRoot.home
                z: 4
                x: surfaceRoot.atX
                y: surfaceRoot.atY + surfaceRoot.grow * caption.y + (1 - surfaceRoot.grow) * (face.height - height) / 2
                width: face.width
                height: caption.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.captionDrawn
                radius: Theme.borderRadius
                topLeftRadius: 16
                topRightRadius: 16
                color: Theme.monoUnderlay(Theme.isLight ? 0.4 : 0.26)
            }
            Rectangle {
                objectName: "tileProgressTrack"
                parent: surfaceRoot.home
                z: 5
                // numbers, not a point: each evaluation of a point made an object for the collector
                readonly property real atX: captionColumn.x + progressBar.x
                readonly property real atY: caption.y + captionColumn.y + progressBar.y
                x: surfaceRoot.atX + surfaceRoot.grow * atX + (1 - surfaceRoot.grow) * (face.width - width) / 2
                y: surfaceRoot.atY + surfaceRoot.grow * atY + (1 - surfaceRoot.grow) * (face.height - height) / 2
                width: progressBar.width
                height: progressBar.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.captionDrawn
                radius: Theme.borderRadiusTick
                color: Theme.monoOverlay(0.12)
            }
            ShapeSurface {
                objectName: "tileHairline"
                parent: surfaceRoot.home
                z: 6
                x: surfaceRoot.atX
                y: surfaceRoot.atY
                width: face.width
                height: face.height
                scale: surfaceRoot.grow
                visible: surfaceRoot.drawn && face.hairlineDrawn
                radius: Theme.borderRadius
                color: "transparent"
                borderWidth: face.keyboardCurrent ? 2 : 1.2
                // as the halo's, only while drawn
                borderColor: !visible ? "transparent" : face.mask ? Theme.mediaOverlay(1) : face.keyboardCurrent ? Theme.accent
                             : !face.hasTint ? Theme.monoOverlay(0.1)
                             : face.logoTint !== null && face.logoTint.hasTint ? face.logoTint.rim : Theme.withAlpha(face.tint, 0.4)
            }
            // the grid's pictures, made only for a tile with a logo in a grid: a grid's tiles
            // without one show the grid's pictures of whole tiles
            LazyItem {
                active: face.gridPictures !== null && face.hasLogo
                sourceComponent: Item {
                    // so that it is drawn texel for pixel, and grows with the tile about its centre
                    LiveTilePicture {
                        id: basePicture
                        objectName: "tileBasePicture"
                        parent: surfaceRoot.home
                        z: 0
                        readonly property real reachSide: face.gridPictures ? face.gridPictures.reachSide : 0
                        readonly property real reachTop: face.gridPictures ? face.gridPictures.reachTop : 0
                        x: surfaceRoot.atX - surfaceRoot.grow * reachSide + (1 - surfaceRoot.grow) * (face.width - width) / 2
                        y: surfaceRoot.atY - surfaceRoot.grow * reachTop + (1 - surfaceRoot.grow) * (face.height - height) / 2
                        width: Math.ceil(face.width + 2 * reachSide)
                        height: Math.ceil(face.height + reachTop + (face.gridPictures ? face.gridPictures.reachBottom : 0))
                        scale: surfaceRoot.grow
                        visible: surfaceRoot.pictures && surfaceRoot.shown
                        source: visible ? face.gridPictures.logoBase : null
                        // the halo over the glass in the same pass, tinted as the halo's gradient
                        // takes the tint (one gone, while fading out, as black)
                        halo: Qt.rect(reachSide, reachTop, face.width, face.height)
                        haloRadius: Theme.borderRadius
                        haloStops: stops
                        haloTintFrom: face.logoTint
                        haloOpacity: surfaceRoot.haloFade
                        readonly property var stops: base !== null ? base.haloStops.map(function(stop) {
                            return Qt.point(reachTop + stop[0] * face.height, stop[1]) }) : []
                        // where the glass, the shadow under it and the halo over it are plain
                        // colours down the tile: filled so, not sampled, by the core below
                        readonly property var base: face.gridPictures ? face.gridPictures.logoBaseCore : null
                        core: base !== null ? Qt.rect(reachSide + base.plainCore.x, reachTop + base.plainCore.y, base.plainCore.width, base.plainCore.height)
                                            : Qt.rect(0, 0, 0, 0)
                        coreDrawn: false
                    }
                    // the base picture's core, drawn after every tile's base picture (it overlaps
                    // none of the others, nor their shadows)
                    LiveTilePicture {
                        objectName: "tileBaseCore"
                        parent: surfaceRoot.home
                        z: 0.5
                        x: basePicture.x
                        y: basePicture.y
                        width: basePicture.width
                        height: basePicture.height
                        scale: basePicture.scale
                        visible: basePicture.visible
                        source: basePicture.source
                        halo: basePicture.halo
                        haloRadius: basePicture.haloRadius
                        haloStops: basePicture.stops
                        haloTintFrom: face.logoTint
                        haloOpacity: surfaceRoot.haloFade
                        core: basePicture.core
                        ringDrawn: false
                        coreLayers: basePicture.base !== null ? basePicture.base.coreLayers : []
                    }
                    LiveTilePicture {
                        objectName: "tileCaptionPicture"
                        parent: surfaceRoot.home
                        z: 4
                        x: surfaceRoot.atX - surfaceRoot.grow + (1 - surfaceRoot.grow) * (face.width - width) / 2
                        y: surfaceRoot.atY + surfaceRoot.grow * (face.captionY - 1) + (1 - surfaceRoot.grow) * (face.height - height) / 2
                        width: Math.ceil(face.width + 2)
                        height: Math.ceil(face.captionHeight + 2)
                        scale: surfaceRoot.grow
                        visible: surfaceRoot.pictures && surfaceRoot.shown
                        source: visible ? face.gridPictures.logoCaptions[face.captionKind] : null
                    }
                    LiveTilePicture {
                        objectName: "tileHairlinePicture"
                        parent: surfaceRoot.home
                        z: 6
                        x: surfaceRoot.atX - surfaceRoot.grow + (1 - surfaceRoot.grow) * (face.width - width) / 2
                        y: surfaceRoot.atY - surfaceRoot.grow + (1 - surfaceRoot.grow) * (face.height - height) / 2
                        width: Math.ceil(face.width + 2)
                        height: Math.ceil(face.height + 2)
                        scale: surfaceRoot.grow
                        visible: surfaceRoot.pictures && surfaceRoot.shown
                        source: visible ? face.gridPictures.logoHairline : null
                        // the logo's rim colour, else a plain line; the accent while the keyboard is on the tile
                        tintFrom: face.keyboardCurrent ? null : face.logoTint
                        tintFromRim: true
                        untinted: Theme.monoOverlay(0.1)
                        tint: Theme.accent
                        // the line and its smoothed edges lie within three pixels of the picture's edge
                        // (one outside the outline), and the corners' curves within the radius
                        rim: 4
                        rimCorner: Theme.borderRadius + 4
                    }
                }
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
                // as wide as the name's words, or the room where they are cut short. The name is
                // laid out once, in all the room it may take: sized to its words (implicitWidth)
                // it would be laid out again for each new channel
                Item {
                    id: nameBox
                    width: nameText.truncated ? nameText.width : nameText.contentWidth
                    height: nameText.height
                    Text {
                        id: nameText
                        objectName: face.words ? "tileName" : ""
                        // the words from the box's left edge, in either layout direction; a name
                        // cut short fills the box and aligns as its own direction and the layout's say
                        LayoutMirroring.enabled: truncated && nameBox.LayoutMirroring.enabled
                        horizontalAlignment: truncated ? undefined : Text.AlignLeft
                        width: captionColumn.width - (face.pinned ? 17 : 0)
                        font: Theme.liveTileName
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            // the line and the bar fold to no height when there is nothing to show (the column
            // leaves them out then, as it would hidden ones): hidden and shown again as a scroll
            // hands a tile a channel whose guide comes a moment later, each had the renderer
            // build its whole list again. The line holds no text then. The line's slot folds,
            // not the line: a line given no height is laid out again cut to it, and its own
            // height then follows itself
            Item {
                width: parent.width
                height: face.hasProgramme ? programmeText.implicitHeight : 0
                Text {
                    id: programmeText
                    objectName: face.words ? "tileProgramme" : ""
                    opacity: face.words ? 1 : 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.liveTileProgramme
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    LiveProgrammeLine {
                        guide: face.programmeGuide
                        title: face.programme
                        fromGuide: face.programmeFromGuide
                        text: programmeText
                        guideColor: Theme.textMuted
                        listColor: Theme.textDim
                    }
                }
            }
            Item {
                id: progressBar
                objectName: face.words ? "tileProgress" : ""
                width: parent.width
                height: face.progressShown ? 2 : 0
                Rectangle {
                    objectName: "tileProgressFill"
                    visible: face.words
                    // from the reading side: the anchor mirrors in right-to-left languages
                    anchors.left: parent.left
                    width: parent.width * Math.max(0, Math.min(1, face.progress))
                    height: parent.height
                    radius: Theme.borderRadiusTick
                    color: Theme.accent
                }
            }
        }
    }
}
