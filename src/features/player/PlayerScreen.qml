import QtQuick
import QtQuick.Window
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player page ("/player/:type/:id"): the picture, the covers while it starts or rebuffers,
// and the chrome over it (PlayerTopBar, PlayerCenterTransport, and PlayerVodBar or LiveBottomBar
// below) that hides 3 s after the last activity. Keys and pointer gestures go through the gesture
// area and the screen state (PlayerChrome); window operations (full screen, mini player) through
// the window control. The notices, the feedback badges and an explained error with a retry
// (PlayerNotices, PlayerFeedbackBadges, PlayerErrorCard) sit above. The page only composes them.
Rectangle {
    id: page

    property Router router
    // the player route's arguments, typed (PlayerRouteArguments); handed to the view model whole,
    // so a new location opens once however many of its values changed
    property var route
    readonly property string type: route ? route.type : "live"
    readonly property string title: route ? route.title : ""

    property PlayerViewModel vm: PlayerViewModel {}
    readonly property alias chrome: chromeState
    readonly property bool controlsVisible: chromeState.controlsVisible
    readonly property bool vod: vm.hasPlayback && !vm.live
    readonly property bool failed: vm.errorKey.length > 0 || vm.errorDetail.length > 0
    readonly property string shownTitle: vm.title.length > 0 ? vm.title : page.title
    readonly property bool compact: chromeState.compactChrome(width, height)
    readonly property int sideInset: chromeState.horizontalInset(width, height)
    readonly property int bottomChrome: chromeState.bottomChromeHeight(width, height)
    readonly property bool liveSpinnerShown: covers.liveSpinnerShown
    readonly property bool vodCoverShown: covers.vodCoverShown
    // every part the page makes between frames after its first is made
    readonly property bool whole: chromeLayer.whole

    objectName: "playerScreen"
    color: chromeState.miniPlayer ? "transparent" : Theme.videoBackground
    // the mini player's window is transparent: the stage shows rounded corners
    layer.enabled: chromeState.miniPlayer
    layer.effect: ShaderEffect {
        property size size: Qt.size(page.width, page.height)
        property real radius: Theme.borderRadiusTile
        fragmentShader: "qrc:/TavoroTV/Player/shaders/roundclip.frag.qsb"
    }
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    function start() {
        nextUp.reset()
        if (page.route)
            vm.open(page.route)
        chromeState.showUntilStarted()
    }
    // an episode of the queue replaces the location in place; the tray closes
    function playEpisodeLocation(location) {
        if (location.length === 0)
            return
        if (page.router)
            page.router.replace(location)
        chromeState.episodeTrayVisible = false
        chromeState.showControlsBriefly()
    }
    function playChannelLocation(location) {
        if (page.router)
            page.router.replace(location)
        chromeState.channelTrayVisible = false
        chromeState.showControlsBriefly()
    }
    function closeEpisodeTray() {
        chromeState.episodeTrayVisible = false
        gestures.forceActiveFocus()
    }
    function goBack() {
        if (leaving)
            return
        leaving = true
        windowControl.restore()
        vm.close()
        if (!page.router || !page.router.pop())
            if (page.router) page.router.go(page.vm.homeLocation)
    }
    property bool leaving: false
    function openMenu(name) {
        chromeState.lockAutoHide()
        menus.open(name)
    }
    function menuClosed() {
        gestures.forceActiveFocus()
        chromeState.unlockAutoHide()
        chromeState.showControlsBriefly()
    }
    function toggleFullScreen() {
        windowControl.toggleFullScreen()
        refocus.restart()
    }

    // the route given at creation arrives before completion: it is opened once, when complete
    property bool completed: false
    Component.onCompleted: {
        completed = true
        start()
        gestures.forceActiveFocus()
    }
    onRouteChanged: if (completed) start()
    // whenever the page itself gets the focus (the router's, or back from a closed popup), the
    // keys belong to the gesture area at once rather than when the refocus timer comes round
    onActiveFocusChanged: if (activeFocus) gestures.forceActiveFocus()

    PlayerChrome {
        id: chromeState
        viewModel: page.vm
        cast: castVm
        routeType: page.type
        routeIsCurrent: page.visible && !(page.router && page.router.dialogShown)
        seriesQueueActive: page.type === "series" && episodes.active
        onTraysChanged: {
            if (episodeTrayVisible) {
                page.focusEpisodeRow()
            } else if (channelTrayVisible) {
                channelTray.focusContent()
            } else {
                episodes.reset()
                gestures.forceActiveFocus()
            }
        }
        onFullScreenToggleRequested: page.toggleFullScreen()
        onGoBackRequested: page.goBack()
        onZapRequested: function(step) { page.vm.zap(step) }
    }
    SeriesEpisodeTrayModel {
        id: episodes
        seriesId: page.type === "series" ? page.vm.routeSeriesId : 0
        streamId: page.vm.routeId
        synopsisFallback: L10n.tr("episodeSynopsisUnavailable")
    }
    NextUpMonitor {
        id: nextUp
        suspended: chromeState.channelTrayVisible || chromeState.episodeTrayVisible
        casting: castVm.casting
        onPromptAppeared: chromeState.hideControlsNow()
        onPlayRequested: function(queueIndex) { page.playEpisodeLocation(episodes.locationForEpisode(queueIndex, page.vm.routePoster)) }
    }
    PlaybackIssueMonitor {
        id: issueMonitor
        casting: castVm.casting
    }
    PlayerCastViewModel {
        id: castVm
    }
    PlayerWindowControl {
        id: windowControl
        window: page.Window.window
        chrome: chromeState
    }
    Connections {
        target: page.vm
        // a zap or a pick replaces the location in place: the same page opens the new item
        function onReplaceLocationRequested(location) {
            if (page.router)
                page.router.replace(location)
            chromeState.showControlsBriefly()
        }
        // the chrome stays up until playback has started; after a failure until the user acts
        function onOpeningChanged() {
            if (!page.vm.opening && !page.failed)
                chromeState.startHideTimer()
        }
    }
    // keys reach the page once it is shown, again after the window changed its size, and when
    // the window comes back to the front
    Timer {
        id: refocus
        interval: 100
        running: true
        onTriggered: if (page.visible) page.takeKeys()
    }
    // an open tray keeps the keys it was given: a late refocus would send the arrows to the gestures
    function takeKeys() {
        if (chromeState.episodeTrayVisible)
            page.focusEpisodeRow()
        else if (!(chromeState.channelTrayVisible && channelTray.focusContent()))
            gestures.forceActiveFocus()
    }
    onVisibleChanged: if (visible) refocus.restart()
    // the tray is made as it opens and takes the keys itself then
    function focusEpisodeRow() { if (episodeTray.item) episodeTray.item.focusRow() }
    Connections {
        target: page.Window.window
        ignoreUnknownSignals: true
        function onActiveChanged() {
            if (page.Window.window && page.Window.window.active && page.visible)
                page.takeKeys()
        }
    }

    VideoSurface {
        id: surface
        anchors.fill: parent
        engine: page.vm.engine
        aspectMode: page.vm.framing.aspectMode
        zoomScale: page.vm.framing.aspectMode === "zoom" ? page.vm.framing.zoomLevel / 100 : 1
    }

    PlayerLoadingCovers {
        id: covers
        anchors.fill: parent
        vm: page.vm
        routeType: page.type
        failed: page.failed
        controlsVisible: page.controlsVisible
    }

    // While a television plays the stream, it stands in for the picture. This and the other parts
    // a start does not show (error card, next-up card, episode tray) are made when they show.
    LazyItem {
        anchors.fill: parent
        active: castVm.casting
        sourceComponent: PlayerCastingLayer {
            cast: castVm
            compact: page.compact
            controlsVisible: page.controlsVisible
            shownTitle: page.shownTitle
        }
    }

    PlayerGestureArea {
        id: gestures
        objectName: "playerGestures"
        anchors.fill: parent
        viewModel: page.vm
        chrome: chromeState
        focus: true
        onTapped: {
            if (chromeState.controlsVisible)
                chromeState.hideControlsNow()
            else
                chromeState.showControlsBriefly()
        }
        onDoubleTapped: {
            page.toggleFullScreen()
            chromeState.showControlsBriefly()
        }
        // the mini player is dragged by its picture
        DragHandler {
            enabled: chromeState.miniPlayer
            target: null
            onActiveChanged: if (active && page.Window.window) page.Window.window.startSystemMove()
        }
    }
    MouseArea {
        objectName: "playerHoverArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: chromeState.controlsVisible ? Qt.ArrowCursor : Qt.BlankCursor
        // the scene re-sends hover to a resting pointer when items change under it; only real movement counts
        property point last: Qt.point(-1, -1)
        onPositionChanged: function(mouse) {
            if (mouse.x === last.x && mouse.y === last.y)
                return
            last = Qt.point(mouse.x, mouse.y)
            chromeState.pointerMoved()
        }
    }

    PlayerChromeLayer {
        id: chromeLayer
        anchors.fill: parent
        vm: page.vm
        cast: castVm
        chrome: chromeState
        windowControl: windowControl
        liveBar: liveBar
        titles: titles
        episodes: episodes
        router: page.router
        routeType: page.type
        shownTitle: page.shownTitle
        compact: page.compact
        controlsVisible: page.controlsVisible
        sideInset: page.sideInset
        vod: page.vod
        failed: page.failed
        issueShown: issueMonitor.shown
        liveSpinnerShown: page.liveSpinnerShown
        vodCoverShown: page.vodCoverShown
        standingsOffered: standingsPlacement.offered
        onBackRequested: page.goBack()
        onTracksRequested: page.openMenu("tracks")
        onSourcesRequested: page.openMenu("sources")
        onAspectRequested: page.openMenu("aspect")
        onCatchupRequested: page.openMenu("catchup")
        onFullScreenRequested: page.toggleFullScreen()
        onEpisodeLocationChosen: function(location) { page.playEpisodeLocation(location) }
    }

    PlayerLiveBar {
        id: liveBar
        routeLocation: page.router ? page.router.location : ""
        windowWidth: page.width
    }
    PlayerTitles {
        id: titles
        routeLocation: page.router ? page.router.location : ""
        nextWord: L10n.tr("liveGuideNext")
    }
    PlayerMenus {
        id: menus
        vm: page.vm
        liveBar: liveBar
        channelTitle: page.shownTitle
        onClosed: page.menuClosed()
        onLocationChosen: function(location) { if (page.router) page.router.replace(location) }
    }
    Binding {
        target: page.vm.sources
        property: "fallbackTitle"
        value: L10n.tr("playerSourceMenuTitle")
    }

    PlayerNotices {
        anchors.fill: parent
        vm: page.vm
        failed: page.failed
        miniPlayer: chromeState.miniPlayer
        sideInset: page.sideInset
        bottomChrome: page.bottomChrome
    }
    PlayerFeedbackBadges {
        anchors.fill: parent
        feedback: page.vm.feedback
        framing: page.vm.framing
    }
    LazyItem {
        objectName: "playerErrorHost"
        anchors.fill: parent
        active: page.failed || (issueMonitor.shown && !chromeState.miniPlayer)
        sourceComponent: Item {
            PlayerErrorCard {
                anchors.centerIn: parent
                vm: page.vm
                issue: issueMonitor
                failed: page.failed
                onBackRequested: page.goBack()
                onRetryRequested: page.start()
            }
        }
    }

    // the next episode in the last minute of this one; hidden while a tray is open
    LazyItem {
        anchors.fill: parent
        active: nextUp.shown && page.type === "series" && !chromeState.miniPlayer
        sourceComponent: NextUpCard {
            monitor: nextUp
            compact: page.compact
            controlsVisible: page.controlsVisible
            bottomChrome: page.bottomChrome
        }
    }

    LazyItem {
        id: episodeTray
        anchors.fill: parent
        active: chromeState.episodeTrayVisible && page.type === "series" && episodes.active
        sourceComponent: SeriesEpisodeTray {
            model: episodes
            compact: page.compact
            onCloseRequested: page.closeEpisodeTray()
            onEpisodeChosen: function(queueIndex) { page.playEpisodeLocation(episodes.locationForEpisode(queueIndex, page.vm.routePoster)) }
            Component.onCompleted: focusRow()
        }
    }

    // the live channel tray, served by the live family
    PlayerChannelTray {
        id: channelTray
        anchors.fill: parent
        vm: page.vm
        shown: chromeState.channelTrayVisible && page.type === "live"
        compact: page.compact
        onCloseRequested: {
            chromeState.channelTrayVisible = false
            gestures.forceActiveFocus()
        }
        onLocationChosen: function(location) { page.playChannelLocation(location) }
    }

    PlayerStandingsOverlay {
        id: standingsPlacement
        anchors.fill: parent
        chrome: chromeState
        routeType: page.type
        competition: page.route ? page.route.standingsCompetition : ""
        onClosed: gestures.forceActiveFocus()
    }
}
