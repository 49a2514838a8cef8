import QtQuick
import QtQuick.Controls as C
import TavoroTV.Shared

// The hover-reactive frame of poster and tile cards. It has no fill of its own: a resting
// shadow when raised (not in the lightest performance mode), a scale while hovered, and the
// card flag (CardInteractionScope) for everything inside it.
Item {
    id: card

    property real radius: Theme.borderRadius
    property bool raised: false
    property bool clipContent: false
    property real hoverScale: 1.0
    property bool tappable: false
    property bool tvLayout: false
    // the card stops following the pointer meanwhile (its view scrolls under a still one): every
    // card passing under it would lift, grow and light the shell for a frame or two
    property bool hoverPaused: false
    default property alias content: holder.data

    readonly property bool hovered: hover.hovered && !hoverPaused
    readonly property bool active: CardInteractionScope.enclosingActive || hovered

    signal tapped()
    signal hoverEntered()
    signal hoverExited()

    CardInteractionScope.isScope: true
    CardInteractionScope.value: active

    scale: hovered ? hoverScale : 1.0
    // after the frame, as the card's own flag changes at once
    onHoveredChanged: Qt.callLater(hovered ? card.hoverEntered : card.hoverExited)
    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    // made only for a card that can show it: most cards, and every tile of a grid at rest, never do
    LazyItem {
        anchors.fill: parent
        active: card.raised && !card.tvLayout && VisualEffects.cardShadows
        sourceComponent: ShapeShadow {
            objectName: "cardRestingShadow"
            visible: !card.hovered
            radius: card.radius
            color: Theme.scrim(0.12)
            offsetY: 3
            blur: 8
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        // a scaled card's words and surfaces are kept out of its resting neighbours' draws: the
        // renderer merges a batch only when none of its nodes is scaled, and one scaled card
        // among a screen of them made every card's words a draw of its own. A batch holds nodes
        // of one opacity, and this one is short of full by less than a level of 8-bit colour
        opacity: card.scale !== 1 ? 0.999 : 1
        visible: !card.clipContent
        layer.enabled: card.clipContent
        layer.smooth: true
    }
    // the rounded copy of the content, made only for a card that clips
    LazyItem {
        anchors.fill: parent
        active: card.clipContent
        sourceComponent: ShapeImage {
            source: holder
            radius: card.radius
        }
    }

    // off while paused: Qt walks every card with a live hover handler at each frame the pointer
    // rests in the window, and a scrolling view has a frame for each step
    HoverHandler {
        id: hover
        enabled: !card.hoverPaused
        cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        // the modal scrim lets handlers below it see a press: the click that closes a dialog
        // lying over the card, or chooses a row of a menu open over it, does not also tap the card
        property bool coveredAtPress: false
        enabled: card.tappable
        // worked out here rather than in functions of the card: a function is made again for
        // every card, and a grid makes a screen of them at once
        onPressedChanged: {
            if (!pressed)
                return
            // a card inside a dialog or popup is under none of them
            const overlay = card.C.Overlay.overlay
            for (let p = card.parent; p; p = p.parent) {
                if (p === overlay) {
                    coveredAtPress = false
                    return
                }
            }
            // a dialog opened through Dialogs, or an open popup (a card menu, a picker) over the
            // pressed point: handlers below a popup see its presses too
            let covered = Dialogs.openCount > 0
            if (!covered && overlay) {
                const layers = overlay.children
                for (let i = 0; i < layers.length && !covered; ++i) {
                    const layer = layers[i]
                    covered = layer.visible && layer.enabled
                              && layer.contains(card.mapToItem(layer, point.pressPosition.x, point.pressPosition.y))
                }
            }
            coveredAtPress = covered
        }
        onTapped: if (!coveredAtPress) card.tapped()
    }
}
