import QtQuick
import TavoroTV.Player
import TavoroTV.Shared

// The player's menus, opened by name from the chrome through the dialog host: sources, tracks,
// picture format and a live channel's replays (which answers the replay's location).
Item {
    id: root

    property PlayerViewModel vm
    property PlayerLiveBar liveBar
    property string channelTitle

    signal closed()
    signal locationChosen(string location)

    function open(name) {
        const menus = {
            sources: ["Player/PlayerSourcesMenu.qml", { vm: root.vm }],
            tracks: ["Player/PlayerTracksMenu.qml", { player: root.vm }],
            aspect: ["Player/PlayerAspectMenu.qml", { vm: root.vm.framing }],
            catchup: ["Player/PlayerCatchupMenu.qml", { bar: root.liveBar, channelTitle: root.channelTitle }]
        }
        const menu = menus[name]
        if (!menu)
            return
        // held here: the answer may come once the page has gone (the menu closes with it)
        const self = root
        Dialogs.open(menu[0], menu[1], function(result) {
            if (!self || typeof self.closed !== "function")
                return
            self.closed()
            if (typeof result === "string" && result.length > 0)
                self.locationChosen(result)
        })
    }
}
