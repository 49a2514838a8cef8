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
    default property alias content: holder.data

    readonly property bool hovered: hover.hovered
    readonly property bool active: CardInteractionScope.enclosingActive || hovered

    signal tapped()
    signal hoverEntered()
    signal hoverExited()

    CardInteractionScope.isScope: true
    CardInteractionScope.value: active

    scale: hovered ? hoverScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    ShapeShadow {
        objectName: "cardRestingShadow"
        anchors.fill: parent
        visible: card.raised && !card.hovered && !card.tvLayout && VisualEffects.cardShadows
        radius: card.radius
        color: Theme.scrim(0.12)
        offsetY: 3
        blur: 8
    }

    Item {
        id: holder
        anchors.fill: parent
        visible: !card.clipContent
        layer.enabled: card.clipContent
        layer.smooth: true
    }
    // the rounded copy of the content, made only for a card that clips
    Loader {
        anchors.fill: parent
        active: card.clipContent
        sourceComponent: ShapeImage {
            source: holder
            radius: card.radius
        }
    }

    HoverHandler {
        id: hover
        cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        // callbacks run after the frame, as the card's own flag changes at once
        onHoveredChanged: Qt.callLater(hovered ? card.hoverEntered : card.hoverExited)
    }
    // Whether a dialog opened through Dialogs lies over the card (a card inside a dialog is not
    // under it).
    function coveredByDialog() {
        if (Dialogs.openCount === 0)
            return false
        for (let p = card.parent; p; p = p.parent)
            if (p === card.C.Overlay.overlay)
                return false
        return true
    }
    // Whether an open popup (a card menu, a picker) lies over this point of the card: handlers
    // below a popup see its presses too.
    function coveredByPopupAt(x, y) {
        const overlay = card.C.Overlay.overlay
        if (!overlay)
            return false
        for (let p = card.parent; p; p = p.parent)
            if (p === overlay)
                return false
        const layers = overlay.children
        for (let i = 0; i < layers.length; ++i) {
            const layer = layers[i]
            if (layer.visible && layer.enabled && layer.contains(card.mapToItem(layer, x, y)))
                return true
        }
        return false
    }
    TapHandler {
        // the modal scrim lets handlers below it see a press: the click that closes a dialog
        // lying over the card, or chooses a row of a menu open over it, does not also tap the card
        property bool coveredAtPress: false
        enabled: card.tappable
        onPressedChanged: if (pressed) coveredAtPress = card.coveredByDialog() || card.coveredByPopupAt(point.pressPosition.x, point.pressPosition.y)
        onTapped: if (!coveredAtPress) card.tapped()
    }
}
