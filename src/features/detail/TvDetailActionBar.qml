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

    TvDetailActionBarState {
        id: barState
        actions: root.actions
        status: root.status
    }

    Flow {
        width: root.width
        spacing: 10
        Repeater {
            id: buttons
            model: root.actions
            delegate: TvDetailActionButton {
                required property var modelData
                required property int index
                objectName: "action_" + (modelData.id || index)
                action: modelData
                selected: barState.activeId.length > 0 && barState.activeId === modelData.id
                first: index === 0
                // the action focus lands on when the hero block gets it
                focus: index === 0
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
