import QtQuick
import TavoroTV.Player

// The live channel tray over the picture, served by the live family: loaded while it is open.
Loader {
    id: root

    property PlayerViewModel vm
    property bool shown: false
    property bool compact: false

    signal closeRequested()
    signal locationChosen(string location)

    // gives the keys to the tray's content; false while none is loaded
    function focusContent() {
        if (!root.item)
            return false
        root.item.focusContent()
        return true
    }

    objectName: "playerChannelTray"
    active: shown && root.vm.channelTrayPage.length > 0
    source: active ? "qrc:/TavoroTV/" + root.vm.channelTrayPage : ""
    onLoaded: {
        item.currentStreamId = Qt.binding(function() { return Number(root.vm.routeId) || 0 })
        item.compact = Qt.binding(function() { return root.compact })
        item.focusContent()
    }
    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onCloseRequested() { root.closeRequested() }
        function onLocationChosen(location) { root.locationChosen(location) }
    }
}
