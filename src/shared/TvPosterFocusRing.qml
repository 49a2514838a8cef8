import QtQuick
import TavoroTV.Shared

// The TV focus ring over a poster while the enclosing card is active; on the desktop layout
// the poster shows unchanged (and the outlines are never made: every desktop card has one).
Item {
    id: root

    property bool tvLayout: false
    property real radius: Theme.borderRadiusSm
    default property alias content: holder.data
    readonly property bool ringShown: tvLayout && CardInteractionScope.active

    Item {
        id: holder
        anchors.fill: parent
    }
    LazyItem {
        anchors.fill: parent
        active: root.tvLayout
        sourceComponent: Item {
            ShapeSurface {
                objectName: "posterRingDark"
                anchors.fill: parent
                visible: root.ringShown
                radius: root.radius
                color: "transparent"
                borderWidth: 2.5
                borderColor: Theme.scrim(0.7)
            }
            ShapeSurface {
                objectName: "posterRingLight"
                anchors.fill: parent
                visible: root.ringShown
                radius: root.radius
                color: "transparent"
                borderWidth: 2.0
                borderColor: Theme.mediaOverlay(0.98)
            }
        }
    }
}
