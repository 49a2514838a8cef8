import QtQuick
import TavoroTV.Shared

// The scrolling view of the discovery pages' rails: a vertical list around the content with the
// given inset. Anchoring the focused control is a TV-layout behaviour and stays off here.
Flickable {
    id: root

    property bool anchoring: false
    property real inset: 0
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * inset
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
    }
}
