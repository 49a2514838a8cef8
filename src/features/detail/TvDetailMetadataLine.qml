import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// One line: the items joined with " · ", then a star and the rating; the items give way first.
Item {
    id: root

    property var items: []
    property string rating
    readonly property color tone: Theme.mediaOverlay(0.78)
    readonly property font lineFont: Theme.inter(Theme.fontSizeCaptionPlus, 600)

    implicitHeight: itemsText.implicitHeight
    implicitWidth: itemsText.implicitWidth + ratingRow.implicitWidth

    Row {
        anchors.fill: parent
        Text {
            id: itemsText
            objectName: "metadataItems"
            width: Math.min(implicitWidth, root.width - ratingRow.implicitWidth)
            text: TvDetailText.metadataText(root.items)
            font: root.lineFont
            color: root.tone
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Row {
            id: ratingRow
            visible: root.rating.length > 0
            Text { text: root.items.length > 0 ? "   " : ""; font: root.lineFont; color: root.tone }
            MaterialIcon {
                objectName: "ratingStar"
                name: "star"
                size: 13
                color: root.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            Text { objectName: "ratingText"; text: " " + root.rating; font: root.lineFont; color: root.tone }
        }
    }
}
