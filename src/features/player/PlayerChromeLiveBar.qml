import QtQuick
import TavoroTV.Player

// The bar of a live channel bound to the chrome's layer (PlayerChromeLayer): a file of its own,
// so its types are read in a turn after the page's first frame.
LiveBottomBar {
    // typed as an item, as the layer names this file only by its address
    required property Item host

    visible: host.vm.hasPlayback && host.vm.live && !host.failed
    vm: host.vm
    bar: host.liveBar
    compact: host.compact
    fullScreen: host.chrome.fullScreen
    chromeVisible: host.controlsVisible
    guideShown: host.routeType === "live" && host.vm.channelTrayPage.length > 0
    onGuideRequested: host.chrome.channelTrayVisible = true
    onCatchupRequested: host.catchupRequested()
    onTracksRequested: host.tracksRequested()
    onSourcesRequested: host.sourcesRequested()
    onAspectRequested: host.aspectRequested()
    onFullScreenRequested: host.fullScreenRequested()
    standingsShown: host.standingsOffered
    standingsOn: host.chrome.standingsVisible
    onStandingsRequested: host.chrome.standingsVisible = !host.chrome.standingsVisible
}
