import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// The feeds of a match to choose from: one row per feed (its label and its channels); a pick
// answers its index, Escape or a click outside answers nothing. Arrow keys move, Enter picks.
HostedDialog {
    id: dialog

    property string title
    property string message
    property var feeds: []
    // a page whose guide may still reorder this match's feeds while the picker is open
    property QtObject updates: null
    property string fixtureId

    Connections {
        target: dialog.updates
        ignoreUnknownSignals: true
        function onFeedsUpdated(id, message, feeds) {
            if (id !== dialog.fixtureId)
                return
            dialog.message = message
            dialog.feeds = feeds
        }
    }

    objectName: "sportsFeedPicker"
    padding: 20
    width: parent ? Math.min(460, parent.width - 32) : 460
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Rectangle { radius: Theme.borderRadiusDialog; color: Theme.dialogSurface; border.color: Theme.border }

    contentItem: Column {
        spacing: 12
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: L10n.tr("sportsPickFeed")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            width: parent.width
            text: dialog.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            width: parent.width
            visible: dialog.message.length > 0
            text: dialog.message
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }
        ListView {
            id: list
            objectName: "sportsFeedList"
            width: parent.width
            height: Math.min(contentHeight, 360)
            clip: true
            spacing: 6
            model: dialog.feeds
            focus: true
            keyNavigationEnabled: true
            Keys.onReturnPressed: dialog.finish(list.currentIndex)
            Keys.onEnterPressed: dialog.finish(list.currentIndex)
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "sportsFeed" + index
                width: ListView.view.width
                height: 56
                radius: Theme.borderRadiusSm
                color: ListView.isCurrentItem && list.activeFocus ? Theme.selectedFill
                     : mouse.containsMouse ? Theme.monoOverlay(0.08) : Theme.monoOverlay(0.04)
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 12
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "live_tv"
                        size: 20
                        color: row.ListView.isCurrentItem && list.activeFocus ? Theme.contentOnSelectedFill : Theme.accent
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 44
                        Text {
                            width: parent.width
                            text: row.modelData.label
                            elide: Text.ElideRight
                            color: row.ListView.isCurrentItem && list.activeFocus ? Theme.contentOnSelectedFill : Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeBodyLarge
                            font.weight: Font.Medium
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            width: parent.width
                            text: row.modelData.detail
                            elide: Text.ElideRight
                            color: row.ListView.isCurrentItem && list.activeFocus ? Theme.contentOnSelectedFill : Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeLabel
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.finish(row.index)
                }
            }
        }
    }
}
