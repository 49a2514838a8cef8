import QtQuick
import TavoroTV.Shared

// The frame of the screens' text inputs: a faint fill in the theme's ink, a hairline that turns
// into the accent ring while the field has keyboard focus.
Rectangle {
    property Item field

    implicitWidth: 200
    implicitHeight: 40
    radius: 10
    color: Theme.monoOverlay(field && field.enabled ? 0.06 : 0.03)
    border.width: field && field.activeFocus ? 2 : 1
    border.color: field && field.activeFocus ? Theme.accent : Theme.monoOverlay(0.14)
}
