import QtQuick
import TavoroTV.Profiles

// The picker's side of the open animation: a snapshot of the page and the chosen circle's
// rectangle go to the window's overlay, the profile opens once the lens is lifted, and the
// outcome reveals the new page or settles the lens back. Without the animation (reduced motion,
// performance mode, a pending start-up channel) the profile opens at once.
Item {
    id: transition

    property ProfileSelectViewModel vm
    property Item pageItem
    property bool running: false
    // the snapshot's image stays valid while its grab result is held
    property var grab: null

    function choose(profileId, accent, circle) {
        if (running)
            return
        if (!vm.opensWithTransition(profileId)) {
            vm.openProfile(profileId)
            return
        }
        // the account's playlist comes in while the lens lifts
        vm.prepareOpen(profileId)
        const disc = circle.disc
        const origin = disc.mapToItem(null, 0, 0)
        const rect = Qt.rect(origin.x, origin.y, disc.width, disc.height)
        const grabbing = pageItem.grabToImage(function(result) {
            transition.grab = result
            transition.running = true
            ProfileOpenTransitionHost.lift(result.url, rect, accent)
            liftWait.profileId = profileId
            liftWait.restart()
        })
        if (!grabbing)
            vm.openProfile(profileId)
    }

    function finish(opened) {
        if (!running)
            return
        running = false
        if (opened)
            ProfileOpenTransitionHost.reveal()
        else
            ProfileOpenTransitionHost.cancel(true)
    }

    Timer {
        id: liftWait
        property string profileId
        interval: 180
        onTriggered: transition.vm.openProfile(profileId)
    }

    Component.onDestruction: {
        // the page went while the lens was lifting: no open, no settle
        if (liftWait.running)
            ProfileOpenTransitionHost.cancel(false)
    }
}
