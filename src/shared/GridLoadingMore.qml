import QtQuick
import TavoroTV.Shared

// The footer row of a movie or series grid while its next page loads.
Item {
    implicitHeight: 64
    width: parent ? parent.width : 0

    SpinnerArc {
        anchors.centerIn: parent
        width: 28
        height: 28
        strokeWidth: 2
        color: Theme.accent
    }
}
