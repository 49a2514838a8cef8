import QtQuick

// Whether a view's content is moving under the pointer, or was a moment ago: a wheel, keys or a
// drag. Cards in it stop following a still pointer meanwhile (GlassCard.hoverPaused), and the
// one under it lifts once the view rests.
QtObject {
    id: rest

    property Flickable view: null
    readonly property bool scrolling: moving

    // set by each move and cleared by the timer: a timer's restart stops and starts it, and a
    // binding to its running would flip every card twice a frame while the view scrolls
    property bool moving: false
    property double lastMove: 0
    readonly property int restAfter: 150
    readonly property Timer pause: Timer {
        interval: rest.restAfter
        onTriggered: {
            // a timer keeps the animation clock, which runs ahead of the wall clock when frames
            // come late: the view rests once the time has really passed
            const left = rest.lastMove + rest.restAfter - Date.now()
            if (left > 1) {
                interval = left
                restart()
                return
            }
            // and once a whole frame has come without a move: a UI thread held past the rest
            // leaves the view's animation mid-way, and its next step moves the view on (the
            // threaded render loop steps animations after a frame's afterAnimating)
            const shown = rest.view ? rest.view.Window.window : null
            if (!shown || !shown.visible) {
                rest.moving = false
                return
            }
            rest.framesStill = 0
            rest.restDue = true
            rest.marker.update()
        }
    }
    property bool restDue: false
    property int framesStill: 0
    readonly property Connections frames: Connections {
        target: rest.restDue && rest.view ? rest.view.Window.window : null
        function onAfterAnimating() {
            if (!rest.restDue)
                return
            if (++rest.framesStill < 2) {
                Qt.callLater(rest.markChange)
                return
            }
            rest.restDue = false
            rest.moving = false
            // Qt tells handlers what is under a still pointer only in a frame with a change in
            // it: the card under the pointer learns it at once, not at the pointer's next move
            Qt.callLater(rest.markChange)
        }
    }
    readonly property Rectangle marker: Rectangle {
        parent: rest.view
        visible: false
        width: 0
        height: 0
    }
    readonly property Connections moves: Connections {
        target: rest.view
        function onContentYChanged() { rest.moved() }
        function onContentXChanged() { rest.moved() }
    }
    function markChange() { rest.marker.update() }
    function moved() {
        rest.restDue = false
        rest.moving = true
        rest.lastMove = Date.now()
        rest.pause.interval = rest.restAfter
        rest.pause.restart()
    }
}
