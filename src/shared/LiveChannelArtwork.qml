import QtQuick
import TavoroTV.Shared

// A channel's artwork: its logo, or the live placeholder when it has none or it fails.
Item {
    id: root

    // {streamId, name, streamIcon, currentProgram}
    property var channel: ({})
    // the logo's address, the channel's own; a list whose delegates hold a channel's fields apart
    // sets it alone, as an object made of them would be made again for each field a reuse changes
    property string streamIcon: (channel && channel.streamIcon) ? String(channel.streamIcon) : ""
    readonly property string logoUrl: streamIcon
    // the logo is on its way: what is drawn now is not what the channel will show
    readonly property bool loading: logoUrl.length > 0 && logo.loading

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
        id: logo
        anchors.fill: parent
        visible: root.logoUrl.length > 0
        url: root.logoUrl
        fallback: placeholder
    }
}
