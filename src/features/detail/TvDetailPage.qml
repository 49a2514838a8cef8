import QtQuick
import TavoroTV.Framework
import TavoroTV.Shared
import TavoroTV.Detail

// The television-style detail page: backdrop and scrims in the page colour, the back badge, the
// hero with the credits beside it, and the body sections below, scrolled by the arrow keys.
// Focus entering the top block (badge or actions) brings the page back to its top.
Item {
    id: root

    property color backgroundColor: Theme.mediaBackground
    property string backdropUrl
    property string backdropFallbackUrl
    property bool posterFallback: false
    property string title
    property string genres
    property string overview
    property var metadata: []
    property string rating
    property string sourceLabel
    property string castLabel
    property var cast: []
    property string directorLabel
    property string director
    property alias actions: bar.actions
    // arrow down from the actions: typically TvFocus.focusFirstMounted([first body row, ...])
    property alias navigateDown: bar.navigateDown
    // the status line the page shows under the actions
    property alias actionStatus: bar.status
    default property alias sections: body.data

    readonly property alias flickable: flick
    readonly property alias actionBar: bar
    readonly property alias backBadge: badge
    // the hero's texts and the credits are made (see below)
    readonly property bool whole: partsMade >= partTypes.files.length
    readonly property real viewportHeight: height
    // nothing behind the page shows through it
    readonly property bool opaque: backgroundColor.a >= 1

    // the keys to the first action; asked for before the bar has made its buttons (a frame
    // after the page), the first takes them once it is made
    property bool heroFocusWanted: false
    function focusHero() {
        const first = bar.firstButton
        root.heroFocusWanted = !first
        if (first)
            first.forceActiveFocus()
        return !!first
    }
    function takeFocus() { root.focusHero() }
    Connections {
        target: bar
        function onFirstButtonChanged() {
            if (root.heroFocusWanted && bar.firstButton)
                root.focusHero()
        }
    }

    signal closeRequested()

    // Places the sections now, as the columns would for the next frame (a section just made).
    function layOutNow() {
        body.forceLayout()
        column.forceLayout()
    }
    function scrollToTop() {
        if (flick.contentY > 0)
            TvFocus.animateContentY(flick, 0, 220)
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
        Behavior on color { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }

    TvModalScrollShortcuts {
        anchors.fill: parent
        flickable: flick

        // sections that arrive late never push the focused one away; the keys in the top block
        // hold the page at its top, where that block grows with the page (a page made smaller
        // than its window scrolled down by the difference to keep its first action in place)
        FocusAnchoredScrollView {
            id: flick
            objectName: "tvDetailScroll"
            anchors.fill: parent
            anchoring: !topBlock.activeFocus
            contentHeight: column.height
            clip: true

            TvDetailBackdropLayer {
                width: flick.width
                height: root.viewportHeight
                imageUrl: root.backdropUrl
                fallbackUrl: root.backdropFallbackUrl
                posterFallback: root.posterFallback
                color: root.backgroundColor
            }

            Column {
                id: column
                width: flick.width

                FocusScope {
                    id: topBlock
                    objectName: "tvDetailTopBlock"
                    width: parent.width
                    height: Math.max(0, root.viewportHeight - 64)
                    activeFocusOnTab: false
                    onActiveFocusChanged: if (activeFocus) root.scrollToTop()

                    TvDetailBackBadge {
                        id: badge
                        objectName: "tvDetailBackBadge"
                        x: root.LayoutMirroring.enabled ? parent.width - 48 - width : 48
                        y: 48
                        onCloseRequested: root.closeRequested()
                    }
                    Item {
                        id: heroRow
                        x: 48
                        width: parent.width - 96
                        anchors { top: badge.bottom; bottom: parent.bottom; bottomMargin: 18 }
                        readonly property real share: (width - 40) / 16

                        // the actions, made with the page, where the keys land first; the
                        // hero's texts stand above them
                        TvDetailActionBar {
                            id: bar
                            objectName: "tvDetailActionBar"
                            width: heroRow.share * 11
                            x: root.LayoutMirroring.enabled ? heroRow.width - width : 0
                            anchors.bottom: parent.bottom
                        }
                        Loader {
                            id: heroPart
                            width: bar.width
                            x: bar.x
                            anchors { bottom: bar.top; bottomMargin: 14 }
                        }
                        Loader {
                            id: creditsPart
                            width: heroRow.share * 5
                            x: root.LayoutMirroring.enabled ? 0 : heroRow.width - width
                            anchors { bottom: parent.bottom; bottomMargin: 24 }
                        }
                    }
                }

                Column {
                    id: body
                    objectName: "tvDetailBody"
                    x: 48
                    width: parent.width - 96
                    bottomPadding: 48
                    // sections narrower than the page stand at the start: the right when mirrored
                    onChildrenChanged: {
                        for (let i = 0; i < children.length; ++i)
                            children[i].anchors.left = body.left
                    }
                }
            }
        }
    }

    // The hero's texts and then the credits are made after the page's first frame, one a frame
    // once its type is read: made with the page, they (and the blurred shadow they had then)
    // held the UI thread for more than a frame of its open. Their types are read in turns, one
    // file a turn (named here, they were read with the page). Not by asynchronous Loaders: their
    // incubation goes with the window's frames and timers.
    property int partsMade: 0
    function makeNextPart() {
        const step = root.partsMade
        if (step >= partTypes.readCount || step >= partTypes.files.length)
            return
        if (step === 0) {
            heroPart.setSource(partTypes.files[0], {
                objectName: "tvDetailHero",
                title: Qt.binding(function() { return root.title }),
                genres: Qt.binding(function() { return root.genres }),
                overview: Qt.binding(function() { return root.overview }),
                metadata: Qt.binding(function() { return root.metadata }),
                rating: Qt.binding(function() { return root.rating }),
                sourceLabel: Qt.binding(function() { return root.sourceLabel })
            })
        } else {
            creditsPart.setSource(partTypes.files[1], {
                objectName: "tvDetailCredits",
                castLabel: Qt.binding(function() { return root.castLabel }),
                cast: Qt.binding(function() { return root.cast }),
                directorLabel: Qt.binding(function() { return root.directorLabel }),
                director: Qt.binding(function() { return root.director })
            })
        }
        root.partsMade = step + 1
    }
    TypesInTurns {
        id: partTypes
        readonly property var files: ["TvDetailHero.qml", "TvDetailCredits.qml"]
        sources: files
    }
    // the next part once a frame with the last one made is out, in a turn of its own after it
    Repeater {
        model: partTypes.files.length
        FrameGate {
            required property int index
            visible: false
            apart: true
            ready: root.partsMade === index && partTypes.readCount > index
            onOpenChanged: partTurn.start()
        }
    }
    Timer {
        id: partTurn
        interval: 0
        onTriggered: root.makeNextPart()
    }
}
