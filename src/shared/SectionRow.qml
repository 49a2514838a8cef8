import QtQuick
import TavoroTV.Shared

// A titled horizontal rail of cards: the title, 14 of space, and a strip exactly stripHeight
// tall that scrolls its cards sideways (wheel, trackpad or drag). Cards are built as they come
// into view and may draw beyond the strip when they grow.
Column {
    id: root

    property string title
    property alias model: list.model
    property alias delegate: list.delegate
    property real itemSpacing: 14
    property real stripHeight: 200
    readonly property alias list: list

    spacing: 14

    Text {
        width: root.width
        leftPadding: 28
        rightPadding: 28
        text: root.title
        font: Theme.inter(20, Font.Medium)
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }

    ListView {
        id: list
        width: root.width
        height: root.stripHeight
        orientation: ListView.Horizontal
        spacing: root.itemSpacing
        leftMargin: 28
        rightMargin: 28
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalFlick
        reuseItems: true
        cacheBuffer: 0
    }
}
