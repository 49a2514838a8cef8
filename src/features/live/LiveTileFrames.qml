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
    // how far the resting shadow (blurred by 8, 3 down) reaches past the tile: a picture covers
    // only that, as the rest of the room is clear and would be blended for nothing
    readonly property real reachSide: 16
    readonly property real reachTop: 13
    readonly property real reachBottom: 19
    // the other layouts' pictures are made only once this is set (a grid sets it after its first
    // frame, where its tiles seldom show more than the name): until then their tiles draw
    // themselves
    property bool allLayouts: true
    // by LiveTileFace.captionKind; null for a picture not made yet
    readonly property var sources: [kind0, kind1.item, kind2.item, kind3.item]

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
    Picture { id: kind0; programme: "" }
    LazyItem { id: kind1; active: frames.allLayouts; sourceComponent: Picture { programme: "X" } }
    LazyItem { id: kind2; active: frames.allLayouts; sourceComponent: Picture { programme: ""; progress: 0 } }
    LazyItem { id: kind3; active: frames.allLayouts; sourceComponent: Picture { programme: "X"; progress: 0 } }
}
