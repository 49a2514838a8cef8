import QtQuick
import TavoroTV.Player

// The chrome's top bar bound to its layer (PlayerChromeLayer): a file of its own, so its types
// are read in a turn after the page's first frame.
PlayerTopBar {
    // typed as an item, as the layer names this file only by its address
    required property Item host

    vm: host.vm
    cast: host.cast
    chrome: host.chrome
    windowControl: host.windowControl
    liveBar: host.liveBar
    titles: host.titles
    routeType: host.routeType
    shownTitle: host.shownTitle
    compact: host.compact
    controlsVisible: host.controlsVisible
    onBackRequested: host.backRequested()
}
