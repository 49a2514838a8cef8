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
    readonly property Timer pause: Timer {
        interval: 150
        onTriggered: rest.moving = false
    }
    readonly property Connections moves: Connections {
        target: rest.view
        function onContentYChanged() { rest.moved() }
        function onContentXChanged() { rest.moved() }
    }
    function moved() {
        rest.moving = true
        rest.pause.restart()
    }
}
