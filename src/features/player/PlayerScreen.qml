import QtQuick
import QtQuick.Window
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The player page ("/player/:type/:id"): the picture with the chrome over it (back and title on
// top, transport in the middle, the position below for films, episodes and replays), hidden 3 s
// after the last movement while playing; notices, feedback badges, the interruption message and
// an explained error with a retry. Keys and pointer gestures go through the gesture area.
Rectangle {
    id: page

    property Router router
    // the player route's arguments, typed (PlayerRouteArguments); handed to the view model whole,
    // so a new location opens once however many of its values changed
    property var route
    readonly property string type: route ? route.type : "live"
    readonly property string title: route ? route.title : ""

    property PlayerViewModel vm: PlayerViewModel { sourceFallbackTitle: L10n.tr("playerSourceMenuTitle") }
    property bool controlsVisible: true
    readonly property bool vod: vm.hasPlayback && !vm.live
    readonly property bool failed: vm.errorKey.length > 0 || vm.errorDetail.length > 0
    readonly property bool waiting: !failed && (vm.opening || vm.buffering || (vm.live && !vm.hasPicture && !vm.audioOnly))
    readonly property string shownTitle: vm.title.length > 0 ? vm.title : page.title

    objectName: "playerScreen"
    color: Theme.videoBackground
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    function start() {
        if (page.route)
            vm.open(page.route)
        showControls()
    }
    function goBack() {
        vm.close()
        if (page.Window.window && page.Window.window.visibility === Window.FullScreen)
            page.Window.window.showNormal()
        if (!page.router || !page.router.pop())
            if (page.router) page.router.go(page.vm.homeLocation)
    }
    function openTracksMenu() {
        hideTimer.stop()
        tracksMenu.open()
    }
    function showControls() {
        controlsVisible = true
        hideTimer.restart()
    }
    function timeText(ms) {
        const total = Math.max(0, Math.floor(ms / 1000))
        const h = Math.floor(total / 3600), m = Math.floor(total / 60) % 60, s = total % 60
        const two = function(n) { return n < 10 ? "0" + n : "" + n }
        return h > 0 ? h + ":" + two(m) + ":" + two(s) : m + ":" + two(s)
    }

    // the route given at creation arrives before completion: it is opened once, when complete
    property bool completed: false
    Component.onCompleted: {
        completed = true
        start()
    }
    onRouteChanged: if (completed) start()

    Timer {
        id: hideTimer
        interval: 3000
        running: true
        onTriggered: if (page.vm.playing && !page.failed) page.controlsVisible = false
    }

    VideoSurface {
        id: surface
        anchors.fill: parent
        engine: page.vm.engine
        aspectMode: page.vm.aspectMode
        zoomScale: page.vm.aspectMode === "zoom" ? page.vm.zoomLevel / 100 : 1
    }

    PlayerGestureArea {
        id: gestures
        objectName: "playerGestures"
        anchors.fill: parent
        viewModel: page.vm
        focus: true
        onFullScreenToggled: function(fullScreen) {
            const w = page.Window.window
            if (w) fullScreen ? w.showFullScreen() : w.showNormal()
        }
        Keys.onEscapePressed: page.goBack()
        onTapped: {
            if (page.controlsVisible && page.vm.playing) {
                hideTimer.stop()
                page.controlsVisible = false
            } else {
                page.showControls()
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        // the scene re-sends hover to a resting pointer when items change under it; only real movement counts
        property point last: Qt.point(-1, -1)
        onPositionChanged: function(mouse) {
            if (mouse.x === last.x && mouse.y === last.y)
                return
            last = Qt.point(mouse.x, mouse.y)
            page.showControls()
        }
    }

    // the chrome
    Item {
        id: chrome
        anchors.fill: parent
        opacity: page.controlsVisible || page.failed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationMedium } }

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 120
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 150
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }

        Row {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 14
            GlassIconButton {
                objectName: "playerBack"
                icon: L10n.mirrored ? "arrow_forward" : "arrow_back"
                diameter: 40
                iconSize: 22
                onTapped: page.goBack()
                Accessible.name: L10n.tr("backAction")
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: topBar.width - 54
                Text {
                    objectName: "playerTitle"
                    width: parent.width
                    text: page.shownTitle
                    color: Theme.mediaTitle
                    font: Theme.inter(20, 600)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: page.vm.live ? "" : (page.type === "catchup" ? L10n.tr("playerCatchup") : L10n.tr("playerNowPlaying"))
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font: Theme.inter(13, 500)
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }

        Row {
            id: transport
            anchors.centerIn: parent
            spacing: 36
            visible: !page.failed && !page.waiting && page.vm.hasPlayback
            LayoutMirroring.enabled: false
            GlassIconButton {
                visible: page.vod
                anchors.verticalCenter: parent.verticalCenter
                icon: "replay_10"
                diameter: 52
                iconSize: 28
                onTapped: { page.vm.skipBackward(); page.showControls() }
                Accessible.name: L10n.tr("playerRewindSeconds", [10])
            }
            GlassIconButton {
                objectName: "playerPlayPause"
                icon: page.vm.playing ? "pause" : "play_arrow"
                diameter: 72
                iconSize: 40
                onTapped: { page.vm.togglePlayPause(); page.showControls() }
                Accessible.name: page.vm.playing ? L10n.tr("playerPause") : L10n.tr("playerPlay")
            }
            GlassIconButton {
                visible: page.vod
                anchors.verticalCenter: parent.verticalCenter
                icon: "forward_10"
                diameter: 52
                iconSize: 28
                onTapped: { page.vm.skipForward(); page.showControls() }
                Accessible.name: L10n.tr("playerForwardSeconds", [10])
            }
        }

        Item {
            id: bottomBar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24 }
            height: 44
            visible: page.vm.hasPlayback && !page.failed

            Rectangle {
                id: livePill
                visible: page.vm.live
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: liveLabel.implicitWidth + 28
                height: 28
                radius: 14
                color: Theme.liveBadge
                Text {
                    id: liveLabel
                    anchors.centerIn: parent
                    text: L10n.tr("playerLiveNow")
                    color: Theme.mediaTextBright
                    font: Theme.inter(13, 700, 0.5)
                }
            }

            Text {
                id: elapsed
                visible: page.vod
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: page.timeText(page.vm.positionMs)
                color: Theme.mediaText
                font: Theme.inter(13, 500)
            }
            Item {
                id: track
                objectName: "playerSeekBar"
                visible: page.vod
                anchors { left: elapsed.right; right: remaining.left; leftMargin: 14; rightMargin: 14; verticalCenter: parent.verticalCenter }
                height: 24
                readonly property real progress: page.vm.durationMs > 0 ? Math.min(1, page.vm.positionMs / page.vm.durationMs) : 0
                Rectangle {
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    height: 4
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.25)
                    Rectangle {
                        width: parent.width * track.progress
                        height: parent.height
                        radius: 2
                        color: Theme.accent
                        x: L10n.mirrored ? parent.width - width : 0
                    }
                }
                Rectangle {
                    width: 14
                    height: 14
                    radius: 7
                    color: Theme.mediaTextBright
                    anchors.verticalCenter: parent.verticalCenter
                    x: (L10n.mirrored ? 1 - track.progress : track.progress) * (track.width) - width / 2
                }
                MouseArea {
                    anchors.fill: parent
                    function seekAt(x) {
                        const f = Math.max(0, Math.min(1, x / width))
                        page.vm.seekToMs(Math.round((L10n.mirrored ? 1 - f : f) * page.vm.durationMs))
                        page.showControls()
                    }
                    onPressed: function(mouse) { seekAt(mouse.x) }
                }
            }
            Text {
                id: remaining
                visible: page.vod
                anchors { right: actions.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: "-" + page.timeText(Math.max(0, page.vm.durationMs - page.vm.positionMs))
                color: Qt.rgba(1, 1, 1, 0.7)
                font: Theme.inter(13, 500)
            }
            Row {
                id: actions
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 8
                GlassIconButton {
                    objectName: "playerSourcesButton"
                    // live channels and films switch by hand; with one source there is nothing to choose
                    visible: page.vm.sourceRows.count > 1 && (page.vm.type === "live" || page.vm.type === "movie")
                    icon: "tune"
                    diameter: 40
                    iconSize: 22
                    onTapped: {
                        hideTimer.stop()
                        sourcesMenu.open()
                    }
                    Accessible.name: page.vm.type === "movie" ? L10n.tr("playerQualitySourceMenuTitle") : L10n.tr("playerSourceMenuTitle")
                    ToolTipArea { text: parent.Accessible.name; hovered: parent.hovered }
                }
                GlassIconButton {
                    objectName: "playerTracksButton"
                    icon: "graphic_eq"
                    diameter: 40
                    iconSize: 22
                    onTapped: page.openTracksMenu()
                    Accessible.name: L10n.tr("playerTracksMenu")
                    ToolTipArea { text: L10n.tr("playerTracksMenu"); hovered: parent.hovered }
                }
            }
        }
    }

    PlayerSourcesMenu {
        id: sourcesMenu
        vm: page.vm
        onClosed: {
            gestures.forceActiveFocus()
            page.showControls()
        }
    }

    PlayerTracksMenu {
        id: tracksMenu
        engine: page.vm.engine
        // closing shows the controls for a moment
        onClosed: {
            gestures.forceActiveFocus()
            page.showControls()
        }
    }

    SpinnerArc {
        objectName: "playerSpinner"
        anchors.centerIn: parent
        width: 56
        height: 56
        visible: page.waiting
    }

    // source switch and stalling-source notices
    Rectangle {
        objectName: "playerNotice"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 84 }
        visible: noticeTitle.text.length > 0
        width: Math.min(parent.width - 48, noticeColumn.implicitWidth + 40)
        height: noticeColumn.implicitHeight + 24
        radius: height / 2 > 28 ? 18 : height / 2
        color: Qt.rgba(0.08, 0.08, 0.1, 0.85)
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
                font: Theme.inter(14, 600)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                // the source's name or labels, else where it stands among the sources
                text: page.vm.stallingNotice ? L10n.tr("playerStallingSourceHint")
                      : page.vm.switchNotice.length > 0 ? page.vm.switchNotice
                      : page.vm.switchTotal > 0 ? L10n.tr("playerAutoSourceSwitchPosition", [page.vm.switchPosition, page.vm.switchTotal]) : ""
                color: Qt.rgba(1, 1, 1, 0.7)
                font: Theme.inter(12, 500)
            }
        }
    }

    // seek and picture-format feedback
    Rectangle {
        objectName: "playerSeekFeedback"
        anchors { verticalCenter: parent.verticalCenter; horizontalCenter: parent.horizontalCenter
                  horizontalCenterOffset: (page.vm.seekFeedbackForward !== L10n.mirrored ? 1 : -1) * parent.width / 4 }
        visible: page.vm.seekFeedbackVisible
        width: seekText.implicitWidth + 32
        height: 44
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.6)
        Text {
            id: seekText
            anchors.centerIn: parent
            text: (page.vm.seekFeedbackForward ? "+ " : "- ") + L10n.tr("playerSeekFeedbackSeconds", [page.vm.seekFeedbackSeconds])
            color: Theme.mediaTextBright
            font: Theme.inter(15, 600)
        }
    }
    Rectangle {
        objectName: "playerAspectFeedback"
        anchors { top: parent.top; right: parent.right; margins: 24; topMargin: 84 }
        visible: page.vm.aspectFeedback.length > 0
        width: aspectText.implicitWidth + 28
        height: 36
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.6)
        Text {
            id: aspectText
            anchors.centerIn: parent
            readonly property var names: ({ original: "playerVideoAspectOriginal", trimBars: "playerVideoAspectTrimBars",
                                             zoom: "playerVideoAspectZoom", stretch: "playerVideoAspectStretch",
                                             ratio16x9: "16:9", ratio4x3: "4:3", ratio185: "1.85:1", ratio235: "2.35:1" })
            readonly property string key: names[page.vm.aspectFeedback] || ""
            text: key.length === 0 ? "" : key.indexOf(":") >= 0 ? key
                  : L10n.tr(key) + (page.vm.aspectFeedback === "zoom" ? " " + L10n.tr("playerVideoZoomLevel", [page.vm.zoomLevel]) : "")
            color: Theme.mediaTextBright
            font: Theme.inter(14, 600)
        }
    }

    // playback interrupted: where it stopped, and that it resumes on its own
    Rectangle {
        objectName: "playerInterruption"
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 96 }
        visible: page.vm.interrupted && !page.failed
        width: Math.min(parent.width - 48, 520)
        height: stalledText.implicitHeight + 28
        radius: Theme.borderRadiusSm
        color: Qt.rgba(0.08, 0.08, 0.1, 0.88)
        Text {
            id: stalledText
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 18 }
            text: L10n.tr("playbackStalledBody")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.mediaText
            font: Theme.inter(14, 500)
        }
    }

    // a start that failed, explained, with a retry
    Rectangle {
        objectName: "playerError"
        anchors.centerIn: parent
        visible: page.failed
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
                name: "error_outline"
                size: 36
                color: Theme.danger
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: L10n.tr("playbackErrorTitle")
                color: Theme.text
                font: Theme.inter(18, 600)
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "playerErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.vm.errorKey.length > 0 ? L10n.tr(page.vm.errorKey) : page.vm.errorDetail
                color: Theme.textMuted
                font: Theme.inter(14, 400)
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
}
