import QtQuick
import TavoroTV.Player

// The bar of a film or an episode bound to the chrome's layer (PlayerChromeLayer): a file of its
// own, so its types are read in a turn after the page's first frame.
PlayerVodBar {
    // typed as an item, as the layer names this file only by its address
    required property Item host

    vm: host.vm
    cast: host.cast
    chrome: host.chrome
    liveBar: host.liveBar
    titles: host.titles
    episodes: host.episodes
    router: host.router
    routeType: host.routeType
    compact: host.compact
    controlsVisible: host.controlsVisible
    vod: host.vod
    failed: host.failed
    pageWidth: host.width
    onTracksRequested: host.tracksRequested()
    onSourcesRequested: host.sourcesRequested()
    onAspectRequested: host.aspectRequested()
    onFullScreenRequested: host.fullScreenRequested()
    onEpisodeLocationChosen: function(location) { host.episodeLocationChosen(location) }
}
