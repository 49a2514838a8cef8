import QtQuick
import TavoroTV.Shared

// The interactive frame of every settings row: at least 50 px high with 16/12 px padding, a
// hover and focus highlight in its rounded shape, and activation by click, Return, Enter or
// Space. A row without an action is dimmed by its content and is skipped by the focus chain.
FocusScope {
    id: frame

    property bool interactive: true
    // the height of the content, set by the row that fills the frame
    property real contentHeight: 26
    default property alias content: body.data
    readonly property color primaryColor: interactive ? Theme.text : Theme.textDim
    readonly property color secondaryColor: Theme.textDim
    readonly property alias hovered: mouse.containsMouse
    // the last activation came from the keyboard (a menu then gives the focus back)
    property bool activatedByKey: false

    signal activated()

    width: parent ? parent.width : 0
    implicitHeight: Math.max(50, contentHeight + 24)
    height: implicitHeight
    activeFocusOnTab: interactive
    focus: false
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (interactive) activated()

    Keys.onPressed: function(event) {
        if (!frame.interactive)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            frame.activatedByKey = true
            frame.activated()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusSm
        color: frame.activeFocus ? Theme.monoOverlay(0.08) : (mouse.containsMouse && frame.interactive ? Theme.monoOverlay(0.04) : "transparent")
        border.width: frame.activeFocus ? 2 : 0
        border.color: Theme.accent
    }
    Item {
        id: body
        x: 16
        y: 12
        width: frame.width - 32
        height: frame.height - 24
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: frame.interactive
        hoverEnabled: true
        cursorShape: frame.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            frame.activatedByKey = false
            frame.activated()
        }
    }
}
