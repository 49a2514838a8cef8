import QtQuick
import TavoroTV.Shared

// The line between two rows of a card, indented 16 px at both ends.
Item {
    width: parent ? parent.width : 0
    height: 1
    Rectangle {
        x: 16
        width: parent.width - 32
        height: 1
        color: Theme.monoOverlay(0.07)
    }
}
