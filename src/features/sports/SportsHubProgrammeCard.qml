import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's matches of one day: the day tabs (or, without days, a heading with its note), then
// the day's lines, in titled sections when the hub asks for them. It keeps no state: a chosen
// day goes back to the screen, whose next build brings the card its lines.
Rectangle {
    id: card
    // SportsHubSpecs.line(scale)
    property var spec: SportsHubSpecs.line(1)
    // the view model's days [{day, label, selected}], lines, daySections and flags
    property var days: []
    property var lines: []
    property var sections: []
    property bool sectioned: false
    property bool refining: false
    property bool pending: false
    property string programmeTitle
    property string programmeNote
    signal dayChosen(int day)
    signal lineOpened(string fixtureId)
    signal reminderToggled(string fixtureId)

    readonly property real f: spec.font
    // [{title, emblem, plain, spelled, lines}]; one untitled block when not in sections
    readonly property var blocks: sectioned ? sections : (lines.length > 0 ? [{ title: "", lines: lines, untitled: true }] : [])

    objectName: "sportsProgramme"
    implicitHeight: top.height + lower.height
    radius: Theme.borderRadiusMdPlus
    color: Theme.monoOverlay(0.04)
    border.width: 1
    border.color: Theme.monoOverlay(0.07)
    clip: true

    component DayTab: Item {
        id: tab
        property string label
        property bool selected
        property bool first
        property bool last
        signal chosen()
        readonly property bool focused: activeFocus
        width: tabText.implicitWidth + 20
        height: parent.height
        activeFocusOnTab: true
        Accessible.role: Accessible.PageTab
        Accessible.name: label
        Accessible.onPressAction: tab.chosen()
        Keys.onReturnPressed: tab.chosen()
        Keys.onEnterPressed: tab.chosen()
        Keys.onSpacePressed: tab.chosen()
        // Up stays on every tab, Left on the first and Right on the last; the page moves the rest
        Keys.onUpPressed: function(event) { event.accepted = true }
        Keys.onLeftPressed: function(event) { event.accepted = tab.first }
        Keys.onRightPressed: function(event) { event.accepted = tab.last }
        Rectangle {
            anchors.centerIn: tabText
            width: tabText.implicitWidth + 20
            height: tabText.implicitHeight + 10
            radius: Theme.borderRadiusTile
            color: tab.focused ? Theme.selectedFill : "transparent"
            Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        }
        Text {
            id: tabText
            anchors.centerIn: parent
            text: tab.label
            color: tab.focused ? Theme.contentOnSelectedFill : (tab.selected || tabMouse.containsMouse ? Theme.text : Theme.textDim)
            font.family: Theme.fontFamily
            font.weight: tab.selected ? Font.Bold : Font.Medium
            font.pixelSize: card.spec.tabSize
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: tabText.implicitWidth
            anchors.horizontalCenter: parent.horizontalCenter
            height: 2
            color: tab.selected && !tab.focused ? Theme.text : "transparent"
        }
        MouseArea { id: tabMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: tab.chosen() }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right

        // the day tabs, or the heading of a hub without days
        Item {
            id: top
            width: parent.width
            height: card.spec.barHeight
            Row {
                id: tabRow
                objectName: "sportsDays"
                visible: card.days.length > 0
                anchors.left: parent.left
                anchors.leftMargin: card.spec.barInset
                height: parent.height
                spacing: card.spec.tabGap - 20
                Repeater {
                    model: card.days
                    delegate: DayTab {
                        required property var modelData
                        required property int index
                        objectName: "sportsDay" + index
                        label: modelData.label
                        selected: modelData.selected
                        first: index === 0
                        last: index === card.days.length - 1
                        onChosen: card.dayChosen(modelData.day)
                    }
                }
                SportsGuidePending {
                    objectName: "sportsProgrammeRefining"
                    visible: card.refining
                    anchors.verticalCenter: parent.verticalCenter
                    size: card.f
                }
            }
            Row {
                objectName: "sportsProgrammeTitle"
                visible: card.days.length === 0
                anchors.left: parent.left
                anchors.leftMargin: card.spec.barInset
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.7 * card.spec.headingSize
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.programmeTitle
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.weight: Font.Bold
                    font.pixelSize: card.spec.headingSize
                }
                SportsGuidePending {
                    visible: card.refining
                    anchors.verticalCenter: parent.verticalCenter
                    size: 0.85 * card.spec.headingSize
                }
            }
            Text {
                visible: card.days.length === 0 && card.programmeNote.length > 0
                anchors.right: parent.right
                anchors.rightMargin: card.spec.barInset
                anchors.verticalCenter: parent.verticalCenter
                text: card.programmeNote
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: card.spec.noteSize
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.monoOverlay(0.08)
            }
        }

        // the day's lines, or why there are none
        Item {
            id: lower
            width: parent.width
            height: card.blocks.length === 0 ? emptyBox.height + 56 : body.height + 16
            Item {
                id: emptyBox
                visible: card.blocks.length === 0
                y: 28
                width: parent.width
                height: Math.max(ring.height, noMatch.implicitHeight)
                SpinnerArc {
                    id: ring
                    objectName: "sportsProgrammeLoading"
                    anchors.centerIn: parent
                    visible: card.pending
                    width: 24
                    height: 24
                    strokeWidth: 2
                    color: Theme.textDim
                }
                Text {
                    id: noMatch
                    objectName: "sportsNoMatchDay"
                    anchors.centerIn: parent
                    visible: !card.pending
                    text: L10n.tr("sportsHubNoMatchDay")
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBody
                }
            }
            Column {
                id: body
                objectName: "sportsLines"
                visible: card.blocks.length > 0
                x: 12
                y: 4
                width: parent.width - 24
                Repeater {
                    model: card.blocks
                    delegate: Column {
                        id: block
                        required property var modelData
                        width: body.width
                        // the section's title: plain, or the competition with its mark
                        Item {
                            visible: !block.modelData.untitled
                            width: parent.width
                            height: visible ? titleRow.implicitHeight + 20 : 0
                            Row {
                                id: titleRow
                                objectName: "sportsSectionTitle"
                                x: 14
                                y: 14
                                width: parent.width - 28
                                spacing: 10
                                readonly property bool marked: !block.modelData.plain
                                                               && SportsMarks.leagueHas(block.modelData.title || "", block.modelData.emblem || "")
                                SportsHubLeagueMark {
                                    visible: titleRow.marked
                                    anchors.verticalCenter: parent.verticalCenter
                                    competition: block.modelData.title || ""
                                    emblem: block.modelData.emblem || ""
                                    size: card.spec.markSize
                                    colour: Theme.text
                                    wide: true
                                }
                                Text {
                                    visible: block.modelData.plain || !block.modelData.spelled
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: block.modelData.title || ""
                                    color: block.modelData.plain ? Theme.textMuted : Theme.text
                                    font.family: Theme.fontFamily
                                    font.weight: Font.DemiBold
                                    font.pixelSize: block.modelData.plain ? card.spec.sectionSize : card.f
                                }
                            }
                        }
                        Repeater {
                            model: block.modelData.lines
                            delegate: SportsHubLineView {
                                required property var modelData
                                width: block.width
                                spec: card.spec
                                line: modelData
                                onOpened: card.lineOpened(modelData.id)
                                onReminderToggled: card.reminderToggled(modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
