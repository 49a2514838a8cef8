import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One programme of the catch-up dialog on dark glass. An ended programme: its start and end
// times, a divider, the title and a play badge. The programme on air: a red "On now" line with
// its times, the title, its progress and the pill that plays it from its start. The whole card
// is the tap target; it grows a little while focused and shrinks while pressed.
Item {
    id: card

    property string title
    property string startLabel
    property string endLabel
    property bool onAir: false
    property real progress: 0
    property real timeColumnWidth: 52
    property bool focused: false
    readonly property bool highlighted: hover.hovered || tap.pressed || focused

    signal tapped()

    implicitHeight: onAir ? onAirColumn.implicitHeight + 28 : 64
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: card.title

    scale: tap.pressed ? 0.97 : card.focused ? 1.02 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: card.tapped() }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusControl
        color: Theme.mediaOverlay(card.highlighted ? 0.14 : 0.07)
        border.width: card.focused ? 2 : 1
        border.color: card.focused ? Theme.mediaText : Theme.mediaOverlay(0.08)
        Behavior on color { ColorAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
    }

    // an ended programme
    Row {
        visible: !card.onAir
        anchors { fill: parent; leftMargin: 14; rightMargin: 12 }
        spacing: 12
        Column {
            width: card.timeColumnWidth
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: card.startLabel
                font: Theme.inter(Theme.fontSizeBody, Font.Bold)
                color: Theme.mediaText
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: card.endLabel
                font: Theme.inter(Theme.fontSizeLabel)
                color: Theme.mediaTextDim
                horizontalAlignment: Text.AlignLeft
            }
        }
        Rectangle { width: 1; height: parent.height - 24; anchors.verticalCenter: parent.verticalCenter; color: Theme.mediaOverlay(0.14) }
        Text {
            width: parent.width - card.timeColumnWidth - 1 - playBadge.width - 36
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            font: Theme.inter(Theme.fontSizeBody, Font.Medium)
            color: Theme.mediaText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            id: playBadge
            width: 36
            height: 36
            radius: Theme.borderRadiusSmPlus
            anchors.verticalCenter: parent.verticalCenter
            color: card.highlighted ? Theme.mediaTextBright : Theme.mediaOverlay(0.12)
            Behavior on color { ColorAnimation { duration: Theme.durationSnap } }
            MaterialIcon {
                anchors.centerIn: parent
                name: "play_arrow"
                size: 20
                color: card.highlighted ? Theme.videoBackground : Theme.mediaText
            }
        }
    }

    // the programme on air
    Column {
        id: onAirColumn
        visible: card.onAir
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 10
        Row {
            width: parent.width
            spacing: 6
            CatchupOnAirDot { objectName: "catchupOnAirDot"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: onNowLabel
                text: L10n.tr("catchupOnAirNow").toUpperCase()
                font: Theme.inter(Theme.fontSizeCaption, Font.Bold, 0.6)
                color: Theme.liveDot
            }
            Text {
                width: parent.width - onNowLabel.implicitWidth - 13
                text: card.startLabel + " - " + card.endLabel
                font: Theme.inter(Theme.fontSizeLabel)
                color: Theme.mediaTextMuted
                horizontalAlignment: Text.AlignRight
            }
        }
        Text {
            width: parent.width
            text: card.title
            font: Theme.inter(Theme.fontSizeSubtitle, Font.Bold)
            color: Theme.mediaText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            width: parent.width
            height: 3
            radius: Theme.borderRadiusTrack
            color: Theme.mediaOverlay(0.14)
            Rectangle {
                // from the reading side: the anchor mirrors in right-to-left languages
                anchors.left: parent.left
                width: parent.width * Math.max(0, Math.min(1, card.progress))
                height: parent.height
                radius: Theme.borderRadiusTrack
                color: Theme.liveDot
            }
        }
        Rectangle {
            // a Column does not mirror its children
            x: L10n.mirrored ? parent.width - width : 0
            width: startOverRow.implicitWidth + 28
            height: 34
            radius: Theme.borderRadiusPill
            color: Theme.mediaTextBright
            Row {
                id: startOverRow
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon { name: "replay"; size: 17; color: Theme.videoBackground; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: L10n.tr("catchupStartOver")
                    font: Theme.inter(Theme.fontSizeBodySmall, Font.DemiBold)
                    color: Theme.videoBackground
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
