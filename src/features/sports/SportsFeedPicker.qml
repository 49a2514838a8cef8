import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The feeds of a match to choose from. The header names the match (the two sides with their
// crests, or its title) with the line under it and a live dot; then "Which feed?", one row per
// feed with its logo and what it airs now, "The match" on the feeds the guide confirms, and the
// other feeds. While the guide may still reorder them a spinner stands in; a match left with no
// feed says so. A pick answers its index; the close button, Escape or a click outside nothing.
HostedDialog {
    id: dialog

    property string title
    property string message
    property var feeds: []
    // {title, home, away, homeCrest, awayCrest, detail, live, sided}
    property var subject: ({})
    // the guide may still reorder the feeds: a spinner until feedsUpdated comes
    property bool loading: false
    // a page whose guide may still reorder this match's feeds while the picker is open
    property QtObject updates: null
    property string fixtureId

    readonly property real k: 1.15
    readonly property bool announced: feeds.length > 0 && !!feeds[0].announced

    Connections {
        target: dialog.updates
        ignoreUnknownSignals: true
        function onFeedsUpdated(id, message, feeds) {
            if (id !== dialog.fixtureId)
                return
            dialog.message = message
            dialog.feeds = feeds
            dialog.loading = false
        }
    }

    objectName: "sportsFeedPicker"
    padding: 8 * k
    topPadding: 18 * k
    width: parent ? Math.min(460 * k, parent.width - 48) : 460 * k
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.4) }
    // the page the picker stands over: its surface blurs it (sigma 28) under a light wash;
    // without a page, with blurs off or on the software renderer an almost opaque fill instead
    property Item backdrop: null
    background: Item {
        id: surface
        objectName: "sportsFeedPickerSurface"
        readonly property bool blurred: dialog.backdrop !== null && VisualEffects.blurEnabled
                                        && GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        readonly property real radius: Theme.borderRadiusCapsule * dialog.k
        TvAwareBackdropBlur {
            objectName: "sportsFeedPickerBlur"
            anchors.fill: parent
            visible: surface.blurred
            backdrop: surface.blurred ? dialog.backdrop : null
            sigma: 28
            radius: surface.radius
            squircle: false
        }
        Rectangle {
            anchors.fill: parent
            radius: surface.radius
            border.color: Theme.monoOverlay(0.3)
            color: "transparent"
            gradient: Gradient {
                GradientStop { position: 0; color: surface.blurred ? Theme.monoOverlay(0.24) : Qt.tint(Theme.dialogSurface, Theme.monoOverlay(0.24)) }
                GradientStop { position: 1; color: surface.blurred ? Theme.monoOverlay(0.11) : Qt.tint(Theme.dialogSurface, Theme.monoOverlay(0.11)) }
            }
        }
    }

    component Crest: SportsCrestImage { size: 28 * dialog.k; visible: url.length > 0 }

    contentItem: Column {
        spacing: 0
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        // the header: the match, the line under it, the close button
        Item {
            objectName: "sportsFeedPickerHeader"
            width: parent.width
            height: headerColumn.implicitHeight + 12
            Column {
                id: headerColumn
                x: 10 * dialog.k
                width: parent.width - close.width - 20 * dialog.k
                spacing: 4
                Row {
                    objectName: "sportsFeedPickerSides"
                    visible: !!dialog.subject.sided
                    width: parent.width
                    spacing: 8
                    readonly property real nameRoom: (width - 2 * 28 * dialog.k - dashText.implicitWidth - 4 * spacing) / 2
                    Crest { anchors.verticalCenter: parent.verticalCenter; url: dialog.subject.homeCrest || "" }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.nameRoom)
                        text: dialog.subject.home || ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.weight: Font.Bold
                        font.pixelSize: Theme.fontSizeTitleSmall * dialog.k
                        font.letterSpacing: -0.015 * Theme.fontSizeTitleSmall * dialog.k
                        elide: Text.ElideRight
                    }
                    Text {
                        id: dashText
                        anchors.verticalCenter: parent.verticalCenter
                        text: "–"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.weight: Font.Bold
                        font.pixelSize: Theme.fontSizeTitleSmall * dialog.k
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.nameRoom)
                        text: dialog.subject.away || ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.weight: Font.Bold
                        font.pixelSize: Theme.fontSizeTitleSmall * dialog.k
                        font.letterSpacing: -0.015 * Theme.fontSizeTitleSmall * dialog.k
                        elide: Text.ElideRight
                    }
                    Crest { anchors.verticalCenter: parent.verticalCenter; url: dialog.subject.awayCrest || "" }
                }
                Text {
                    objectName: "sportsFeedPickerTitle"
                    visible: !dialog.subject.sided
                    width: parent.width
                    text: dialog.subject.title || dialog.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.weight: Font.Bold
                    font.pixelSize: Theme.fontSizeTitleSmall * dialog.k
                    font.letterSpacing: -0.015 * Theme.fontSizeTitleSmall * dialog.k
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                // the header's width, so a right-to-left line starts at the right
                Row {
                    width: parent.width
                    spacing: 6
                    Rectangle {
                        objectName: "sportsFeedPickerLive"
                        visible: !!dialog.subject.live
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: width / 2
                        color: Theme.sportsHubLive
                    }
                    Text {
                        width: Math.min(implicitWidth, headerColumn.width - 13)
                        text: dialog.subject.detail || ""
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeCaptionPlus * dialog.k
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                id: close
                objectName: "sportsFeedPickerClose"
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: 0
                width: 28 * dialog.k
                height: width
                radius: width / 2
                activeFocusOnTab: true
                color: activeFocus ? Theme.selectedFill : Theme.monoOverlay(closeMouse.containsMouse ? 0.2 : 0.12)
                Behavior on color { ColorAnimation { duration: Theme.durationPress } }
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("closeAction")
                Accessible.onPressAction: dialog.finish(undefined)
                Keys.onReturnPressed: dialog.finish(undefined)
                Keys.onSpacePressed: dialog.finish(undefined)
                Keys.onDownPressed: list.forceActiveFocus()
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: close.width / 2
                    color: close.activeFocus ? Theme.contentOnSelectedFill : Theme.text
                }
                MouseArea { id: closeMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: dialog.finish(undefined) }
            }
        }

        // while the guide may still reorder the feeds
        Item {
            visible: dialog.loading
            width: parent.width
            height: visible ? 72 : 0
            SpinnerArc {
                objectName: "sportsFeedPickerLoading"
                anchors.centerIn: parent
                width: 22
                height: 22
                strokeWidth: 2
                color: Theme.textDim
            }
        }
        // nothing left to offer
        Text {
            objectName: "sportsFeedPickerStatus"
            visible: !dialog.loading && dialog.feeds.length === 0
            width: parent.width
            topPadding: 24
            bottomPadding: 24
            leftPadding: 10
            rightPadding: 10
            text: L10n.tr("sportsNoFeedMessage")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmallPlus * dialog.k
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Column {
            visible: !dialog.loading && dialog.feeds.length > 0
            width: parent.width
            spacing: 4
            topPadding: 16 * dialog.k
            Text {
                x: 10 * dialog.k
                width: parent.width - 20 * dialog.k
                text: L10n.tr("sportsPickFeed")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.weight: Font.DemiBold
                font.pixelSize: Theme.fontSizeLabel * dialog.k
            }
            Text {
                visible: dialog.message.length > 0
                x: 10 * dialog.k
                width: parent.width - 20 * dialog.k
                bottomPadding: 4
                text: dialog.message
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeCaption * dialog.k
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            ListView {
                id: list
                objectName: "sportsFeedList"
                width: parent.width
                height: Math.min(contentHeight, 380)
                clip: true
                spacing: 5 * dialog.k
                model: dialog.loading ? [] : dialog.feeds
                focus: true
                keyNavigationEnabled: true
                Keys.onReturnPressed: dialog.finish(list.currentIndex)
                Keys.onEnterPressed: dialog.finish(list.currentIndex)
                Keys.onUpPressed: function(event) {
                    if (list.currentIndex <= 0) close.forceActiveFocus()
                    else list.decrementCurrentIndex()
                    event.accepted = true
                }
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    // the first of the other feeds opens their heading
                    readonly property bool opensOthers: modelData.alternate && (index === 0 || !dialog.feeds[index - 1].alternate)
                    readonly property bool focused: ListView.isCurrentItem && list.activeFocus
                    width: ListView.view.width
                    spacing: 0
                    Text {
                        visible: entry.opensOthers && entry.index > 0
                        x: 10 * dialog.k
                        width: parent.width - 20 * dialog.k
                        topPadding: 12
                        bottomPadding: 6
                        text: L10n.tr("sportsOtherFeeds")
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.weight: Font.DemiBold
                        font.pixelSize: Theme.fontSizeLabel * dialog.k * 0.85
                    }
                    Rectangle {
                        id: row
                        objectName: "sportsFeed" + entry.index
                        width: parent.width
                        height: 50 * dialog.k
                        radius: Theme.borderRadiusControl * dialog.k
                        scale: entry.focused ? 1.03 : 1
                        color: entry.focused ? Theme.selectedFill
                             : entry.modelData.announced ? Theme.monoOverlay(0.14) : Theme.monoOverlay(mouse.containsMouse ? 0.1 : 0.06)
                        border.color: entry.focused ? Theme.selectedFill : Theme.monoOverlay(entry.modelData.announced ? 0.28 : 0.06)
                        Behavior on color { ColorAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
                        Behavior on scale { NumberAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.modelData.label
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 8 * dialog.k
                            anchors.rightMargin: 10 * dialog.k
                            spacing: 10
                            // the channel's logo, a live-TV icon without one
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 34 * dialog.k
                                height: width
                                radius: Theme.borderRadiusBadge * dialog.k
                                color: Theme.mediaSurface
                                clip: true
                                Image {
                                    id: logo
                                    anchors.fill: parent
                                    anchors.margins: 3
                                    source: SportsMarks.crestSource(entry.modelData.logo || "")
                                    fillMode: Image.PreserveAspectFit
                                    asynchronous: true
                                    sourceSize.width: 80
                                    visible: status === Image.Ready
                                }
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    visible: logo.status !== Image.Ready
                                    name: "live_tv"
                                    size: parent.width * 0.55
                                    color: Theme.mediaTitle
                                }
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 34 * dialog.k - 20 - (pill.visible ? pill.width + 10 : 0)
                                Text {
                                    width: parent.width
                                    text: entry.modelData.label
                                    elide: Text.ElideRight
                                    color: entry.focused ? Theme.contentOnSelectedFill : Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeBodySmallPlus * dialog.k
                                    font.weight: Font.DemiBold
                                    horizontalAlignment: Text.AlignLeft
                                }
                                Text {
                                    width: parent.width
                                    visible: text.length > 0
                                    text: entry.modelData.programme || ""
                                    elide: Text.ElideRight
                                    color: Theme.withAlpha(entry.focused ? Theme.contentOnSelectedFill : Theme.text, 0.62)
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeCaption * dialog.k
                                    horizontalAlignment: Text.AlignLeft
                                }
                            }
                            Rectangle {
                                id: pill
                                objectName: "sportsFeedTheMatch"
                                visible: !!entry.modelData.announced
                                anchors.verticalCenter: parent.verticalCenter
                                height: 20 * dialog.k
                                width: pillRow.implicitWidth + 14
                                radius: height / 2
                                color: entry.focused ? Theme.withAlpha(Theme.contentOnSelectedFill, 0.12) : Theme.monoOverlay(0.12)
                                Row {
                                    id: pillRow
                                    anchors.centerIn: parent
                                    spacing: 3
                                    MaterialIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "play_arrow"
                                        size: Theme.fontSizeTiny * dialog.k * 1.2
                                        color: entry.focused ? Theme.contentOnSelectedFill : Theme.text
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: L10n.tr("sportsHubTheMatch")
                                        color: entry.focused ? Theme.contentOnSelectedFill : Theme.text
                                        font.family: Theme.fontFamily
                                        font.weight: Font.DemiBold
                                        font.pixelSize: Theme.fontSizeTiny * dialog.k
                                    }
                                }
                            }
                        }
                        MouseArea {
                            id: mouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: dialog.finish(entry.index)
                        }
                    }
                }
            }
        }
    }
}
