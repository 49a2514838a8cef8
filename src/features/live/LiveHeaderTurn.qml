import QtQuick

// Whether a view shows its sort header: `wanted` at once for another selection, but for a search
// of the same one (which takes the header away, or brings it back when cleared) with the
// window's next frame. A search's first letter moved the view for the header within the letter's
// own work (the search and the matches' first rebinds), past a frame's time; the change still
// comes before that frame is laid out, so the frame looks the same.
Item {
    id: turn

    required property bool wanted
    // the selection the header belongs to
    required property string selection
    property bool shown: false
    property string shownSelection

    // a change waited for the frame: the view goes back to its top with the header's new room
    signal turned()

    Component.onCompleted: { shown = wanted; shownSelection = selection }
    function follow() {
        if (shown === wanted && shownSelection === selection)
            return
        const later = turn.Window.window !== null && shownSelection === selection
        shownSelection = selection
        if (later) {
            turn.Window.window.requestUpdate()
        } else {
            shown = wanted
        }
    }
    onWantedChanged: follow()
    onSelectionChanged: follow()
    Connections {
        target: turn.Window.window
        enabled: turn.shown !== turn.wanted
        function onAfterAnimating() {
            turn.shown = turn.wanted
            turn.turned()
        }
    }
}
