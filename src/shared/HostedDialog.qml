import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The base of a dialog opened through Dialogs: modal over a scrim, centred; Escape and a click on
// the scrim close it with no result (cancel); finish(value) closes it with that result.
Popup {
    id: dialog

    // what the opener gets back; undefined is a cancel
    property var result

    function finish(value) {
        dialog.result = value
        dialog.close()
    }

    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
}
