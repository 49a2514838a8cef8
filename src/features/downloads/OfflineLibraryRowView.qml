import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One row of an offline library page: a section header, or the artwork box (48 × 72, radius 6)
// with a title, a subtitle and a status line (transfer or watch progress with its thin bar), and
// on the trailing side a play symbol, a chevron, a cancel button or, while selecting, the mark.
Item {
    id: row

    required property string rowId
    required property string kind
    required property string title
    required property string subtitle
    required property string posterUrl
    required property string status
    required property string statusText
    required property real progress
    required property bool selectable
    required property bool selected
    property bool selecting: false
    property bool current: false

    readonly property bool header: kind === "header"
    readonly property bool transfer: kind === "transfer"

    signal activated()
    signal longPressed()
    signal cancelRequested()

    objectName: "offlineRow_" + rowId
    height: header ? 44 : 88
    Accessible.role: header ? Accessible.Heading : Accessible.Button
    Accessible.name: title

    Text {
        visible: row.header
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        text: row.title
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.6
    }

    Rectangle {
        visible: !row.header
        anchors.fill: parent
        radius: Theme.borderRadius
        color: row.selecting && row.selected ? Theme.withAlpha(Theme.accent, 0.16)
             : (mouse.containsMouse || row.current ? Theme.monoOverlay(0.05) : "transparent")
        border.width: row.current ? 2 : 0
        border.color: Theme.accent
    }

    MouseArea {
        id: mouse
        visible: !row.header
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: row.transfer && !row.selecting ? Qt.ArrowCursor : Qt.PointingHandCursor
        pressAndHoldInterval: 500
        onClicked: row.activated()
        onPressAndHold: row.longPressed()
    }

    Item {
        id: artwork
        visible: !row.header
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 72
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusTag
            color: Theme.monoOverlay(0.08)
            MaterialIcon { anchors.centerIn: parent; name: "movie"; size: 22; color: Theme.textDim }
        }
        Image {
            id: poster
            visible: false
            source: row.posterUrl
            sourceSize.width: 144
            asynchronous: true
        }
        // the artwork keeps the box's rounded corners
        ShapeImage {
            objectName: "rowPoster"
            anchors.fill: parent
            visible: poster.status === Image.Ready
            source: poster
            radius: Theme.borderRadiusTag
            fillMode: ShapeImage.Cover
        }
    }

    Column {
        visible: !row.header
        anchors.left: artwork.right
        anchors.leftMargin: 14
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeSubtitle
            font.weight: Font.Medium
        }
        Text {
            width: parent.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
        }
        Text {
            objectName: "statusText"
            width: parent.width
            visible: row.statusText.length > 0
            text: row.statusText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            color: row.status === "watched" ? Theme.textMuted : Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
        }
        ProgressLine {
            width: parent.width
            height: 3
            visible: row.status.length > 0
            value: row.progress
            indeterminate: row.status === "waiting"
            color: Theme.monoOverlay(0.12)
            fillColor: row.status === "watched" ? Theme.textMuted : Theme.accent
        }
    }

    Item {
        id: trailing
        visible: !row.header
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40

        MaterialIcon {
            anchors.centerIn: parent
            visible: !row.selecting && (row.kind === "movie" || row.kind === "episode")
            name: "play_arrow"
            size: 24
            color: Theme.text
        }
        MaterialIcon {
            anchors.centerIn: parent
            visible: !row.selecting && (row.kind === "series" || row.kind === "season")
            name: L10n.mirrored ? "chevron_left" : "chevron_right"
            size: 24
            color: Theme.textMuted
        }
        Item {
            objectName: "cancelTransfer"
            anchors.fill: parent
            visible: !row.selecting && row.transfer
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: cancelMouse.containsMouse ? Theme.monoOverlay(0.08) : "transparent"
            }
            MaterialIcon { anchors.centerIn: parent; name: "close"; size: 20; color: Theme.text }
            MouseArea {
                id: cancelMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: row.cancelRequested()
            }
            ToolTipArea { text: L10n.tr("actionCancelDownload"); hovered: cancelMouse.containsMouse }
        }
        MaterialIcon {
            objectName: "selectionMark"
            anchors.centerIn: parent
            visible: row.selecting && row.selectable
            name: row.selected ? "check_circle" : "radio_button_unchecked"
            size: 24
            color: row.selected ? Theme.accent : Theme.textMuted
        }
    }
}
