import QtQuick

// Whether a view's content is moving under the pointer, or was a moment ago: a wheel, keys or a
// drag. Cards in it stop following a still pointer meanwhile (GlassCard.hoverPaused), and the
// one under it lifts once the view rests.
QtObject {
    id: rest

    property Flickable view: null
    readonly property bool scrolling: pause.running

    readonly property Timer pause: Timer { interval: 150 }
    readonly property Connections moves: Connections {
        target: rest.view
        function onContentYChanged() { rest.pause.restart() }
        function onContentXChanged() { rest.pause.restart() }
    }
}
