import QtQuick
import TavoroTV.Shared

// Hosts a TV-layout subtree in the desktop window: laid out at window size / scale and enlarged
// to fill the window. Arrow keys nothing inside used move focus to the nearest control that way.
FocusScope {
    id: root

    // false: a plain frame for a page that is already in the television layout (not a desktop
    // TV detail, no scale); a constant marker, so children's bindings can read it while created
    property bool hosting: true
    readonly property bool desktopTvDetailMarker: true
    readonly property real tvScale: hosting ? TvDetailScope.scaleFor(width, height) : 1
    default property alias content: canvas.data
    readonly property alias canvas: canvas

    Item {
        id: canvas
        width: root.width / root.tvScale
        height: root.height / root.tvScale
        scale: root.tvScale
        transformOrigin: Item.TopLeft
    }

    Keys.onPressed: function(event) {
        if (!event.isAutoRepeat && TvFocus.isDirectional(event.key))
            event.accepted = TvFocus.moveFocus(canvas, event.key)
    }
}
