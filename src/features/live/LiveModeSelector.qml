import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The view-mode selector of the live screen: a glass capsule with the Logos and Guide segments.
Item {
    id: root

    property string mode: "logos"
    readonly property Item logosSegment: logos
    readonly property Item guideSegment: guide

    signal chosen(string mode)

    implicitWidth: segments.implicitWidth + 8
    implicitHeight: 38
    width: implicitWidth
    height: implicitHeight

    ShapeSurface {
        anchors.fill: parent
        squircle: false
        radius: height / 2
        color: Theme.monoOverlay(0.06)
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.12)
    }
    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 2
        LiveModeSegment {
            id: logos
            objectName: "modeLogos"
            icon: "grid_view"
            label: L10n.tr("liveViewLogos")
            selected: root.mode === "logos"
            onTapped: root.chosen("logos")
        }
        LiveModeSegment {
            id: guide
            objectName: "modeGuide"
            icon: "calendar_view_week"
            label: L10n.tr("liveViewGuide")
            selected: root.mode === "guide"
            onTapped: root.chosen("guide")
        }
    }
}
