import QtQuick
import TavoroTV.Shared

// The glass holder of the top bar's controls: 56 high, corner radius 28, inner inset 5.
Item {
    id: capsule

    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 10
    implicitHeight: 56

    TvAwareBackdropBlur {
        anchors.fill: parent
        radius: Theme.borderRadiusCapsule
        sigma: 18
    }
    // the blur's own squircle: a round-cornered fill over it left the blur's fuller corners showing
    // as a second edge at each end
    ShapeSurface {
        anchors.fill: parent
        radius: Theme.borderRadiusCapsule
        color: Theme.chromeSurface(0.72, 0.36)
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.12)
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 5
    }
}
