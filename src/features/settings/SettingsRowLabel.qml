import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// A row's title (with the cloud mark of a synced setting after it) and its optional subtitle.
Column {
    id: label

    property string title
    property string subtitle
    property bool synced: false
    property color titleColor: Theme.text
    property color subtitleColor: Theme.textDim

    spacing: 4

    Item {
        width: label.width
        height: titleText.height
        Text {
            id: titleText
            anchors.left: parent.left
            width: Math.min(implicitWidth, label.width - (label.synced ? 22 : 0))
            text: label.title
            horizontalAlignment: Text.AlignLeft
            color: label.titleColor
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        MaterialIcon {
            objectName: "syncedMark"
            visible: label.synced
            anchors.left: titleText.right
            anchors.leftMargin: 7
            anchors.bottom: titleText.bottom
            anchors.bottomMargin: 1
            name: "cloud"
            size: 15
            color: Theme.textDim
            ToolTipArea { anchors.fill: parent; text: L10n.tr("settingsSyncedAcrossDevices") }
        }
    }
    Text {
        visible: label.subtitle.length > 0
        width: label.width
        text: label.subtitle
        horizontalAlignment: Text.AlignLeft
        color: label.subtitleColor
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
        lineHeight: 1.2
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
