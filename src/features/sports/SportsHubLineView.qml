import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// One line of the programme: the time (or "Live" with its dot, and the day it lies on when not
// today), the two sides with their crests (or a session's title), and at the end where it can be
// watched or the replay pill. The whole line opens its match; Left and Right stay on it.
FocusScope {
    id: line
    // SportsHubSpecs.line(scale)
    property var spec: SportsHubSpecs.line(1)
    // one of the view model's lines
    property var line: ({})
    signal opened()
    signal reminderToggled()

    readonly property bool focused: body.activeFocus
    readonly property bool hovered: body.hovered
    // the programme card gives a line's focus back to the same match after a rebuild
    readonly property string fixtureId: line.line.id || ""
    readonly property color main: focused ? Theme.contentOnSelectedFill : Theme.text
    readonly property color secondary: focused ? Theme.withAlpha(Theme.contentOnSelectedFill, 0.55) : Theme.textDim
    readonly property bool sided: (line.line.title || "").length === 0
    readonly property bool bell: !!line.line.reminderOffered || !!line.line.reminderOn

    implicitHeight: spec.height
    objectName: "sportsLine" + (line.line.row !== undefined ? line.line.row : "")

    // the lift's shadow is made when the line first takes the focus (a day holds many lines), by
    // address: a component for it in every line was one more object each
    property bool lifted: false
    onFocusedChanged: if (focused) lifted = true
    Loader {
        anchors.fill: body
        source: line.lifted ? "SportsHubLineLift.qml" : ""
        // bound once made, so the first lift eases in as well
        onLoaded: {
            item.scale = Qt.binding(() => body.scale)
            item.opacity = Qt.binding(() => line.focused ? 1 : 0)
        }
    }
    SportsHubFocusable {
        id: body
        objectName: "sportsLineFocus" + (line.line.row !== undefined ? line.line.row : "")
        anchors.fill: parent
        focus: true
        semanticLabel: line.sided ? (line.line.home || "") + " – " + (line.line.away || "") : (line.line.title || "")
        // Left and Right stay on the line; Up and Down go on to the page's traversal
        holdLeft: true
        holdRight: true
        scale: line.focused ? 1.02 : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        onActivated: line.opened()

        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusControl
            color: line.focused ? Theme.selectedFill : (line.hovered ? Theme.monoOverlay(0.06) : "transparent")
            Behavior on color { ColorAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }
        }

        Row {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            // the time column
            Item {
                id: timeBox
                width: line.spec.timeWidth
                height: parent.height
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    SportsHubAheadDay {
                        objectName: "sportsLineAhead"
                        width: parent.width
                        line: line.line
                        size: line.spec.aheadSize
                        colour: line.secondary
                        horizontalAlignment: Text.AlignLeft
                    }
                    Row {
                        spacing: 6
                        Rectangle {
                            objectName: "sportsLineLiveDot"
                            visible: !!line.line.live
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: width / 2
                            color: Theme.sportsHubLive
                        }
                        Text {
                            width: Math.min(implicitWidth, timeBox.width - (line.line.live ? 12 : 0))
                            text: line.line.live ? L10n.tr("sportsOnAir") : (line.line.kickoff || "")
                            color: line.line.replay ? line.secondary : line.main
                            font.family: Theme.fontFamily
                            font.weight: Font.DemiBold
                            font.pixelSize: line.line.live ? line.spec.liveSize : line.spec.timeSize
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
            // the sides, or a session's title
            Item {
                id: middle
                // the bell's place is kept on every line, so the sides line up from line to line
                width: content.width - timeBox.width - endBox.width - bellBox.width
                height: parent.height
                Text {
                    visible: !line.sided
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: line.line.title || ""
                    color: line.main
                    font.family: Theme.fontFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: line.spec.font
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                Row {
                    visible: line.sided
                    anchors.fill: parent
                    readonly property real crest: line.spec.crest
                    readonly property real half: (width - dash.width) / 2
                    Item {
                        width: parent.half
                        height: parent.height
                        SportsCrestImage {
                            id: homeCrest
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            url: line.line.homeCrest || ""
                            size: parent.parent.crest
                        }
                        Text {
                            anchors.right: homeCrest.left
                            anchors.rightMargin: 0.36 * homeCrest.size
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - homeCrest.size * 1.36)
                            text: line.line.home || ""
                            color: line.main
                            font.family: Theme.fontFamily
                            font.weight: Font.DemiBold
                            font.pixelSize: line.spec.font
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignRight
                        }
                    }
                    Item {
                        id: dash
                        width: 1.2 * parent.crest
                        height: parent.height
                        Text {
                            anchors.centerIn: parent
                            text: "–"
                            color: line.secondary
                            font.family: Theme.fontFamily
                            font.pixelSize: line.spec.dashSize
                        }
                    }
                    Item {
                        width: parent.half
                        height: parent.height
                        SportsCrestImage {
                            id: awayCrest
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            url: line.line.awayCrest || ""
                            size: parent.parent.crest
                        }
                        Text {
                            anchors.left: awayCrest.right
                            anchors.leftMargin: 0.36 * awayCrest.size
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - awayCrest.size * 1.36)
                            text: line.line.away || ""
                            color: line.main
                            font.family: Theme.fontFamily
                            font.weight: Font.DemiBold
                            font.pixelSize: line.spec.font
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
            // where it can be watched, or the replay pill
            Item {
                id: endBox
                width: line.spec.endWidth
                height: parent.height
                // the replay pill, or the mark of a guide still being read: made by address, only
                // for the lines that show one (a component for each in every line was a good part of
                // a long programme's objects)
                Loader {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    source: line.line.replay ? "SportsHubLineReplay.qml" : (line.line.guidePending ? "SportsGuidePending.qml" : "")
                    onLoaded: {
                        if (line.line.replay) {
                            item.spec = Qt.binding(() => line.spec)
                            item.focused = Qt.binding(() => line.focused)
                            return
                        }
                        item.objectName = "sportsLineGuidePending" + (line.line.row !== undefined ? line.line.row : "")
                        item.size = Qt.binding(() => line.spec.feedSize)
                        item.color = Qt.binding(() => line.focused ? line.secondary : Theme.textDim)
                    }
                }
                SportsHubFeedName {
                    objectName: "sportsLineChannels" + (line.line.row !== undefined ? line.line.row : "")
                    visible: !line.line.replay && !line.line.guidePending
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width)
                    horizontalAlignment: Text.AlignRight
                    feed: ({ brand: line.line.firstChannel || "" })
                    size: line.spec.feedSize
                    colour: line.focused ? line.secondary : Theme.textMuted
                }
            }
            // the match's reminder, while it can still be set
            Item {
                id: bellBox
                objectName: "sportsBell" + (line.line.row !== undefined ? line.line.row : "")
                width: 44
                height: parent.height
                activeFocusOnTab: line.bell
                Accessible.role: Accessible.CheckBox
                Accessible.checked: !!line.line.reminderOn
                Accessible.name: line.line.reminderOn ? L10n.tr("sportsReminderClear") : L10n.tr("sportsReminderSet")
                Keys.onReturnPressed: line.reminderToggled()
                Keys.onSpacePressed: line.reminderToggled()
                Loader {
                    anchors.centerIn: parent
                    active: line.bell
                    sourceComponent: Rectangle {
                        width: 34
                        height: 34
                        radius: width / 2
                        color: line.line.reminderOn ? Theme.accent
                             : (bellMouse.containsMouse || bellBox.activeFocus ? Theme.monoOverlay(0.12) : Theme.monoOverlay(0.05))
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: line.line.reminderOn ? "notifications_active" : "notifications"
                            size: 18
                            color: line.line.reminderOn ? Theme.contentOnSelectedFill : (line.focused ? line.secondary : Theme.textMuted)
                        }
                    }
                }
                MouseArea { id: bellMouse; anchors.fill: parent; enabled: line.bell; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: line.reminderToggled() }
                ToolTipArea { anchors.fill: parent; text: bellBox.Accessible.name; hovered: bellMouse.containsMouse }
            }
        }
    }
}
