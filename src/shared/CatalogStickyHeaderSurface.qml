import QtQuick
import TavoroTV.Shared

// The glass behind the catalogue's sticky header: square top corners, squircle bottom corners,
// blurred and tinted, with a hairline only along the bottom edge and its two corners.
Item {
    id: root

    default property alias content: holder.data
    readonly property real cornerRadius: Theme.borderRadius

    TvAwareBackdropBlur {
        anchors.fill: parent
        sigma: 22
        topLeftRadius: 0
        topRightRadius: 0
        radius: root.cornerRadius
    }
    ShapeSurface {
        anchors.fill: parent
        topLeftRadius: 0
        topRightRadius: 0
        radius: root.cornerRadius
        color: Theme.chromeSurface(0.48, 0.66)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Item {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: root.cornerRadius
        clip: true
        ShapeSurface {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 0.5 }
            height: root.height - 1
            topLeftRadius: 0
            topRightRadius: 0
            radius: root.cornerRadius
            borderWidth: 1
            borderColor: Theme.monoOverlay(0.08)
        }
    }
}
