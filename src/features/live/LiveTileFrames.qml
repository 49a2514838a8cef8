import QtQuick
import TavoroTV.Shared
import TavoroTV.Live

// The surfaces of a resting grid tile without a logo (its shadow, glass, placeholder, caption
// band and hairline) are one picture per caption layout: drawn here once for each and shown by
// every such tile, so a screen of tiles blends one layer under its words instead of six.
Item {
    id: frames

    property real tileWidth
    property real tileHeight
    // room around a tile for its shadow
    readonly property real bleed: 20
    // how far the resting shadow (blurred by 8, 3 down) shows past the tile: a picture covers
    // only that, as the rest of the room is clear and would be blended for nothing. Its soft edge
    // runs on to 15 px past the outline, but from 11 px out its alpha is under half a step of
    // an 8-bit picture's
    readonly property real reachSide: 11
    readonly property real reachTop: 8
    readonly property real reachBottom: 14
    // the other layouts' pictures are made only once this is set (a grid sets it after its first
    // frame, where its tiles seldom show more than the name): until then their tiles draw
    // themselves
    property bool allLayouts: true
    // by LiveTileFace.captionKind; null for a picture not made yet. Each is shown through a still
    // copy of it (TextureStill), which a software renderer reads without waiting for the frame
    readonly property var sources: [still0, kind1.item ? still1 : null, kind2.item ? still2 : null, kind3.item ? still3 : null]
    // what every resting tile with a logo shares of its surfaces, apart from its logo and halo
    // (which each tile draws over the glass in its own tint): its shadow and glass, its caption
    // band by caption layout, and its hairline in white, which each tile tints. Made once a tile
    // with a logo rests here (logos), after the first frame; until then such tiles draw those
    // surfaces themselves
    property bool logos: false
    readonly property Item logoBase: logoPictures.item ? baseStill : null
    // the face the base picture is drawn from: its colours where the picture is plain
    readonly property Item logoBaseCore: logoPictures.item ? logoPictures.item.base.face : null
    readonly property Item logoHairline: logoPictures.item ? hairlineStill : null
    // by LiveTileFace.captionKind
    readonly property var logoCaptions: logoPictures.item ? [caption0Still, caption1Still, caption2Still, caption3Still] : [null, null, null, null]

    enabled: false

    component Picture: ShaderEffectSource {
        id: picture
        property alias programme: face.programme
        property alias progress: face.progress
        visible: false
        hideSource: true
        smooth: true
        // whole pixels, so a tile shows the picture texel for pixel instead of squeezing it
        sourceRect: Qt.rect(frames.bleed - frames.reachSide, frames.bleed - frames.reachTop,
                            Math.ceil(frames.tileWidth + 2 * frames.reachSide),
                            Math.ceil(frames.tileHeight + frames.reachTop + frames.reachBottom))
        sourceItem: Item {
            parent: frames
            width: frames.tileWidth + 2 * frames.bleed
            height: frames.tileHeight + 2 * frames.bleed
            GlassCard {
                x: frames.bleed
                y: frames.bleed
                width: frames.tileWidth
                height: frames.tileHeight
                raised: true
                LiveTileFace {
                    id: face
                    anchors.fill: parent
                    words: false
                    name: "X"
                    programmeFromGuide: progress >= 0
                }
            }
        }
    }
    // a part of a tile's surfaces, as LiveTileFace draws them: area is in the tile's space
    component LogoPicture: ShaderEffectSource {
        property rect area
        property alias programme: logoFace.programme
        property alias progress: logoFace.progress
        property alias shadow: logoFace.shadow
        property alias glassDrawn: logoFace.glassDrawn
        property alias haloDrawn: logoFace.haloDrawn
        property alias captionDrawn: logoFace.captionDrawn
        property alias hairlineDrawn: logoFace.hairlineDrawn
        readonly property alias face: logoFace
        visible: false
        hideSource: true
        smooth: true
        sourceRect: Qt.rect(frames.bleed + area.x, frames.bleed + area.y, area.width, area.height)
        sourceItem: Item {
            parent: frames
            width: frames.tileWidth + 2 * frames.bleed
            height: frames.tileHeight + 2 * frames.bleed
            LiveTileFace {
                id: logoFace
                x: frames.bleed
                y: frames.bleed
                width: frames.tileWidth
                height: frames.tileHeight
                words: false
                layered: true
                logoDrawn: false
                mask: true
                hasTint: true
                name: "X"
                programmeFromGuide: progress >= 0
            }
        }
    }
    Picture { id: kind0; programme: "" }
    LazyItem { id: kind1; active: frames.allLayouts; sourceComponent: Picture { programme: "X" } }
    LazyItem { id: kind2; active: frames.allLayouts; sourceComponent: Picture { programme: ""; progress: 0 } }
    LazyItem { id: kind3; active: frames.allLayouts; sourceComponent: Picture { programme: "X"; progress: 0 } }
    LazyItem {
        id: logoPictures
        active: frames.logos && frames.allLayouts
        sourceComponent: Item {
            readonly property Item base: base
            readonly property Item hairline: hairline
            readonly property var captions: [caption0, caption1, caption2, caption3]
            LogoPicture {
                id: base
                shadow: true
                haloDrawn: false
                captionDrawn: false
                hairlineDrawn: false
                area: Qt.rect(-frames.reachSide, -frames.reachTop, Math.ceil(frames.tileWidth + 2 * frames.reachSide),
                              Math.ceil(frames.tileHeight + frames.reachTop + frames.reachBottom))
            }
            LogoPicture {
                id: hairline
                glassDrawn: false
                haloDrawn: false
                captionDrawn: false
                // the hairline's smoothed edge reaches half a pixel out
                area: Qt.rect(-1, -1, Math.ceil(frames.tileWidth + 2), Math.ceil(frames.tileHeight + 2))
            }
            component Caption: LogoPicture {
                glassDrawn: false
                haloDrawn: false
                hairlineDrawn: false
                area: Qt.rect(-1, face.captionY - 1, Math.ceil(frames.tileWidth + 2), Math.ceil(face.captionHeight + 2))
            }
            Caption { id: caption0; programme: "" }
            Caption { id: caption1; programme: "X" }
            Caption { id: caption2; programme: ""; progress: 0 }
            Caption { id: caption3; programme: "X"; progress: 0 }
        }
    }
    TextureStill { id: still0; source: kind0 }
    TextureStill { id: still1; source: kind1.item }
    TextureStill { id: still2; source: kind2.item }
    TextureStill { id: still3; source: kind3.item }
    TextureStill { id: baseStill; source: logoPictures.item ? logoPictures.item.base : null }
    TextureStill { id: hairlineStill; source: logoPictures.item ? logoPictures.item.hairline : null }
    TextureStill { id: caption0Still; source: logoPictures.item ? logoPictures.item.captions[0] : null }
    TextureStill { id: caption1Still; source: logoPictures.item ? logoPictures.item.captions[1] : null }
    TextureStill { id: caption2Still; source: logoPictures.item ? logoPictures.item.captions[2] : null }
    TextureStill { id: caption3Still; source: logoPictures.item ? logoPictures.item.captions[3] : null }
}
