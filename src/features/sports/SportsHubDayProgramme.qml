import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The day's programme as the hub lists it today: the weekend's heading, the day tabs and the
// day's lines with their channels and reminder bells. A line opens its match.
Column {
    id: programme

    property SportsHubViewModel vm

    spacing: 16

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
