import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player's chrome, shown while the controls are (and after a failure): the scrim, the top
// bar, the centre transport, and the bar of the item below.
Item {
    id: root

    property PlayerViewModel vm
    property PlayerCastViewModel cast
    property PlayerChrome chrome
    property PlayerWindowControl windowControl
    property PlayerLiveBar liveBar
    property PlayerTitles titles
    property SeriesEpisodeTrayModel episodes
    property Router router
    property string routeType
    property string shownTitle
    property bool compact: false
    property bool controlsVisible: false
    property real sideInset: 0
    property bool vod: false
    property bool failed: false
    property bool issueShown: false
    property bool liveSpinnerShown: false
    property bool vodCoverShown: false
    property bool standingsOffered: false

    signal backRequested()
    signal tracksRequested()
    signal sourcesRequested()
    signal aspectRequested()
    signal catchupRequested()
    signal fullScreenRequested()
    signal episodeLocationChosen(string location)

    objectName: "playerChrome"
    readonly property real shown: root.controlsVisible || root.failed ? 1 : 0
    opacity: shown
    visible: opacity > 0
    enabled: shown > 0
    Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }

    // scrim: dark at the top and towards the bottom, clear in the middle
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.scrim(0.5) }
            GradientStop { position: 0.18; color: "transparent" }
            GradientStop { position: 0.42; color: "transparent" }
            GradientStop { position: 0.74; color: Theme.scrim(0.5) }
            GradientStop { position: 1.0; color: Theme.scrim(0.86) }
        }
    }

    // The bars are made between frames after the page's first frame, each shown once whole (one
    // made with the page held the UI thread for more than a frame); the page's keys and the
    // chrome's state do not wait for them.
    readonly property bool whole: top.status === Loader.Ready && centre.status === Loader.Ready
                                  && (vodBar.status === Loader.Ready || liveBottom.status === Loader.Ready)

    Loader {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top
                  leftMargin: root.sideInset; rightMargin: root.sideInset; topMargin: root.compact ? 10 : 20 }
        height: 44
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: PlayerTopBar {
            vm: root.vm
            cast: root.cast
            chrome: root.chrome
            windowControl: root.windowControl
            liveBar: root.liveBar
            titles: root.titles
            routeType: root.routeType
            shownTitle: root.shownTitle
            compact: root.compact
            controlsVisible: root.controlsVisible
            onBackRequested: root.backRequested()
        }
    }
    Loader {
        id: centre
        anchors.centerIn: parent
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: PlayerCenterTransport {
            vm: root.vm
            cast: root.cast
            chrome: root.chrome
            compact: root.compact
            vod: root.vod
            failed: root.failed
            issueShown: root.issueShown
            liveSpinnerShown: root.liveSpinnerShown
            vodCoverShown: root.vodCoverShown
        }
    }

    // a page shows a film or a live channel: the other kind's bar is made only when a route of
    // that kind comes to this page (a replay picked from the live bar, the live channel again)
    Loader {
        id: vodBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: root.sideInset; rightMargin: root.sideInset; bottomMargin: root.compact ? 10 : 20 }
        asynchronous: true
        visible: status === Loader.Ready
        active: root.routeType !== "live"
        sourceComponent: PlayerVodBar {
            vm: root.vm
            cast: root.cast
            chrome: root.chrome
            liveBar: root.liveBar
            titles: root.titles
            episodes: root.episodes
            router: root.router
            routeType: root.routeType
            compact: root.compact
            controlsVisible: root.controlsVisible
            vod: root.vod
            failed: root.failed
            pageWidth: root.width
            onTracksRequested: root.tracksRequested()
            onSourcesRequested: root.sourcesRequested()
            onAspectRequested: root.aspectRequested()
            onFullScreenRequested: root.fullScreenRequested()
            onEpisodeLocationChosen: function(location) { root.episodeLocationChosen(location) }
        }
    }

    // the bar of a live channel
    Loader {
        id: liveBottom
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: root.sideInset; rightMargin: root.sideInset; bottomMargin: root.compact ? 10 : 24 }
        asynchronous: true
        visible: status === Loader.Ready
        active: root.routeType === "live"
        sourceComponent: LiveBottomBar {
            visible: root.vm.hasPlayback && root.vm.live && !root.failed
            vm: root.vm
            bar: root.liveBar
            compact: root.compact
            fullScreen: root.chrome.fullScreen
            chromeVisible: root.controlsVisible
            guideShown: root.routeType === "live" && root.vm.channelTrayPage.length > 0
            onGuideRequested: root.chrome.channelTrayVisible = true
            onCatchupRequested: root.catchupRequested()
            onTracksRequested: root.tracksRequested()
            onSourcesRequested: root.sourcesRequested()
            onAspectRequested: root.aspectRequested()
            onFullScreenRequested: root.fullScreenRequested()
            standingsShown: root.standingsOffered
            standingsOn: root.chrome.standingsVisible
            onStandingsRequested: root.chrome.standingsVisible = !root.chrome.standingsVisible
        }
    }
}
