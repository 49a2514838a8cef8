import QtQuick
import TavoroTV.Shared

// Hosts a TV-layout subtree in the desktop window: laid out at window size / scale and enlarged
// to fill the window. Arrow keys nothing inside used move focus to the nearest control that way.
FocusScope {
    id: root

    readonly property bool desktopTvDetailMarker: true
    readonly property real tvScale: TvDetailScope.scaleFor(width, height)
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
