import QtQuick
import TavoroTV.Shared

// A channel's artwork: its logo, or the live placeholder when it has none or it fails.
Item {
    id: root

    // {streamId, name, streamIcon, currentProgram}
    property var channel: ({})
    readonly property string logoUrl: (channel && channel.streamIcon) ? String(channel.streamIcon) : ""

    Component {
        id: placeholder
        Item {
            AppArtworkFallback {
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height * 1.6)
                height: parent.height
                icon: "live_tv"
                iconSize: 28
            }
        }
    }
    LazyItem {
        objectName: "livePlaceholder"
        anchors.fill: parent
        active: root.logoUrl.length === 0
        sourceComponent: placeholder
    }
    LiveLogoImage {
        anchors.fill: parent
        visible: root.logoUrl.length > 0
        url: root.logoUrl
        fallback: placeholder
    }
}
