import QtQuick
import TavoroTV.Shared

// A cast member's card on a detail page's rail: the photo (a person icon until it loads), the
// name and the part.
Column {
    property var cardData: ({})
    property bool current: false
    width: 80
    spacing: 6
    Rectangle {
        width: 64
        height: 64
        radius: Theme.borderRadiusXs
        anchors.horizontalCenter: parent.horizontalCenter
        color: Theme.mediaSurface2
        clip: true
        MaterialIcon {
            anchors.centerIn: parent
            visible: photo.status !== Image.Ready
            name: "person"
            size: 28
            color: Theme.mediaTextDim
        }
        Image {
            id: photo
            anchors.fill: parent
            source: cardData.photo || ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }
    Text {
        width: parent.width
        text: cardData.name || ""
        color: Theme.mediaTextBright
        font: Theme.inter(Theme.fontSizeTiny, Font.Medium)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        width: parent.width
        visible: text.length > 0
        text: cardData.character || ""
        color: Theme.mediaOverlay(0.55)
        font: Theme.inter(Theme.fontSizeMicro, Font.Normal)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
