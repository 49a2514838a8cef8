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

    // scrim: dark at the top and towards the bottom, clear in the middle; two bands, so the clear
    // middle over the video is not blended at every frame
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height * 0.18
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.scrim(0.5) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height * 0.58
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.32 / 0.58; color: Theme.scrim(0.5) }
            GradientStop { position: 1.0; color: Theme.scrim(0.86) }
        }
    }

    // The bars are made after the page's first frame, one a frame once its type is read (one
    // made with the page held the UI thread for more than a frame; made a turn apart, each one's
    // making ran on into the last one's first draw); the page's keys and the chrome's state do not
    // wait for them. Not by asynchronous Loaders: their incubation goes with the window's frames
    // and timers, and a loaded machine once left a playing channel without its bars. Their types
    // are read in turns, one file a turn: named here, they were read with the page. A page shows a
    // film or a live channel: the other kind's bar is made only when a route of that kind comes to
    // this page (a replay picked from the live bar, the live channel again); its type is read last.
    readonly property bool whole: top.status === Loader.Ready && centre.status === Loader.Ready
                                  && (vodBar.status === Loader.Ready || liveBottom.status === Loader.Ready)
    readonly property var bars: root.routeType === "live" ? [liveBottom, vodBar] : [vodBar, liveBottom]
    readonly property var parts: [top, centre, root.bars[0], root.bars[1]]

    // the first part in this order not made yet, once its type is read
    function isDue(part) {
        for (let i = 0; i < root.parts.length; ++i) {
            if (root.parts[i].source.toString().length === 0)
                return root.parts[i] === part && i < barTypes.readCount
        }
        return false
    }

    TypesInTurns {
        id: barTypes
        // the sources change with the route's kind: what was made stays made
        sources: ["PlayerChromeTop.qml", "PlayerChromeCentre.qml", root.bars[0].file, root.bars[1].file]
    }
    // each part once a frame with the last one made is out, in a turn of its own after it; one
    // gate a part, since each is made once, whichever order the route's kind gives them
    Repeater {
        id: barGates
        model: [top, centre, vodBar, liveBottom]
        FrameGate {
            required property var modelData
            visible: false
            ready: root.isDue(modelData)
            onOpenChanged: Qt.callLater(root.makeDuePart)
            onReadyChanged: if (ready && open) Qt.callLater(root.makeDuePart)
        }
    }
    // in a turn of the event loop, not on a Timer: a Timer runs with the next frame's animations,
    // so the part was made straight after that frame's drawing, in one stretch with it
    function makeDuePart() {
        for (let i = 0; i < barGates.count; ++i) {
            const gate = barGates.itemAt(i)
            if (gate && gate.open && root.isDue(gate.modelData)) {
                gate.modelData.setSource(gate.modelData.file, { host: root })
                return
            }
        }
    }

    Loader {
        id: top
        readonly property string file: "PlayerChromeTop.qml"
        anchors { left: parent.left; right: parent.right; top: parent.top
                  leftMargin: root.sideInset; rightMargin: root.sideInset; topMargin: root.compact ? 10 : 20 }
        height: 44
        visible: status === Loader.Ready
    }
    Loader {
        id: centre
        readonly property string file: "PlayerChromeCentre.qml"
        anchors.centerIn: parent
        visible: status === Loader.Ready
    }
    Loader {
        id: vodBar
        readonly property string file: "PlayerChromeVodBar.qml"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: root.sideInset; rightMargin: root.sideInset; bottomMargin: root.compact ? 10 : 20 }
        visible: status === Loader.Ready
        active: root.routeType !== "live"
    }
    Loader {
        id: liveBottom
        readonly property string file: "PlayerChromeLiveBar.qml"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: root.sideInset; rightMargin: root.sideInset; bottomMargin: root.compact ? 10 : 24 }
        visible: status === Loader.Ready
        active: root.routeType === "live"
    }
}
