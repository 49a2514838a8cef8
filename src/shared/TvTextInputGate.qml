import QtQuick
import TavoroTV.Shared

// What the screens' text inputs share. On the desktop layout nothing: the field types at once
// and every key goes on to the field and to the caller's own key handlers. In the television
// layout typing waits until select or enter opens the field and ends with escape or back; while
// it is closed the arrows go to `navigate` or move focus on, and no text is typed.
QtObject {
    id: gate

    property Item field
    property bool tvLayout: false
    property bool readOnly: false
    // function(key): true when the caller moved focus itself
    property var navigate: null
    property bool editing: false
    readonly property bool effectiveReadOnly: readOnly || (tvLayout && !editing)

    function handleKey(event) {
        if (!tvLayout)
            return
        if (editing) {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                editing = false
                event.accepted = true
            }
            return
        }
        if (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (!readOnly && !event.isAutoRepeat)
                editing = true
            event.accepted = true
            return
        }
        if (TvFocus.isDirectional(event.key)) {
            if (typeof navigate === "function" && navigate(event.key)) {
                event.accepted = true
                return
            }
            event.accepted = !event.isAutoRepeat && TvFocus.moveFocus(TvFocus.focusRoot(field), event.key)
            return
        }
        // a closed field types nothing
        if (event.text.length > 0)
            event.accepted = true
    }

    readonly property Connections focusWatch: Connections {
        target: gate.field
        function onActiveFocusChanged() {
            if (gate.field && !gate.field.activeFocus)
                gate.editing = false
        }
    }
}
