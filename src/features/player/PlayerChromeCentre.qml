import QtQuick
import TavoroTV.Player

// The chrome's centre transport bound to its layer (PlayerChromeLayer): a file of its own, so
// its types are read in a turn after the page's first frame.
PlayerCenterTransport {
    // typed as an item, as the layer names this file only by its address
    required property Item host

    vm: host.vm
    cast: host.cast
    chrome: host.chrome
    compact: host.compact
    vod: host.vod
    failed: host.failed
    issueShown: host.issueShown
    liveSpinnerShown: host.liveSpinnerShown
    vodCoverShown: host.vodCoverShown
}
