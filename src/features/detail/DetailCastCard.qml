import QtQuick
import TavoroTV.Shared

// A cast member's card on a detail page's rail: the photo (a person icon until it loads), the
// name and the part. Focus lifts it and rings the photo (television layout only).
Column {
    id: card
    property var cardData: ({})
    property bool current: false
    property bool tvLayout: false
    readonly property real focusScale: tvLayout ? 1.055 : 1
    readonly property real focusRadius: Theme.borderRadiusXs
    width: 80
    spacing: 6
    TvPosterFocusRing {
        objectName: "castPhotoRing"
        width: 64
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        tvLayout: card.tvLayout
        radius: Theme.borderRadiusXs
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusXs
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
                source: card.cardData.photo || ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
    }
    Text {
        width: parent.width
        text: card.cardData.name || ""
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
        text: card.cardData.character || ""
        color: Theme.mediaOverlay(0.55)
        font: Theme.inter(Theme.fontSizeMicro, Font.Normal)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
