import QtQuick
import TavoroTV.Shared

// Notes in the given order: each a version chip and its lines; bullet lines get a glowing dot
// in the palette colour of their slot, aligned to the middle of the first text line.
Column {
    id: list

    required property var notes
    readonly property var palette: Theme.releaseNoteColors
    spacing: 22

    Repeater {
        model: list.notes
        delegate: Column {
            id: block
            required property var modelData
            width: list.width
            spacing: 10

            Rectangle {
                objectName: "releaseVersionTag"
                anchors.left: parent.left
                width: tag.implicitWidth + 20
                height: tag.implicitHeight + 8
                radius: height / 2
                color: Theme.monoOverlay(0.06)
                border.width: 1
                border.color: Theme.monoOverlay(0.12)
                Text {
                    id: tag
                    anchors.centerIn: parent
                    text: block.modelData.version
                    color: Theme.text
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel; font.weight: Font.DemiBold
                }
            }
            Repeater {
                model: block.modelData.lines
                delegate: Item {
                    id: lineItem
                    required property var modelData
                    readonly property bool dotted: modelData.accent >= 0
                    width: block.width
                    height: lineText.implicitHeight

                    Rectangle {
                        visible: lineItem.dotted
                        width: 7; height: 7; radius: width / 2
                        anchors.left: parent.left
                        y: 15 * 1.45 / 2 - 3.5
                        color: lineItem.dotted ? list.palette[lineItem.modelData.accent] : "transparent"
                        Rectangle {
                            anchors.centerIn: parent
                            width: 15; height: 15; radius: width / 2
                            color: parent.color
                            opacity: 0.22
                            z: -1
                        }
                    }
                    Text {
                        id: lineText
                        anchors { left: parent.left; leftMargin: lineItem.dotted ? 19 : 0; right: parent.right }
                        horizontalAlignment: Text.AlignLeft
                        text: lineItem.modelData.text
                        color: Theme.withAlpha(Theme.text, 0.88)
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge
                        lineHeight: 1.45
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
