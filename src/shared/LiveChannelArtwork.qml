import QtQuick
import TavoroTV.Shared

// A channel's artwork: its logo, or the live placeholder when it has none or it fails.
Item {
    id: root

    // {streamId, name, streamIcon, currentProgram}
    property var channel: ({})
    // the channel's logo; a caller with the address at hand sets it instead of the channel, and
    // a delegate given another channel then makes no script object for it
    property string logoUrl: (channel && channel.streamIcon) ? String(channel.streamIcon) : ""
    // a tint whose address is the logo, given once in place of logoUrl: a tile hands it new
    // channels many times a second while scrolling, and each address a binding passes on is a
    // string for the collector
    property LiveLogoTint logoTint: null
    // not the address's length: each read of the address from a script is a string for the collector
    readonly property bool hasLogo: logo.hasUrl
    // the logo is on its way: what is drawn now is not what the channel will show
    readonly property bool loading: hasLogo && logo.loading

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
        active: !root.hasLogo
        sourceComponent: placeholder
    }
    LiveLogoImage {
        id: logo
        anchors.fill: parent
        visible: root.hasLogo
        url: root.logoUrl
        follows: root.logoTint
        fallback: placeholder
    }
}
