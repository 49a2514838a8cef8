import QtQuick
import TavoroTV.Framework

// One navigation stack: every page stays alive, only the top one is shown and has focus. A top
// page that declares "revealsBelow" keeps the page under it drawn while that is true (while its
// own opening or closing transition lets it show through). A page that declares "departing" and
// a "departed" signal plays its own way out: however it was left, it stays drawn over the new
// top, its "departing" set, taking no input, until it signals "departed".
FocusScope {
    id: stackView

    required property Router router
    required property RouterStackModel stack
    property bool topRevealsBelow: false

    Repeater {
        model: stackView.stack

        delegate: RouterPageLoader {
            id: entry
            required property int index
            required property int entryKey
            required source
            required pageProperties
            required property bool topmost
            required property bool departing
            readonly property bool revealing: topmost && item !== null && item.revealsBelow === true
            readonly property bool leavesByItself: item !== null && item.departing !== undefined && item.departed !== undefined

            objectName: "routerPage-" + entryKey
            width: stackView.width
            height: stackView.height
            visible: topmost || departing || (stackView.topRevealsBelow && index === stackView.stack.count - 2)
            focus: topmost
            router: stackView.router
            onRevealingChanged: if (topmost || revealing) stackView.topRevealsBelow = revealing
            onTopmostChanged: if (topmost) stackView.topRevealsBelow = revealing
            onLeavesByItselfChanged: if (leavesByItself) stackView.stack.holdOnLeave(entryKey)
            onDepartingChanged: {
                if (!departing)
                    return
                if (leavesByItself)
                    item.departing = true
                departureLimit.start()
            }

            Connections {
                target: entry.leavesByItself ? entry.item : null
                function onDeparted() { stackView.stack.departed(entry.entryKey) }
            }
            // a page that never says it has gone is let go all the same
            Timer {
                id: departureLimit
                interval: 3000
                onTriggered: stackView.stack.departed(entry.entryKey)
            }
            // the page on its way out takes no input; the page beneath has it
            MouseArea {
                anchors.fill: parent
                z: 1
                visible: entry.departing
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: function(wheel) { wheel.accepted = true }
            }
        }
    }
}
