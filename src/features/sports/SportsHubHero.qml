import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's large card for one featured match: the competition, the two sides around the status
// (live with its progress, or the kick-off time and day), the watch button and where it is on.
// An event (a grand prix session) shows its title and status line instead of the sides. Every
// size is times the hub's hero scale x. Only the watch button opens the match.
Item {
    id: hero

    // a featured card of the view model
    property var feature: ({})
    property real heroScale: 1
    readonly property real s: heroScale
    readonly property bool eventForm: (feature.event || "").length > 0
    readonly property bool live: !!feature.live
    readonly property string league: feature.league || ""
    readonly property bool marked: SportsMarks.leagueHas(league, feature.emblem || "")
    readonly property bool spells: SportsMarks.spellsName(league)

    signal openRequested()

    implicitWidth: eventForm ? eventColumn.implicitWidth : teamColumn.implicitWidth
    implicitHeight: eventForm ? eventColumn.implicitHeight : teamColumn.implicitHeight

    component LivePill: Rectangle {
        property real h: 22
        property real f: Theme.fontSizeCaption
        height: h
        width: livePillRow.implicitWidth + 0.92 * h
        radius: height / 2
        color: Theme.monoOverlay(0.1)
        border.width: 1
        border.color: Theme.monoOverlay(0.12)
        Row {
            id: livePillRow
            anchors.centerIn: parent
            spacing: 0.27 * parent.h
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 0.27 * livePillRow.parent.h
                height: width
                radius: width / 2
                color: Theme.liveDot
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.tr("sportsOnAir")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: livePillRow.parent.f
                font.weight: Font.DemiBold
            }
        }
    }

    component Side: Item {
        property string name
        property string note
        property bool home
        width: 230 * hero.s
        height: sideColumn.implicitHeight
        Column {
            id: sideColumn
            width: parent.width
            spacing: 3 * hero.s
            Text {
                width: parent.width
                text: parent.parent.name
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 24 * hero.s
                font.weight: Font.DemiBold
                font.letterSpacing: -0.6 * hero.s
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10 * hero.s
                maximumLineCount: 1
                horizontalAlignment: parent.parent.home ? Text.AlignRight : Text.AlignLeft
            }
            Text {
                visible: parent.parent.note.length > 0
                width: parent.width
                text: parent.parent.note
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: 11.5 * hero.s
                elide: Text.ElideRight
                horizontalAlignment: parent.parent.home ? Text.AlignRight : Text.AlignLeft
            }
        }
    }

    component Crest: Item {
        property string url
        width: 78 * hero.s
        height: width
        ShapeShadow {
            anchors.fill: parent
            anchors.margins: 0.1 * parent.width
            radius: width / 2
            color: Theme.shadow(0.25)
            blur: 0.3 * parent.width
        }
        SportsCrestImage {
            anchors.fill: parent
            url: parent.url
            size: parent.width
        }
    }

    // "on" with the first channel and how many more; a ring while the guide is read
    component ChannelLine: Row {
        id: channelLine
        property real f: 11.5 * hero.s
        property bool shown: true
        readonly property bool waiting: !!hero.feature.guidePending
        objectName: shown ? "sportsFeaturedChannel0" : ""
        visible: waiting || (hero.feature.firstChannel || "").length > 0
        spacing: 0.5 * f
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.tr("sportsHubOn")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: channelLine.f
        }
        SportsGuidePending {
            objectName: channelLine.shown ? "sportsFeaturedGuidePending0" : ""
            visible: channelLine.waiting
            anchors.verticalCenter: parent.verticalCenter
            size: channelLine.f
        }
        SportsHubFeedName {
            visible: !channelLine.waiting
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 260 * hero.s)
            feed: ({ brand: hero.feature.firstChannel || "" })
            size: channelLine.f
            colour: Theme.text
        }
        Text {
            visible: !channelLine.waiting && (hero.feature.otherChannels || 0) > 0
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.tr("sportsHubMoreChannels", [hero.feature.otherChannels || 0])
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: channelLine.f
        }
    }

    component ActionRow: Row {
        spacing: 16 * hero.s
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        property alias button: button
        property bool shown: true
        SportsHubFocusable {
            id: button
            objectName: parent.shown ? "sportsHeroWatch" : ""
            anchors.verticalCenter: parent.verticalCenter
            width: watchRow.implicitWidth + (0.47 + 0.58) * 38 * hero.s
            height: 38 * hero.s
            semanticLabel: L10n.tr("sportsHubWatch")
            onActivated: hero.openRequested()
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.selectedFill
                scale: button.hovered || button.focused ? 1.03 : 1
                Behavior on scale { NumberAnimation { duration: Theme.durationHubStep; easing.type: Easing.OutCubic } }
                Row {
                    id: watchRow
                    readonly property real f: 14.5 * hero.s
                    x: (button.LayoutMirroring.enabled ? 0.58 : 0.47) * parent.height
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0.45 * f
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play_arrow"
                        size: 1.25 * watchRow.f
                        color: Theme.contentOnSelectedFill
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.tr("sportsHubWatch")
                        color: Theme.contentOnSelectedFill
                        font.family: Theme.fontFamily
                        font.pixelSize: watchRow.f
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        ChannelLine { anchors.verticalCenter: parent.verticalCenter; shown: parent.shown }
    }

    // ---- two sides around the status
    Column {
        id: teamColumn
        visible: !hero.eventForm
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0
            SportsHubLeagueMark {
                visible: hero.marked
                anchors.verticalCenter: parent.verticalCenter
                competition: hero.league
                emblem: hero.feature.emblem || ""
                size: 14 * hero.s
                colour: Theme.monoOverlay(0.72)
                wide: true
            }
            Item { visible: hero.marked && !hero.spells; width: 7 * hero.s; height: 1 }
            Text {
                visible: !hero.spells
                anchors.verticalCenter: parent.verticalCenter
                text: hero.league
                color: Theme.monoOverlay(0.72)
                font.family: Theme.fontFamily
                font.pixelSize: 13 * hero.s
                font.weight: Font.DemiBold
            }
        }
        Item { width: 1; height: 18 * hero.s }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0
            Side { anchors.verticalCenter: parent.verticalCenter; name: hero.feature.home || ""; note: hero.feature.homeNote || ""; home: true }
            Item { width: 20 * hero.s; height: 1 }
            Crest { anchors.verticalCenter: parent.verticalCenter; url: hero.feature.homeCrest || "" }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 132 * hero.s
                height: Math.max(liveStatus.implicitHeight, timeStatus.implicitHeight)
                Column {
                    id: liveStatus
                    objectName: "sportsHeroLive"
                    visible: hero.live
                    anchors.centerIn: parent
                    spacing: 8 * hero.s
                    LivePill { anchors.horizontalCenter: parent.horizontalCenter; h: 22 * hero.s; f: 11 * hero.s }
                    SportsHubProgressBar {
                        objectName: "sportsHeroProgress"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72 * hero.s
                        fraction: hero.feature.progress || 0
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: hero.feature.since || ""
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: 11.5 * hero.s
                    }
                }
                Column {
                    id: timeStatus
                    visible: !hero.live
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 4 * hero.s
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: hero.feature.kickoff || ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 24 * hero.s
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.5 * hero.s
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10 * hero.s
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: hero.feature.dayLabel || ""
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: 11.5 * hero.s
                        elide: Text.ElideRight
                    }
                }
            }
            Crest { anchors.verticalCenter: parent.verticalCenter; url: hero.feature.awayCrest || "" }
            Item { width: 20 * hero.s; height: 1 }
            Side { anchors.verticalCenter: parent.verticalCenter; name: hero.feature.away || ""; note: hero.feature.awayNote || ""; home: false }
        }
        Item { width: 1; height: 22 * hero.s }
        ActionRow { id: teamActions; shown: !hero.eventForm }
    }

    // ---- an event: its title and status line
    Column {
        id: eventColumn
        visible: hero.eventForm
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(788 * hero.s, Math.max(implicitWidth, 1))
        spacing: 0
        SportsHubLeagueMark {
            visible: hero.marked
            anchors.horizontalCenter: parent.horizontalCenter
            competition: hero.league
            emblem: hero.feature.emblem || ""
            size: 15 * hero.s
            colour: Theme.monoOverlay(0.85)
            wide: true
        }
        Item { visible: hero.marked; width: 1; height: 12 * hero.s }
        Text {
            visible: (hero.feature.kicker || "").length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: hero.feature.kicker || ""
            color: Theme.monoOverlay(0.72)
            font.family: Theme.fontFamily
            font.pixelSize: 13 * hero.s
            font.weight: Font.DemiBold
        }
        Item { visible: (hero.feature.kicker || "").length > 0; width: 1; height: 10 * hero.s }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 788 * hero.s)
            horizontalAlignment: Text.AlignHCenter
            text: hero.feature.event || ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 32 * hero.s
            font.weight: Font.Bold
            font.letterSpacing: -0.8 * hero.s
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12 * hero.s
            maximumLineCount: 1
        }
        Item { width: 1; height: 12 * hero.s }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10 * hero.s
            LivePill { visible: hero.live; anchors.verticalCenter: parent.verticalCenter; h: 22 * hero.s; f: 11 * hero.s }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: hero.feature.eventStatus || ""
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: 13 * hero.s
            }
        }
        Item { visible: hero.live; width: 1; height: 10 * hero.s }
        SportsHubProgressBar {
            visible: hero.live
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160 * hero.s
            fraction: hero.feature.progress || 0
        }
        Item { width: 1; height: 22 * hero.s }
        ActionRow { id: eventActions; shown: hero.eventForm }
    }

    // the watch button of the form shown
    readonly property Item watch: eventForm ? eventActions.button : teamActions.button
}
