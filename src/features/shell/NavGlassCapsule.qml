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
    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusCapsule
        color: Theme.isLight ? Theme.chromeSurface(0.72, 0.36) : Theme.chromeSurface(0.72, 0.36)
        border.width: 1
        border.color: Theme.monoOverlay(0.12)
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 5
    }
}
