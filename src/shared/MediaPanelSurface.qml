import QtQuick
import TavoroTV.Shared

// The dark frame of media panels and the player's floating cards: fill, white hairline, a deep
// shadow, circular corners; the content is clipped to it.
Item {
    id: root

    property real radius: Theme.borderRadius
    property color fillColor: Theme.mediaPanelSurface
    default property alias content: holder.data

    ShapeShadow {
        anchors.fill: parent
        squircle: false
        radius: root.radius
        color: Theme.scrim(0.5)
        offsetY: 20
        blur: 60
    }
    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: root.radius
        color: root.fillColor
    }
    Item {
        id: holder
        anchors.fill: parent
        clip: true
    }
    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: root.radius
        borderWidth: 1
        borderColor: Theme.mediaOverlay(0.08)
    }
}
