import QtQuick
import QtQuick.Window
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player page ("/player/:type/:id"): the picture, the covers while it starts or rebuffers,
// and the chrome over it (back, title and volume on top, the transport in the middle, the bar
// of the item below) that hides 3 s after the last activity. Keys and pointer gestures go
// through the gesture area and the screen state (PlayerChrome); window operations (full screen,
// mini player) through the window control. Notices, feedback badges, the interruption notice
// and an explained error with a retry sit above.
Rectangle {
    id: page

    property Router router
    // the player route's arguments, typed (PlayerRouteArguments); handed to the view model whole,
    // so a new location opens once however many of its values changed
    property var route
    readonly property string type: route ? route.type : "live"
    readonly property string title: route ? route.title : ""

    property PlayerViewModel vm: PlayerViewModel { sourceFallbackTitle: L10n.tr("playerSourceMenuTitle") }
    readonly property alias chrome: chromeState
    readonly property bool controlsVisible: chromeState.controlsVisible
    readonly property bool vod: vm.hasPlayback && !vm.live
    readonly property bool failed: vm.errorKey.length > 0 || vm.errorDetail.length > 0
    readonly property string shownTitle: vm.title.length > 0 ? vm.title : page.title
    readonly property bool compact: chromeState.compactChrome(width, height)
    readonly property int sideInset: chromeState.horizontalInset(width, height)
    readonly property int bottomChrome: chromeState.bottomChromeHeight(width, height)
    readonly property bool liveSpinnerShown: liveSpinner.shown
    readonly property bool vodCoverShown: vodCover.shown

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
    function openMenu(menu) {
        chromeState.lockAutoHide()
        menu.open()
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
                episodeTray.focusRow()
            } else if (channelTrayVisible) {
                if (channelTray.item) channelTray.item.focusContent()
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
        id: issue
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
            episodeTray.focusRow()
        else if (chromeState.channelTrayVisible && channelTray.item)
            channelTray.item.focusContent()
        else
            gestures.forceActiveFocus()
    }
    onVisibleChanged: if (visible) refocus.restart()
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
        aspectMode: page.vm.aspectMode
        zoomScale: page.vm.aspectMode === "zoom" ? page.vm.zoomLevel / 100 : 1
    }

    // covers over the picture while it starts or rebuffers
    LiveLoadingSpinner {
        id: liveSpinner
        engine: page.type === "live" ? page.vm.engine : null
    }
    VodBufferingOverlay {
        id: vodCover
        engine: page.type !== "live" ? page.vm.engine : null
        interruptionActive: page.vm.interrupted
    }
    Rectangle {
        objectName: "playerBufferingCover"
        anchors.fill: parent
        visible: vodCover.shown && !page.failed
        color: vodCover.blackout ? Theme.videoBackground : Theme.scrim(0.42)
    }
    SpinnerArc {
        objectName: "playerSpinner"
        anchors.centerIn: parent
        width: 44
        height: 44
        strokeWidth: 2.4
        color: Theme.mediaOverlay(0.8)
        // nothing published yet, a live channel past its grace time, or a film rebuffering with the chrome away
        visible: !page.failed && (!page.vm.hasPlayback || page.liveSpinnerShown || (page.vodCoverShown && !page.controlsVisible))
    }

    // while a television plays the stream, it stands in for the picture
    Rectangle {
        id: castingLayer
        objectName: "playerCastingLayer"
        anchors.fill: parent
        visible: castVm.casting
        color: Theme.videoBackground
        readonly property string caption: L10n.tr("castingToDevice", [castVm.deviceName])
        Column {
            visible: castingLayer.height >= 220
            anchors.centerIn: parent
            // above the centre transport while the chrome shows it
            anchors.verticalCenterOffset: page.controlsVisible && castingLayer.height >= 560 ? -150 : 0
            Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
            width: Math.min(520, castingLayer.width - 64)
            spacing: 0
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.compact ? 92 : 112
                height: width
                radius: width / 2
                color: Theme.mediaOverlay(0.08)
                border.color: Theme.emptyCircleTint(0.55)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "cast_connected"
                    size: page.compact ? 42 : 52
                    color: Theme.mediaTextBright
                }
            }
            Item { width: 1; height: 22 }
            Text {
                objectName: "playerCastingCaption"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: castingLayer.caption
                color: Theme.mediaTextBright
                font: Theme.inter(page.compact ? Theme.fontSizeTitle : Theme.fontSizeHeadlineSmall, Font.DemiBold)
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.shownTitle
                color: Theme.mediaOverlay(0.62)
                font: Theme.inter(page.compact ? Theme.fontSizeBodySmall : Theme.fontSizeBodyLarge)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Row {
            visible: castingLayer.height < 220
            anchors.centerIn: parent
            spacing: 10
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "cast_connected"
                size: 22
                color: Theme.mediaTextBright
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, castingLayer.width - 32 - 32)
                text: castingLayer.caption
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBodySmall, Font.DemiBold)
                elide: Text.ElideRight
            }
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

    // the chrome
    Item {
        id: chromeLayer
        objectName: "playerChrome"
        anchors.fill: parent
        readonly property real shown: page.controlsVisible || page.failed ? 1 : 0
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

        Item {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top
                      leftMargin: page.sideInset; rightMargin: page.sideInset; topMargin: page.compact ? 10 : 20 }
            height: 44
            PlayerIconButton {
                id: backButton
                objectName: "playerBack"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                glyph: L10n.mirrored ? "arrow_forward" : "arrow_back"
                iconSize: 24
                buttonSize: 44
                tooltip: L10n.tr("backAction")
                chromeVisible: page.controlsVisible
                onTapped: page.goBack()
            }
            // every title sits in its bottom bar, except in the compact chrome
            Column {
                visible: page.compact
                anchors { left: backButton.right; leftMargin: 12; right: topActions.left; rightMargin: 12
                          verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "playerTitle"
                    width: parent.width
                    // a channel (live or replayed) over its programme; an episode over its series
                    text: liveBar.headerTitle.length > 0 ? liveBar.headerTitle
                          : titles.headerTitle.length > 0 ? titles.headerTitle : page.shownTitle
                    color: Theme.mediaTitle
                    font: Theme.inter(Theme.fontSizeBodyLarge, titles.headerIsEpisode ? Font.DemiBold : Font.Medium)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Row {
                    width: parent.width
                    visible: subtitle.text.length > 0
                    spacing: 10
                    readonly property bool progressShown: page.vm.live && liveBar.hasTimeline
                    Text {
                        id: subtitle
                        width: Math.min(implicitWidth, parent.width - (parent.progressShown ? 54 : 0))
                        // live and replays: the programme under the channel
                        text: page.vm.live || page.type === "catchup" ? liveBar.headerSubtitle : titles.headerSubtitle
                        color: Theme.mediaOverlay(0.6)
                        font: Theme.inter(Theme.fontSizeLabel)
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    // the programme on air's progress
                    Rectangle {
                        objectName: "playerHeaderProgress"
                        visible: parent.progressShown
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 3
                        radius: Theme.borderRadiusTrack
                        color: Theme.mediaOverlay(0.2)
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(1, liveBar.progress))
                            height: parent.height
                            radius: parent.radius
                            color: Theme.mediaTextBright
                        }
                    }
                }
            }
            Row {
                id: topActions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 10
                PlayerVolumeControl {
                    objectName: "playerVolume"
                    anchors.verticalCenter: parent.verticalCenter
                    vm: page.vm
                    chromeVisible: page.controlsVisible
                }
                Item {
                    objectName: "playerCastConnecting"
                    visible: castVm.connecting
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    SpinnerArc {
                        anchors.centerIn: parent
                        width: 22 * 0.7
                        height: width
                        strokeWidth: 2
                        color: Theme.mediaOverlay(0.7)
                    }
                }
                PlayerIconButton {
                    objectName: "playerCastButton"
                    visible: !castVm.connecting
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: castVm.stopMode ? "cast_connected" : "cast"
                    iconSize: 22
                    buttonSize: 40
                    active: castVm.stopMode
                    enabled: castVm.stopMode || page.vm.hasPlayback
                    tooltip: castVm.stopMode ? L10n.tr("playerStopCasting") : L10n.tr("castToTv")
                    chromeVisible: page.controlsVisible
                    onTapped: {
                        if (castVm.stopMode) {
                            castVm.stopCasting()
                            return
                        }
                        const args = castVm.pickerArguments()
                        if (args.streamUrl)
                            Dialogs.open("Cast/CastDevicePicker.qml", args, function() {})
                    }
                }
                PlayerIconButton {
                    id: sendToTvButton
                    objectName: "playerSendToTv"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "connected_tv"
                    iconSize: 22
                    buttonSize: 40
                    enabled: page.vm.hasPlayback
                    tooltip: L10n.tr("playerSendToTv")
                    chromeVisible: page.controlsVisible
                    onTapped: castVm.sendToTv(sendToTvButton.mapToItem(null, 0, 0, sendToTvButton.width, sendToTvButton.height))
                }
                PlayerIconButton {
                    objectName: "playerPip"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: chromeState.miniPlayer ? "open_in_full" : "picture_in_picture_alt"
                    iconSize: 22
                    buttonSize: 40
                    active: chromeState.miniPlayer
                    enabled: page.vm.engine !== null || chromeState.miniPlayer
                    tooltip: L10n.tr("pictureInPicture")
                    chromeVisible: page.controlsVisible
                    onTapped: windowControl.togglePictureInPicture(page.vm.engine)
                }
            }
        }

        // centre transport: rewind, play or pause (with the buffering ring), forward
        Row {
            id: transport
            objectName: "playerTransport"
            anchors.centerIn: parent
            readonly property real playIcon: page.compact ? 48 : 56
            readonly property real seekIcon: page.compact ? 36 : 40
            spacing: page.compact ? 56 : 72
            // a live channel's loading spinner has the centre to itself
            visible: !page.failed && !issue.shown && page.vm.hasPlayback && !(page.vm.live && page.liveSpinnerShown)
            LayoutMirroring.enabled: false
            CenterTransportButton {
                visible: page.vod
                anchors.verticalCenter: parent.verticalCenter
                objectName: "playerRewind"
                glyph: "replay"
                iconSize: transport.seekIcon
                label: "" + page.vm.skipSeconds
                Accessible.name: L10n.tr("playerRewindSeconds", [page.vm.skipSeconds])
                onTapped: { if (castVm.casting) castVm.skipBackward(); else page.vm.skipBackward(); chromeState.showControlsBriefly() }
            }
            CenterTransportButton {
                objectName: "playerPlayPause"
                glyph: (castVm.casting ? castVm.castPlaying : page.vm.playing || page.vm.interrupted) ? "pause" : "play_arrow"
                iconSize: transport.playIcon
                busy: page.vod && page.vodCoverShown
                Accessible.name: page.vm.playing ? L10n.tr("playerPause") : L10n.tr("playerPlay")
                onTapped: {
                    if (castVm.casting)
                        castVm.togglePlayPause()
                    else
                        page.vm.togglePlayPause()
                    chromeState.showControlsBriefly()
                }
            }
            CenterTransportButton {
                visible: page.vod
                anchors.verticalCenter: parent.verticalCenter
                objectName: "playerForward"
                glyph: "replay"
                mirrorGlyph: true
                iconSize: transport.seekIcon
                label: "" + page.vm.skipSeconds
                Accessible.name: L10n.tr("playerForwardSeconds", [page.vm.skipSeconds])
                onTapped: { if (castVm.casting) castVm.skipForward(); else page.vm.skipForward(); chromeState.showControlsBriefly() }
            }
        }

        // the bar of a film, episode or replay
        Column {
            id: vodBar
            objectName: "playerVodBar"
            visible: page.vod && !page.failed
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                      leftMargin: page.sideInset; rightMargin: page.sideInset; bottomMargin: page.compact ? 10 : 20 }
            spacing: 4
            VodBarModel {
                id: barModel
                viewModel: page.vm
                chrome: chromeState
                cast: castVm
            }
            Item {
                width: parent.width
                height: Math.max(44, bottomTitle.visible ? bottomTitle.height : 0)
                // the item's title block: a replay's programme under its channel over what comes
                // next, an episode's series over its episode, a film's title
                Column {
                    id: bottomTitle
                    objectName: "playerBottomTitle"
                    visible: !page.compact && titles.bottomTitle.length > 0
                    anchors { left: parent.left; bottom: parent.bottom
                              right: episodeActions.visible ? episodeActions.left : vodActions.left; rightMargin: 16 }
                    Text {
                        objectName: "playerBottomKicker"
                        visible: text.length > 0
                        width: parent.width
                        bottomPadding: 5
                        text: titles.bottomKicker.toUpperCase()
                        color: Theme.mediaOverlay(0.68)
                        font: Theme.inter(Theme.fontSizeCaptionPlus, Font.DemiBold, 1.2)
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "playerBottomMainTitle"
                        width: parent.width
                        text: titles.bottomTitle
                        color: Theme.mediaTitle
                        font: Theme.inter(Theme.fontSizeDisplaySmallPlus, Font.DemiBold, -0.4)
                        lineHeight: 1.05
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "playerBottomSubtitle"
                        visible: text.length > 0
                        width: parent.width
                        topPadding: 4
                        text: titles.bottomSubtitle
                        color: Theme.mediaOverlay(0.72)
                        font: Theme.inter(Theme.fontSizeBody)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                // a series' episodes: the tray and the neighbours in its queue
                Row {
                    id: episodeActions
                    anchors { left: page.compact ? parent.left : undefined; right: page.compact ? undefined : vodActions.left
                              rightMargin: page.compact ? 0 : 12; bottom: parent.bottom; bottomMargin: 2 }
                    spacing: 6
                    visible: page.type === "series" || liveBar.backToLiveLocation.length > 0
                    // a replay goes back to the channel it was chosen from
                    PlayerIconButton {
                        id: backToLive
                        objectName: "playerBackToLive"
                        visible: liveBar.backToLiveLocation.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "live_tv"
                        iconSize: 24
                        buttonSize: 40
                        label: page.width >= 1100 && !page.compact ? L10n.tr("playerBackToLive") : ""
                        tooltip: L10n.tr("playerBackToLive")
                        chromeVisible: page.controlsVisible
                        onTapped: if (page.router) page.router.replace(liveBar.backToLiveLocation)
                    }
                    PlayerIconButton {
                        objectName: "playerPreviousEpisode"
                        visible: episodes.hasPrevious
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: L10n.mirrored ? "skip_next" : "skip_previous"
                        iconSize: 26
                        buttonSize: 40
                        tooltip: L10n.tr("playerPreviousEpisode")
                        chromeVisible: page.controlsVisible
                        onTapped: page.playEpisodeLocation(episodes.adjacentLocation(true, page.vm.routePoster))
                    }
                    PlayerIconButton {
                        objectName: "playerEpisodesButton"
                        visible: episodes.trayButtonShown
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "video_library"
                        iconSize: 24
                        buttonSize: 40
                        label: page.width >= 1100 && !page.compact ? L10n.tr("playerEpisodeList") : ""
                        tooltip: L10n.tr("playerEpisodeList")
                        chromeVisible: page.controlsVisible
                        onTapped: chromeState.episodeTrayVisible = true
                    }
                    PlayerIconButton {
                        objectName: "playerNextEpisode"
                        visible: episodes.hasNext
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: L10n.mirrored ? "skip_previous" : "skip_next"
                        iconSize: 26
                        buttonSize: 40
                        label: page.width >= 1100 && !page.compact ? L10n.tr("playerNextEpisode") : ""
                        tooltip: L10n.tr("playerNextEpisode")
                        chromeVisible: page.controlsVisible
                        onTapped: page.playEpisodeLocation(episodes.adjacentLocation(false, page.vm.routePoster))
                    }
                }
                Row {
                    id: vodActions
                    anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 2 }
                    spacing: 6
                    PlayerIconButton {
                        objectName: "playerTracksButton"
                        anchors.verticalCenter: parent.verticalCenter
                        // the television plays its own tracks while casting
                        enabled: !castVm.casting
                        glyph: "graphic_eq"
                        iconSize: 24
                        buttonSize: 40
                        label: page.width >= 1100 && !page.compact ? L10n.tr("playerTracksMenu") : ""
                        tooltip: L10n.tr("playerTracksMenu")
                        chromeVisible: page.controlsVisible
                        onTapped: page.openMenu(tracksMenu)
                    }
                    Rectangle { width: 1; height: 22; anchors.verticalCenter: parent.verticalCenter; color: Theme.mediaOverlay(0.2); visible: !page.compact }
                    PlayerIconButton {
                        objectName: "playerSourcesButton"
                        anchors.verticalCenter: parent.verticalCenter
                        // films and episodes switch by hand; with one source there is nothing to choose
                        visible: page.vm.sourceRows.count > 1 && (page.vm.type === "movie" || page.vm.type === "series")
                        glyph: "tune"
                        iconSize: 24
                        buttonSize: 40
                        tooltip: page.vm.type === "movie" ? L10n.tr("playerQualitySourceMenuTitle") : L10n.tr("playerSourceMenuTitle")
                        chromeVisible: page.controlsVisible
                        onTapped: page.openMenu(sourcesMenu)
                    }
                    PlayerIconButton {
                        objectName: "playerAspectButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "aspect_ratio"
                        iconSize: 24
                        buttonSize: 40
                        tooltip: L10n.tr("playerVideoAspectMenu")
                        chromeVisible: page.controlsVisible
                        onTapped: page.openMenu(aspectMenu)
                    }
                    PlayerIconButton {
                        objectName: "playerFullscreen"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: chromeState.fullScreen ? "fullscreen_exit" : "fullscreen"
                        iconSize: 26
                        buttonSize: 40
                        tooltip: chromeState.fullScreen ? L10n.tr("playerExitFullscreen") : L10n.tr("playerEnterFullscreen")
                        chromeVisible: page.controlsVisible
                        onTapped: page.toggleFullScreen()
                    }
                }
            }
            PlayerScrubBar {
                objectName: "playerSeekBar"
                width: parent.width
                model: barModel
            }
            Item {
                width: parent.width
                height: Math.max(elapsed.implicitHeight, 17)
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                TabularTime {
                    id: elapsed
                    objectName: "playerElapsed"
                    text: barModel.elapsedText
                    color: Theme.mediaText
                    font: Theme.inter(Theme.fontSizeBodySmall, 500)
                }
                TabularTime {
                    objectName: "playerRemaining"
                    anchors.right: parent.right
                    text: barModel.remainingText
                    color: Theme.mediaOverlay(0.6)
                    font: Theme.inter(Theme.fontSizeBodySmall, 500)
                }
            }
        }

        // the bar of a live channel
        LiveBottomBar {
            id: liveBottom
            visible: page.vm.hasPlayback && page.vm.live && !page.failed
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                      leftMargin: page.sideInset; rightMargin: page.sideInset; bottomMargin: page.compact ? 10 : 24 }
            vm: page.vm
            bar: liveBar
            compact: page.compact
            fullScreen: chromeState.fullScreen
            chromeVisible: page.controlsVisible
            guideShown: page.type === "live" && page.vm.channelTrayPage.length > 0
            onGuideRequested: chromeState.channelTrayVisible = true
            onCatchupRequested: page.openMenu(catchupMenu)
            onTracksRequested: page.openMenu(tracksMenu)
            onSourcesRequested: page.openMenu(sourcesMenu)
            onAspectRequested: page.openMenu(aspectMenu)
            onFullScreenRequested: page.toggleFullScreen()
            standingsShown: standingsPlacement.offered
            standingsOn: chromeState.standingsVisible
            onStandingsRequested: chromeState.standingsVisible = !chromeState.standingsVisible
        }
    }

    PlayerSourcesMenu {
        id: sourcesMenu
        vm: page.vm
        onClosed: page.menuClosed()
    }
    PlayerTracksMenu {
        id: tracksMenu
        engine: page.vm.engine
        onClosed: page.menuClosed()
    }
    PlayerAspectMenu {
        id: aspectMenu
        vm: page.vm
        onClosed: page.menuClosed()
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
    PlayerCatchupMenu {
        id: catchupMenu
        bar: liveBar
        channelTitle: page.shownTitle
        onClosed: page.menuClosed()
        onLocationChosen: function(location) { if (page.router) page.router.replace(location) }
    }

    // source switch and stalling-source notices
    Rectangle {
        objectName: "playerNotice"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 84 }
        visible: noticeTitle.text.length > 0 && !chromeState.miniPlayer
        width: Math.min(parent.width - 48, noticeColumn.implicitWidth + 40)
        height: noticeColumn.implicitHeight + 24
        radius: height / 2 > Theme.borderRadiusCapsule ? Theme.borderRadiusSmPlus : height / 2
        color: Theme.mediaNoticeSurface(0.85)
        Column {
            id: noticeColumn
            anchors.centerIn: parent
            spacing: 2
            Text {
                id: noticeTitle
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property var titles: ({ recovery: "playerAutoSourceSwitchSteadier", deviceFit: "playerAutoSourceSwitchDeviceFit",
                                                 catchupFeed: "playerAutoSourceSwitchCatchup", stallingSource: "playerStallingSourceTitle" })
                text: page.vm.switchReason.length > 0 ? L10n.tr(titles[page.vm.switchReason]) : ""
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBody, 600)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                // the source's name or labels, else where it stands among the sources
                text: page.vm.stallingNotice ? L10n.tr("playerStallingSourceHint")
                      : page.vm.switchNotice.length > 0 ? page.vm.switchNotice
                      : page.vm.switchTotal > 0 ? L10n.tr("playerAutoSourceSwitchPosition", [page.vm.switchPosition, page.vm.switchTotal]) : ""
                color: Theme.mediaOverlay(0.7)
                font: Theme.inter(Theme.fontSizeLabel, 500)
            }
        }
    }

    // relative seeks add up in a badge at the edge they go towards
    Rectangle {
        objectName: "playerSeekFeedback"
        readonly property bool towardsRight: page.vm.seekFeedbackForward !== L10n.mirrored
        anchors { verticalCenter: parent.verticalCenter
                  right: towardsRight ? parent.right : undefined; left: towardsRight ? undefined : parent.left
                  rightMargin: 28; leftMargin: 28 }
        visible: page.vm.seekFeedbackVisible
        width: seekColumn.implicitWidth + 36
        height: seekColumn.implicitHeight + 24
        radius: Theme.borderRadiusCapsule
        color: Theme.scrim(0.55)
        Column {
            id: seekColumn
            anchors.centerIn: parent
            spacing: 4
            MaterialIcon {
                id: seekArrow
                anchors.horizontalCenter: parent.horizontalCenter
                name: page.vm.seekFeedbackForward ? "rotate_right" : "rotate_left"
                size: 26
                color: Theme.mediaTextBright
                // each seek swings the arrow half a turn into place
                NumberAnimation on rotation {
                    id: swing
                    running: false
                    to: 0
                    duration: Theme.durationLong
                    easing.type: Easing.OutCubic
                }
                Connections {
                    target: page.vm
                    function onSeekFeedbackChanged() {
                        if (!page.vm.seekFeedbackVisible)
                            return
                        swing.from = page.vm.seekFeedbackForward ? -180 : 180
                        swing.restart()
                    }
                }
            }
            Text {
                id: seekText
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr("playerSeekFeedbackSeconds", [page.vm.seekFeedbackSeconds])
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBodySmall, 500)
            }
        }
    }
    // the picture format just chosen with a key
    Rectangle {
        objectName: "playerAspectFeedback"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 48 }
        visible: opacity > 0
        opacity: page.vm.aspectFeedback.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationQuick } }
        width: aspectText.implicitWidth + 40 + 32
        height: 46
        radius: Theme.borderRadiusMdPlus
        color: Theme.scrim(0.6)
        MaterialIcon {
            id: aspectGlyph
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            name: page.vm.aspectFeedback === "zoom" ? "zoom_in" : "aspect_ratio"
            size: 22
            color: Theme.mediaTextBright
        }
        Text {
            id: aspectText
            anchors { left: aspectGlyph.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
            readonly property var names: ({ original: "playerVideoAspectOriginal", trimBars: "playerVideoAspectTrimBars",
                                             zoom: "playerVideoAspectZoom", stretch: "playerVideoAspectStretch",
                                             ratio16x9: "16:9", ratio4x3: "4:3", ratio185: "1.85:1", ratio235: "2.35:1" })
            readonly property string key: names[page.vm.aspectFeedback] || ""
            text: key.length === 0 ? "" : key.indexOf(":") >= 0 ? key
                  : L10n.tr(key) + (page.vm.aspectFeedback === "zoom" ? " " + L10n.tr("playerVideoZoomLevel", [page.vm.zoomLevel]) : "")
            color: Theme.mediaTextBright
            font: Theme.inter(Theme.fontSizeTitleSmall, 600)
        }
    }

    // an interruption 30 s old (from when the player saw it begin): the connection is lost,
    // playback resumes by itself
    Item {
        id: interruption
        Rectangle {
            objectName: "playerInterruption"
            anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: page.bottomChrome + 12 }
            visible: page.vm.interruptionNoticeShown && !page.failed
            width: Math.min(parent.width - 2 * page.sideInset, 380)
            height: stalledColumn.implicitHeight + 44
            radius: Theme.borderRadiusSm
            color: Theme.mediaNoticeSurface(0.88)
            Column {
                id: stalledColumn
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 22 }
                spacing: 8
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "wifi_off"
                    size: 28
                    color: Theme.mediaTextBright
                }
                Text {
                    width: parent.width
                    text: L10n.tr("playbackStalledTitle")
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.mediaTextBright
                    font: Theme.inter(Theme.fontSizeBodyLarge, 600)
                }
                Text {
                    width: parent.width
                    text: L10n.tr("playbackStalledBody")
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.mediaText
                    font: Theme.inter(Theme.fontSizeBodySmall, 400)
                }
                OutlinedPillButton {
                    objectName: "playerInterruptionClose"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L10n.tr("closeAction")
                    onClicked: page.vm.dismissInterruptionNotice()
                }
            }
        }
    }

    // a start that failed, or a stream that does not come up, explained, with a retry
    Rectangle {
        id: errorCard
        objectName: "playerError"
        anchors.centerIn: parent
        visible: page.failed || (issue.shown && !chromeState.miniPlayer)
        // the start's own failure speaks first
        readonly property bool startFailure: page.failed
        width: Math.min(parent.width - 48, 460)
        height: errorColumn.implicitHeight + 48
        radius: Theme.borderRadiusLg
        color: Theme.playerErrorSurface
        border.color: Theme.border
        Column {
            id: errorColumn
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
            spacing: 12
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: !errorCard.startFailure && issue.slow ? "hourglass_empty" : "error_outline"
                size: 36
                color: !errorCard.startFailure && issue.slow ? Theme.textMuted : Theme.danger
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                objectName: "playerErrorTitle"
                text: errorCard.startFailure ? L10n.tr(page.vm.errorTitleKey) : issue.titleKey.length > 0 ? L10n.tr(issue.titleKey) : ""
                color: Theme.text
                font: Theme.inter(Theme.fontSizeTitle, 600)
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "playerErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: !errorCard.startFailure ? issue.message
                      : page.vm.errorKey.length > 0 ? L10n.tr(page.vm.errorKey) : page.vm.errorDetail
                color: Theme.textMuted
                font: Theme.inter(Theme.fontSizeBody, 400)
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                OutlinedPillButton {
                    objectName: "playerBackButton"
                    text: L10n.tr("backAction")
                    onClicked: page.goBack()
                }
                OutlinedPillButton {
                    objectName: "playerRetry"
                    text: L10n.tr("retryAction")
                    onClicked: page.start()
                }
            }
        }
    }

    // the next episode in the last minute of this one; hidden while a tray is open
    NextUpCard {
        monitor: nextUp
        compact: page.compact
        visible: nextUp.shown && page.type === "series" && !chromeState.miniPlayer
    }

    SeriesEpisodeTray {
        id: episodeTray
        anchors.fill: parent
        model: episodes
        compact: page.compact
        visible: chromeState.episodeTrayVisible && page.type === "series" && episodes.active
        onCloseRequested: page.closeEpisodeTray()
        onEpisodeChosen: function(queueIndex) { page.playEpisodeLocation(episodes.locationForEpisode(queueIndex, page.vm.routePoster)) }
    }

    // the live channel tray, served by the live family
    Loader {
        id: channelTray
        objectName: "playerChannelTray"
        anchors.fill: parent
        active: chromeState.channelTrayVisible && page.type === "live" && page.vm.channelTrayPage.length > 0
        source: active ? "qrc:/TavoroTV/" + page.vm.channelTrayPage : ""
        onLoaded: {
            item.currentStreamId = Qt.binding(function() { return Number(page.vm.routeId) || 0 })
            item.compact = Qt.binding(function() { return page.compact })
            item.focusContent()
        }
        Connections {
            target: channelTray.item
            ignoreUnknownSignals: true
            function onCloseRequested() {
                chromeState.channelTrayVisible = false
                gestures.forceActiveFocus()
            }
            function onLocationChosen(location) { page.playChannelLocation(location) }
        }
    }

    // the match's table over the video, served by the sports family
    PlayerStandingsPlacement {
        id: standingsPlacement
        windowWidth: page.width
        windowHeight: page.height
        routeType: page.type
        competition: page.route ? page.route.standingsCompetition : ""
    }
    Loader {
        id: standingsOverlay
        objectName: "playerStandingsOverlay"
        anchors.fill: parent
        active: chromeState.standingsVisible && standingsPlacement.offered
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
                chromeState.standingsVisible = false
                gestures.forceActiveFocus()
            }
        }
    }
}
