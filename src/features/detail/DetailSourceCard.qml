import QtQuick
import TavoroTV.Shared

// Another source of the same title on a detail page's rail: cover, name (with its language
// flag) and up to four tags coloured by kind. Focus lifts it and rings it (television layout only).
Rectangle {
    property var cardData: ({})
    property bool current: false
    property bool tvLayout: false
    readonly property real focusScale: tvLayout ? 1.04 : 1
    readonly property real focusRadius: radius
    readonly property bool focusRing: true
    // shown until the cover loads
    property string placeholderIcon: "movie"
    radius: Theme.borderRadiusXs
    color: Theme.mediaOverlay(current ? 0.1 : 0.04)
    Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
    Row {
        x: 10
        y: 8
        spacing: 10
        Rectangle {
            width: 52
            height: 76
            radius: Theme.borderRadiusThumb
            color: Theme.mediaSurface
            clip: true
            MaterialIcon {
                anchors.centerIn: parent
                visible: thumb.status !== Image.Ready
                name: placeholderIcon
                size: 22
                color: Theme.mediaTextDim
            }
            Image {
                id: thumb
                anchors.fill: parent
                source: cardData.poster || ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
        Column {
            width: 240 - 20 - 52 - 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Row {
                width: parent.width
                spacing: 8
                Text {
                    id: flag
                    visible: text.length > 0
                    text: cardData.flag || ""
                    font.pixelSize: Theme.fontSizeBodyLarge
                }
                Text {
                    width: parent.width - (flag.visible ? flag.width + 8 : 0)
                    text: cardData.name || ""
                    color: Theme.mediaTextBright
                    font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Flow {
                width: parent.width
                spacing: 5
                Repeater {
                    model: cardData.tags || []
                    delegate: Rectangle {
                        required property var modelData
                        width: tagText.implicitWidth + 12
                        height: tagText.implicitHeight + 4
                        radius: Theme.borderRadiusTag
                        color: Theme.sourceTagFill(modelData.kind)
                        Text {
                            id: tagText
                            anchors.centerIn: parent
                            text: modelData.text
                            color: Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeMicro, Font.Medium)
                        }
                    }
                }
            }
        }
    }
}
