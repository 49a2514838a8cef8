import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The row of actions under the title: pills and round buttons, wrapping onto further runs, with
// the label of the active round action in a small line below. The pointer wins over the focus.
Column {
    id: root

    // [{id, label, icon, iconAsset, iconAssetScale, iconAssetOffsetY, onPressed, showsLabel, busy}]
    property var actions: []
    // run on arrow down from any action: true when it moved focus
    property var navigateDown: null
    // the status line the page shows under the bar: the label line never repeats it
    property string status
    readonly property Item firstButton: buttons.count > 0 ? buttons.itemAt(0) : null
    readonly property alias activeId: barState.activeId

    function buttonAt(index) { return buttons.itemAt(index) }

    width: parent ? parent.width : implicitWidth
    spacing: 8

    // The buttons follow the actions by id (the state's rows): one whose id stays keeps its
    // place, its focus and its parts, and only takes the new values; one gone is taken out, one
    // new is made. The pages give a new list at each change of a download's state or a
    // favourite, and buttons made again from it held the frame and dropped the focus of the one
    // the keys were on. The focus on the first button (where the page puts it) goes to whichever
    // action comes first now; on any other button it stays with its action, wherever it moves.
    function followActions() {
        const first = buttons.count > 0 ? buttons.itemAt(0) : null
        const onFirst = !!first && first.focus
        barState.actions = root.actions
        if (onFirst && buttons.itemAt(0))
            buttons.itemAt(0).focus = true
    }
    // the keys land on the first button when the hero block first gets them, and on the
    // neighbour of a focused button taken out
    function keepFocusOn(index) {
        for (let i = 0; i < buttons.count; ++i)
            if (buttons.itemAt(i) && buttons.itemAt(i).focus)
                return
        const next = buttons.itemAt(Math.min(index, buttons.count - 1))
        if (next)
            next.focus = true
    }
    onActionsChanged: followActions()
    Component.onCompleted: followActions()

    // its actions are set in followActions, after the focus is read and before it is placed
    TvDetailActionBarState {
        id: barState
        status: root.status
    }

    // the buttons are made once a frame of the page is out, in a turn of their own: made with
    // the page, the row added 5 ms to the stretch of its open
    FrameGate {
        id: buttonsTurn
        visible: false
        apart: true
        ready: true
    }
    Flow {
        width: root.width
        spacing: 10
        // the row's height until then, so nothing under it moves when they come
        Item {
            visible: !buttonsTurn.open
            width: 1
            height: 34
        }
        Repeater {
            id: buttons
            model: buttonsTurn.open ? barState.buttons : null
            onItemAdded: function(index) { root.keepFocusOn(0) }
            onItemRemoved: function(index, item) { if (item.focus) Qt.callLater(root.keepFocusOn, index) }
            delegate: TvDetailActionButton {
                required property int index
                required action
                objectName: "action_" + (action.id || index)
                selected: barState.activeId.length > 0 && barState.activeId === action.id
                first: index === 0
                last: index === buttons.count - 1
                navigateDown: root.navigateDown
                // outside a desktop-hosted detail the first action takes focus when shown
                Component.onCompleted: if (index === 0 && !TvDetailScope.contains(this)) forceActiveFocus()
                onFocusReported: function(id, focused) { barState.setFocused(id, focused) }
                onHoverReported: function(id, hovered) { barState.setHovered(id, hovered) }
            }
        }
    }
    Item {
        width: root.width
        height: 16
        Text {
            id: labelLine
            objectName: "actionLabelLine"
            width: parent.width
            text: barState.labelLine
            font: Theme.inter(Theme.fontSizeCaption, 500)
            color: Theme.mediaOverlay(0.78)
            maximumLineCount: 1
            elide: Text.ElideRight
            opacity: text.length > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationPress } }
        }
    }
}
