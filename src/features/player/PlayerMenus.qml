import QtQuick
import TavoroTV.Player

// The player's menus, opened by name from the chrome: sources, tracks, picture format and a live
// channel's replays.
Item {
    id: root

    property PlayerViewModel vm
    property PlayerLiveBar liveBar
    property string channelTitle

    signal closed()
    signal locationChosen(string location)

    function open(name) {
        const menu = ({ sources: sourcesMenu, tracks: tracksMenu, aspect: aspectMenu, catchup: catchupMenu })[name]
        if (menu)
            menu.open()
    }

    PlayerSourcesMenu {
        id: sourcesMenu
        vm: root.vm
        onClosed: root.closed()
    }
    PlayerTracksMenu {
        id: tracksMenu
        engine: root.vm.engine
        onClosed: root.closed()
    }
    PlayerAspectMenu {
        id: aspectMenu
        vm: root.vm.framing
        onClosed: root.closed()
    }
    PlayerCatchupMenu {
        id: catchupMenu
        bar: root.liveBar
        channelTitle: root.channelTitle
        onClosed: root.closed()
        onLocationChosen: function(location) { root.locationChosen(location) }
    }
}
