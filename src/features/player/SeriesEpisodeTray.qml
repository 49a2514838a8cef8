import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The episode tray of a playing series: the picture dimmed, a panel at the bottom with the
// series name, "Episodes" and (for several seasons) a season selector, and one row of episode
// cards opened at the playing one. Arrow keys walk the cards in reading direction, Enter or a
// click plays one, Escape or a click on the dimmed picture closes.
Item {
    id: tray

    property SeriesEpisodeTrayModel model
    property bool compact: false
    readonly property real panelHeight: Math.max(300, Math.min(420, height * 0.44))
    readonly property real thumbHeight: 184 * 9 / 16

    signal closeRequested()
    signal episodeChosen(int queueIndex)

    objectName: "seriesEpisodeTray"

    function focusRow() {
        row.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim(0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: tray.closeRequested()
        }
    }

    Item {
        id: panel
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: tray.compact ? 8 : 24; rightMargin: tray.compact ? 8 : 24; bottomMargin: tray.compact ? 8 : 20 }
        height: tray.panelHeight
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadius
            color: Theme.episodeTraySurface
            border.width: 1
            border.color: Theme.mediaOverlay(0.08)
        }
        // taps on the panel stay in it
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20; topMargin: 16 }
            height: 44
            Column {
                anchors { left: parent.left; right: selector.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "episodeTraySeriesName"
                    width: parent.width
                    text: tray.model ? tray.model.seriesName : ""
                    color: Theme.mediaTitle
                    font: Theme.inter(Theme.fontSizeTitle, 700)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    width: parent.width
                    text: L10n.tr("playerEpisodeList")
                    color: Theme.mediaOverlay(0.6)
                    font: Theme.inter(Theme.fontSizeBodySmall, 500)
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Row {
                id: selector
                anchors { right: closeButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                visible: tray.model && tray.model.selectorShown
                spacing: 4
                Repeater {
                    model: tray.model ? tray.model.seasons : []
                    delegate: Rectangle {
                        required property var modelData
                        readonly property bool selected: tray.model && tray.model.shownSeason === modelData
                        objectName: "episodeTraySeason_" + modelData
                        width: seasonText.implicitWidth + 24
                        height: 32
                        radius: Theme.borderRadiusSm
                        color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(seasonHover.hovered ? 0.16 : 0.08)
                        Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                        Text {
                            id: seasonText
                            anchors.centerIn: parent
                            text: L10n.tr("offlineLibrarySeason", [modelData])
                            color: parent.selected ? Theme.videoBackground : Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeBodySmall, 600)
                        }
                        HoverHandler { id: seasonHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: { tray.model.selectSeason(modelData); tray.focusRow() } }
                    }
                }
            }
            PlayerIconButton {
                id: closeButton
                objectName: "episodeTrayClose"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                glyph: "close"
                iconSize: 22
                buttonSize: 36
                tooltip: L10n.tr("closeAction")
                onTapped: tray.closeRequested()
            }
        }

        ListView {
            id: row
            objectName: "episodeTrayRow"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 12 }
            orientation: ListView.Horizontal
            spacing: 18
            leftMargin: 20
            rightMargin: 20
            bottomMargin: 16
            clip: true
            focus: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            highlightMoveDuration: Theme.durationShort
            highlightRangeMode: ListView.NoHighlightRange
            model: tray.model ? tray.model.cards : null
            // a new season or a new set of cards opens at the playing episode
            property string scrollKey: ""
            function openAtPlaying() {
                const playing = tray.model ? tray.model.playingCard : -1
                const key = playing + ":" + count + ":" + height.toFixed(1)
                if (key === scrollKey)
                    return
                scrollKey = key
                currentIndex = Math.max(0, playing)
                positionViewAtIndex(currentIndex, ListView.Beginning)
            }
            onCountChanged: Qt.callLater(openAtPlaying)
            onHeightChanged: Qt.callLater(openAtPlaying)
            Component.onCompleted: Qt.callLater(openAtPlaying)
            Connections {
                target: tray.model
                function onChanged() { Qt.callLater(row.openAtPlaying) }
            }
            Keys.onReturnPressed: if (currentItem) tray.episodeChosen(currentItem.queueIndex)
            Keys.onEnterPressed: if (currentItem) tray.episodeChosen(currentItem.queueIndex)
            Keys.onEscapePressed: tray.closeRequested()
            Keys.onUpPressed: tray.closeRequested()
            // a wheel with only vertical movement scrolls the row sideways
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse
                onWheel: function(event) {
                    const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                    if (delta === 0)
                        return
                    const maxX = Math.max(row.originX, row.originX + row.contentWidth - row.width + row.leftMargin + row.rightMargin)
                    row.contentX = Math.max(row.originX - row.leftMargin, Math.min(maxX, row.contentX - delta))
                }
            }

            delegate: Item {
                id: card
                required property int index
                required property int queueIndex
                required property int number
                required property string title
                required property string synopsis
                required property string stillUrl
                required property bool playing
                readonly property bool lit: cardHover.hovered || (ListView.isCurrentItem && row.activeFocus)
                objectName: "episodeCard_" + queueIndex
                width: 400
                height: row.height - row.bottomMargin

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusSm
                    color: Theme.mediaOverlay(card.playing ? 0.10 : card.lit ? 0.075 : 0.05)
                    border.width: card.ListView.isCurrentItem && row.activeFocus ? 2 : 0
                    border.color: Theme.mediaOverlay(0.7)
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                }
                HoverHandler { id: cardHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: tray.episodeChosen(card.queueIndex) }

                Item {
                    anchors { fill: parent; margins: 14 }
                    Item {
                        id: cardHeader
                        width: parent.width
                        height: tray.thumbHeight
                        Item {
                            id: thumb
                            width: tray.thumbHeight * 16 / 9
                            height: tray.thumbHeight
                            Rectangle {
                                anchors.fill: parent
                                radius: Theme.borderRadiusTile
                                color: Theme.mediaOverlay(0.06)
                                visible: still.status !== Image.Ready
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    name: "movie"
                                    size: 36
                                    color: Theme.mediaOverlay(0.35)
                                }
                            }
                            Image {
                                id: still
                                anchors.fill: parent
                                visible: false
                                asynchronous: true
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 368
                                source: card.stillUrl
                            }
                            ShapeImage {
                                anchors.fill: parent
                                visible: still.status === Image.Ready
                                radius: Theme.borderRadiusTile
                                source: still
                                fillMode: ShapeImage.Cover
                            }
                            Rectangle {
                                visible: card.playing
                                anchors { left: parent.left; top: parent.top; margins: 6 }
                                width: badgeText.implicitWidth + 16
                                height: 22
                                radius: Theme.borderRadiusTilePlus
                                color: Theme.liveBadge
                                Text {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: L10n.tr("playerNowPlaying")
                                    color: Theme.mediaTextBright
                                    font: Theme.inter(Theme.fontSizeCaption, 700)
                                }
                            }
                        }
                        Text {
                            anchors { left: thumb.right; leftMargin: 16; right: parent.right; top: parent.top }
                            text: card.number + ". " + card.title
                            color: Theme.mediaTextBright
                            font: Theme.inter(Theme.fontSizeSubtitlePlus, 600)
                            lineHeight: 1.25
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    AutoScrollText {
                        anchors { left: parent.left; right: parent.right; top: cardHeader.bottom; topMargin: 12; bottom: parent.bottom }
                        text: card.synopsis
                        font: Theme.inter(Theme.fontSizeBody)
                        color: Theme.mediaOverlay(0.6)
                        active: card.lit
                    }
                }
            }
        }
    }
}
