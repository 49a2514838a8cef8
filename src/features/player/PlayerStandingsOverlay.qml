import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The match's table over the video, served by the sports family, where the window leaves room
// for it.
Item {
    id: root

    property PlayerChrome chrome
    property string routeType
    property string competition
    readonly property bool offered: standingsPlacement.offered

    signal closed()

    PlayerStandingsPlacement {
        id: standingsPlacement
        windowWidth: root.width
        windowHeight: root.height
        routeType: root.routeType
        competition: root.competition
    }
    Loader {
        id: standingsOverlay
        objectName: "playerStandingsOverlay"
        anchors.fill: parent
        active: root.chrome.standingsVisible && standingsPlacement.offered
        source: active ? "qrc:/TavoroTV/" + standingsPlacement.page : ""
        onLoaded: {
            item.competition = Qt.binding(function() { return standingsPlacement.competition })
            item.compact = Qt.binding(function() { return standingsPlacement.compact })
            item.cardWidth = Qt.binding(function() { return standingsPlacement.cardWidth })
            item.topInset = Qt.binding(function() { return standingsPlacement.topInset })
            item.sideInset = Qt.binding(function() { return standingsPlacement.sideInset })
            item.bottomReserve = Qt.binding(function() { return standingsPlacement.bottomReserve })
        }
        Connections {
            target: standingsOverlay.item
            ignoreUnknownSignals: true
            function onCloseRequested() {
                root.chrome.standingsVisible = false
                root.closed()
            }
        }
    }
}
