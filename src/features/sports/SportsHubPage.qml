import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// A hub screen of one sport: league tabs (football), the featured matches, the day tabs with the
// day's programme, and the table beside them (below them in a narrow window). A line or a card
// opens its feed picker; the bell of an upcoming match sets its reminder. The screen of each
// sport gives its view model, icon and title.
Rectangle {
    id: page

    property Router router
    // a reminder whose match to open (a note's action carries it)
    property string reminder
    property SportsHubViewModel vm
    property string sportIcon: "sports_soccer"
    // the sport's wire name: the header's glyph and the page's tint follow it
    property string sport: "football"
    property string sportTitle

    readonly property bool wide: width >= 1040
    readonly property real gutter: width >= 1400 ? 40 : 24
    // the chosen league's name, empty for all of them
    readonly property string tintLeague: {
        const leagues = vm ? vm.leagues : []
        for (let i = 0; i < leagues.length; ++i)
            if (leagues[i].selected && leagues[i].key.length > 0)
                return leagues[i].label
        return ""
    }
    // the wash of the sport or the chosen competition, pastel in light appearance
    readonly property var tint: SportsMarks.tint(page.sport, tintLeague, Theme.isLight)
    // the cards take a little of the wash
    readonly property color cardColor: Qt.tint(Theme.surface, Theme.withAlpha(tint.upper, Theme.isLight ? 0.22 : 0.16))

    color: Theme.background
    focus: true
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    Component.onCompleted: if (page.reminder.length > 0 && vm) vm.openReminder(page.reminder)
    onReminderChanged: if (page.reminder.length > 0 && vm) vm.openReminder(page.reminder)

    function goBack() { if (page.router) page.router.pop() }
    Keys.onEscapePressed: function(event) { page.goBack(); event.accepted = true }
    Keys.onBackPressed: function(event) { page.goBack(); event.accepted = true }

    Connections {
        target: vm
        function onFeedsRequested(fixtureId, title, message, feeds) {
            Dialogs.open("Sports/SportsFeedPicker.qml", { title: title, message: message, feeds: feeds, updates: vm, fixtureId: fixtureId }, function(index) {
                if (index !== undefined && index !== null && index >= 0)
                    vm.playFeed(fixtureId, index)
            })
        }
        function onNavigate(location) { if (page.router) page.router.push(location) }
    }

    component Crest: Item {
        id: crest
        property string source
        property string name
        width: 28
        height: 28
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            visible: image.status !== Image.Ready
            color: Theme.monoOverlay(0.08)
            border.color: Theme.border
            Text {
                anchors.centerIn: parent
                text: crest.name.length > 0 ? crest.name.charAt(0).toUpperCase() : ""
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(crest.height * 0.45)
                font.weight: Font.DemiBold
            }
        }
        Image {
            id: image
            anchors.fill: parent
            // web images only, through the poster source
            source: SportsMarks.crestSource(crest.source)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 64
            sourceSize.height: 64
        }
    }

    component Pill: Rectangle {
        id: pill
        property string emblem
        property string label
        property bool selected
        property bool live
        property int count: -1
        signal tapped()
        height: 34
        width: pillRow.implicitWidth + 28
        radius: height / 2
        activeFocusOnTab: true
        color: selected ? Theme.selectedFill : (pillMouse.containsMouse || activeFocus ? Theme.monoOverlay(0.10) : Theme.monoOverlay(0.05))
        border.color: activeFocus ? Theme.accent : "transparent"
        border.width: 2
        Accessible.role: Accessible.Button
        Accessible.name: label
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                visible: pill.live
                anchors.verticalCenter: parent.verticalCenter
                width: 7; height: 7; radius: Theme.borderRadiusDot
                color: Theme.liveDot
            }
            SportsHubLeagueMark {
                visible: pill.emblem.length > 0
                anchors.verticalCenter: parent.verticalCenter
                competition: pill.label
                emblem: pill.emblem
                size: 18
                colour: pill.selected ? Theme.contentOnSelectedFill : Theme.text
            }
            Text {
                text: pill.label
                color: pill.selected ? Theme.contentOnSelectedFill : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                font.weight: pill.selected ? Font.DemiBold : Font.Normal
            }
            Text {
                visible: pill.count >= 0
                text: pill.count
                color: pill.selected ? Theme.contentOnSelectedFill : Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeLabel
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea {
            id: pillMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.tapped()
        }
    }

    // ---- the tint: from the top of the page down into its background
    Rectangle {
        id: wash
        objectName: "sportsHubTint"
        property color upper: page.tint.upper
        property color lower: page.tint.lower
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(320, parent.height * 0.62)
        Behavior on upper { ColorAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }
        Behavior on lower { ColorAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }
        gradient: Gradient {
            GradientStop { position: 0; color: wash.upper }
            GradientStop { position: 0.45; color: wash.lower }
            GradientStop { position: 1; color: Theme.background }
        }
    }

    // ---- top bar
    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        Item {
            id: back
            objectName: "sportsBack"
            anchors.left: parent.left
            anchors.leftMargin: page.gutter - 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: L10n.tr("backAction")
            Keys.onReturnPressed: page.goBack()
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: backMouse.containsMouse || back.activeFocus ? Theme.monoOverlay(0.08) : "transparent"
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: L10n.mirrored ? "arrow_forward" : "arrow_back"
                size: 22
                color: Theme.text
            }
            MouseArea { id: backMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.goBack() }
        }
        Row {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            SportsHubSportGlyph { sport: page.sport; size: 24; colour: Theme.text; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: page.sportTitle
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeHeadlineSmall
                font.weight: Font.Bold
            }
        }
    }

    // ---- league tabs
    ListView {
        id: leagues
        objectName: "sportsLeagues"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.gutter
        anchors.rightMargin: page.gutter
        height: vm.leagues.length > 0 ? 40 : 0
        visible: vm.emptyReason.length === 0
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: vm.leagues
        delegate: Pill {
            required property var modelData
            required property int index
            objectName: "sportsLeague" + index
            emblem: modelData.emblem
            label: modelData.label
            selected: modelData.selected
            live: modelData.live
            onTapped: vm.selectLeague(modelData.key)
        }
    }

    // ---- content
    Flickable {
        id: content
        anchors.top: leagues.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: vm.emptyReason.length === 0
        contentHeight: body.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar {}

        Item {
            id: body
            x: page.gutter
            width: content.width - 2 * page.gutter
            height: Math.max(mainColumn.height, page.wide ? tableCard.height : 0) + (page.wide ? 0 : (vm.hasTable ? tableCard.height + 24 : 0))

            Column {
                id: mainColumn
                // beside the table: it takes the far side, which is the left one when mirrored
                x: page.wide && vm.hasTable && L10n.mirrored ? tableCard.width + 24 : 0
                width: page.wide && vm.hasTable ? body.width - tableCard.width - 24 : body.width
                spacing: 16

                // featured matches
                Row {
                    id: featuredRow
                    // as many cards as fit at a readable width
                    readonly property int shown: Math.max(1, Math.min(vm.featured.length, Math.floor((width + 12) / 300)))
                    objectName: "sportsFeatured"
                    width: parent.width
                    spacing: 12
                    visible: vm.featured.length > 0
                    Repeater {
                        model: vm.featured.slice(0, featuredRow.shown)
                        delegate: Rectangle {
                            id: card
                            required property var modelData
                            required property int index
                            objectName: "sportsFeaturedCard" + index
                            width: (featuredRow.width - (featuredRow.shown - 1) * 12) / featuredRow.shown
                            height: 150
                            radius: Theme.borderRadiusLg
                            color: page.cardColor
                            border.color: activeFocus ? Theme.accent : Theme.border
                            border.width: activeFocus ? 2 : 1
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: (modelData.event || "").length > 0 ? modelData.event + " – " + modelData.session : modelData.home + " – " + modelData.away
                            Keys.onReturnPressed: vm.openMatch(modelData.id)
                            Keys.onSpacePressed: vm.openMatch(modelData.id)
                            Column {
                                anchors.fill: parent
                                anchors.margins: 14
                                spacing: 10
                                Row {
                                    width: parent.width
                                    spacing: 6
                                    SportsHubLeagueMark {
                                        id: cardEmblem
                                        visible: card.modelData.emblem.length > 0 && width > 0
                                        competition: card.modelData.competition
                                        emblem: card.modelData.emblem
                                        size: 18
                                        colour: Theme.textMuted
                                    }
                                    Text {
                                        width: parent.width - liveBadge.width - 6 - (cardEmblem.visible ? cardEmblem.width + 6 : 0)
                                        text: card.modelData.competition
                                        elide: Text.ElideRight
                                        color: Theme.textMuted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeLabel
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    Rectangle {
                                        id: liveBadge
                                        height: 18
                                        width: badgeText.implicitWidth + 12
                                        radius: Theme.borderRadiusBadge
                                        color: card.modelData.live ? Theme.liveBadge : Theme.monoOverlay(0.08)
                                        Text {
                                            id: badgeText
                                            anchors.centerIn: parent
                                            text: card.modelData.live ? L10n.tr("sportsOnAir") : card.modelData.dayLabel + " " + card.modelData.kickoff
                                            color: card.modelData.live ? Theme.contentOnSelectedFill : Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.fontSizeCaption
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                                Repeater {
                                    // a session card names its event and the session, without crests
                                    model: (card.modelData.event || "").length > 0
                                           ? [ { name: card.modelData.event, crest: "", note: "", session: true },
                                               { name: card.modelData.session, crest: "", note: "", session: true } ]
                                           : [ { name: card.modelData.home, crest: card.modelData.homeCrest, note: card.modelData.homeNote, session: false },
                                               { name: card.modelData.away, crest: card.modelData.awayCrest, note: card.modelData.awayNote, session: false } ]
                                    delegate: Row {
                                        required property var modelData
                                        width: card.width - 28
                                        spacing: 10
                                        Crest { visible: !modelData.session; source: modelData.crest; name: modelData.name; anchors.verticalCenter: parent.verticalCenter }
                                        Text {
                                            width: parent.width - (modelData.session ? 0 : 38) - noteText.width - 10
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.name
                                            elide: Text.ElideRight
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.fontSizeBodyLarge
                                            font.weight: Font.DemiBold
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                        Text {
                                            id: noteText
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.note
                                            color: Theme.textDim
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.fontSizeCaption
                                        }
                                    }
                                }
                                // "on" and the first channel, "and 2 other channels"; while the guide is
                                // still being read, "on" and a ring where the channel will be
                                Row {
                                    id: channelLine
                                    objectName: "sportsFeaturedChannel" + card.index
                                    readonly property real f: 11.5
                                    readonly property bool waiting: card.modelData.guidePending
                                    visible: waiting || card.modelData.firstChannel.length > 0
                                    width: parent.width
                                    spacing: 0.5 * f
                                    Text {
                                        id: onWord
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: L10n.tr("sportsHubOn")
                                        color: Theme.textMuted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: channelLine.f
                                    }
                                    SportsGuidePending {
                                        objectName: "sportsFeaturedGuidePending" + card.index
                                        visible: channelLine.waiting
                                        anchors.verticalCenter: parent.verticalCenter
                                        size: channelLine.f
                                    }
                                    Text {
                                        visible: !channelLine.waiting
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, channelLine.width - onWord.width - channelLine.spacing
                                                        - (more.visible ? more.implicitWidth + channelLine.spacing : 0))
                                        text: card.modelData.firstChannel
                                        elide: Text.ElideRight
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: channelLine.f
                                        font.weight: Font.DemiBold
                                    }
                                    Text {
                                        id: more
                                        visible: !channelLine.waiting && card.modelData.otherChannels > 0
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: L10n.tr("sportsHubMoreChannels", [card.modelData.otherChannels])
                                        color: Theme.textMuted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: channelLine.f
                                    }
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: vm.openMatch(card.modelData.id)
                            }
                        }
                    }
                }

                // a heading over the programme (the grand prix weekend) with its dates
                Row {
                    objectName: "sportsProgrammeTitle"
                    visible: vm.programmeTitle.length > 0
                    spacing: 12
                    Text {
                        text: vm.programmeTitle
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeTitleLarge
                        font.weight: Font.DemiBold
                    }
                    Text {
                        anchors.baseline: parent.children[0].baseline
                        text: vm.programmeNote
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBody
                    }
                }

                // day tabs
                Row {
                    spacing: 8
                    Repeater {
                        model: vm.days
                        delegate: Pill {
                            required property var modelData
                            required property int index
                            objectName: "sportsDay" + index
                            label: modelData.label
                            selected: modelData.selected
                            count: modelData.count
                            onTapped: vm.selectDay(modelData.day)
                        }
                    }
                }

                // the day's programme
                Text {
                    visible: vm.lines.length === 0 && !vm.pending
                    text: L10n.tr("sportsHubNoMatchDay")
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBody
                }
                Column {
                    id: lines
                    objectName: "sportsLines"
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: vm.lines
                        delegate: Rectangle {
                            id: line
                            required property var modelData
                            required property int index
                            objectName: "sportsLine" + index
                            width: lines.width
                            height: 64
                            radius: Theme.borderRadius
                            color: lineMouse.containsMouse || activeFocus ? Theme.monoOverlay(0.08) : Theme.surface
                            border.color: activeFocus ? Theme.accent : "transparent"
                            border.width: 2
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: (modelData.title || "").length > 0 ? modelData.title + " – " + modelData.competition : modelData.home + " – " + modelData.away
                            Keys.onReturnPressed: vm.openMatch(modelData.id)
                            Keys.onSpacePressed: vm.openMatch(modelData.id)
                            MouseArea {
                                id: lineMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: vm.openMatch(line.modelData.id)
                            }
                            Item {
                                id: timeBox
                                anchors.left: parent.left
                                anchors.leftMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: 64
                                height: parent.height
                                Rectangle {
                                    anchors.centerIn: parent
                                    visible: line.modelData.live || line.modelData.replay
                                    height: 20
                                    width: stateText.implicitWidth + 14
                                    radius: Theme.borderRadiusTile
                                    color: line.modelData.live ? Theme.liveBadge : Theme.monoOverlay(0.10)
                                    Text {
                                        id: stateText
                                        anchors.centerIn: parent
                                        text: line.modelData.live ? L10n.tr("sportsOnAir") : L10n.tr("sportsHubReplay")
                                        color: line.modelData.live ? Theme.contentOnSelectedFill : Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeCaption
                                        font.weight: Font.DemiBold
                                    }
                                }
                                Column {
                                    anchors.centerIn: parent
                                    visible: !line.modelData.live && !line.modelData.replay
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: line.modelData.kickoff
                                        color: line.modelData.ended ? Theme.textDim : Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeBodyLarge
                                        font.weight: Font.DemiBold
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        visible: (line.modelData.dayLabel || "").length > 0
                                        text: line.modelData.dayLabel || ""
                                        color: Theme.textDim
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeCaption
                                    }
                                }
                            }
                            Column {
                                id: teams
                                anchors.left: timeBox.right
                                anchors.leftMargin: 12
                                anchors.right: channelBox.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                Repeater {
                                    // a session line (Formula 1) has its name alone
                                    model: (line.modelData.title || "").length > 0
                                           ? [ { name: line.modelData.title, crest: "", session: true } ]
                                           : [ { name: line.modelData.home, crest: line.modelData.homeCrest, session: false },
                                               { name: line.modelData.away, crest: line.modelData.awayCrest, session: false } ]
                                    delegate: Row {
                                        required property var modelData
                                        spacing: 8
                                        width: teams.width
                                        Crest { visible: !modelData.session; width: 20; height: 20; source: modelData.crest; name: modelData.name }
                                        Text {
                                            width: parent.width - (modelData.session ? 0 : 28)
                                            font.weight: modelData.session ? Font.DemiBold : Font.Normal
                                            text: modelData.name
                                            elide: Text.ElideRight
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: Theme.fontSizeBody
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                    }
                                }
                            }
                            Column {
                                id: channelBox
                                anchors.right: bell.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(260, line.width * 0.34)
                                Text {
                                    width: parent.width
                                    text: line.modelData.competition
                                    elide: Text.ElideRight
                                    color: Theme.textMuted
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeLabel
                                    horizontalAlignment: Text.AlignRight
                                }
                                // the guide is still being read: the ring stands where the channels will be
                                SportsGuidePending {
                                    objectName: "sportsLineGuidePending" + line.index
                                    visible: line.modelData.guidePending
                                    anchors.right: parent.right
                                    // 0.84 of the line's text size
                                    size: 0.84 * 15
                                }
                                Text {
                                    objectName: "sportsLineChannels" + line.index
                                    visible: !line.modelData.guidePending
                                    width: parent.width
                                    text: line.modelData.channels + (line.modelData.moreChannels > 0 ? "  +" + line.modelData.moreChannels : "")
                                    elide: Text.ElideRight
                                    color: line.modelData.announced ? Theme.accent : Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeBodySmall
                                    font.weight: Font.Medium
                                    horizontalAlignment: Text.AlignRight
                                }
                            }
                            Item {
                                id: bell
                                objectName: "sportsBell" + line.index
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                width: line.modelData.reminderOffered || line.modelData.reminderOn ? 40 : 0
                                height: 40
                                visible: width > 0
                                activeFocusOnTab: visible
                                Accessible.role: Accessible.CheckBox
                                Accessible.checked: line.modelData.reminderOn
                                Accessible.name: line.modelData.reminderOn ? L10n.tr("sportsReminderClear") : L10n.tr("sportsReminderSet")
                                Keys.onReturnPressed: vm.toggleReminder(line.modelData.id)
                                Keys.onSpacePressed: vm.toggleReminder(line.modelData.id)
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 34; height: 34; radius: width / 2
                                    scale: bellMouse.pressed ? 0.94 : 1
                                    Behavior on scale { NumberAnimation { duration: Theme.durationQuick } }
                                    color: line.modelData.reminderOn ? Theme.accent : (bellMouse.containsMouse || bell.activeFocus ? Theme.monoOverlay(0.12) : Theme.monoOverlay(0.05))
                                    MaterialIcon {
                                        anchors.centerIn: parent
                                        name: line.modelData.reminderOn ? "notifications_active" : "notifications"
                                        size: 18
                                        color: line.modelData.reminderOn ? Theme.contentOnSelectedFill : Theme.textMuted
                                    }
                                }
                                MouseArea { id: bellMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: vm.toggleReminder(line.modelData.id) }
                                ToolTipArea { anchors.fill: parent; text: bell.Accessible.name; hovered: bellMouse.containsMouse }
                            }
                        }
                    }
                }
            }

            // standings
            Rectangle {
                id: tableCard
                objectName: "sportsTable"
                visible: vm.hasTable
                x: page.wide ? (L10n.mirrored ? 0 : body.width - width) : 0
                y: page.wide ? 0 : mainColumn.height + 24
                width: page.wide ? Math.min(420, body.width * 0.38) : body.width
                height: tableColumn.height + 28
                radius: Theme.borderRadiusLg
                color: page.cardColor
                border.color: Theme.border
                SportsTable {
                    id: tableColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    table: vm.table
                }
            }
        }
    }

    // ---- empty state
    Column {
        objectName: "sportsEmpty"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        spacing: 12
        visible: vm.emptyReason.length > 0
        SpinnerArc {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: vm.emptyReason === "loading"
            width: 36
            height: 36
        }
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: vm.emptyReason !== "loading"
            name: page.sportIcon
            size: 48
            color: Theme.textDim
        }
        Text {
            width: parent.width
            visible: vm.emptyTitle.length > 0
            text: vm.emptyTitle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            visible: vm.emptyMessage.length > 0
            text: vm.emptyMessage
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBody
        }
        OutlinedPillButton {
            objectName: "sportsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: vm.emptyReason !== "loading"
            text: L10n.tr("retryAction")
            onClicked: vm.retry()
        }
    }
}
