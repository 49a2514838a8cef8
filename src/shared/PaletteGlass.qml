import QtQuick
import TavoroTV.Shared

// A pane of the picker palette: a blurred, tinted squircle with a hairline and a soft light
// from the top.
Item {
    id: root

    property real radius: 26
    property real fillOpacity: 0.58
    default property alias content: holder.data

    TvAwareBackdropBlur {
        anchors.fill: parent
        sigma: 40
        radius: root.radius
    }
    ShapeSurface {
        anchors.fill: parent
        radius: root.radius
        color: Theme.chromeSurface(root.fillOpacity, root.fillOpacity / 2 + 0.5)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    ShapeSurface {
        anchors.fill: parent
        radius: root.radius
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.16)
        gradient: [{ position: 0, color: Theme.mediaOverlay(0.07) }, { position: 0.45, color: Theme.mediaOverlay(0) },
                   { position: 1, color: Theme.mediaOverlay(0) }]
    }
}
