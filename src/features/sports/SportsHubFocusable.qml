import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The hub's one control: clicked, hovered and focused by keys, drawn by its children from
// `focused` and `hovered`. The arrows go to the linked neighbours first (left and right are the
// start and end sides, so they swap in a right-to-left language); a neighbour that cannot take
// the focus is skipped, then a held arrow stays here and any other goes on to the page, whose
// traversal moves to the nearest control that way or lets the key out of the hub.
Item {
    id: control

    // without it the control is inert: no button, Enter goes on to the page
    property bool actionable: true
    signal activated()
    property Item linkUp: null
    property Item linkDown: null
    property Item linkLeft: null
    property Item linkRight: null
    // second choices, tried only when their primary is given and cannot take the focus
    property Item downFallback: null
    property Item leftFallback: null
    property bool holdUp: false
    property bool holdDown: false
    property bool holdLeft: false
    property bool holdRight: false
    property bool revealOnFocus: false
    property bool autofocus: false
    property string semanticLabel

    readonly property bool sportsHubFocusable: true
    readonly property bool focused: activeFocus
    readonly property bool hovered: pointer.containsMouse

    function canFocus(node) {
        return node !== null && node !== undefined && node.visible && node.enabled && TvFocus.isMounted(node)
    }
    // the first candidate that can take the focus gets it
    function moveTo(primary, fallback) {
        const candidates = primary ? (fallback ? [primary, fallback] : [primary]) : []
        for (const node of candidates) {
            if (canFocus(node)) {
                node.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        return false
    }
    // the motions are made on the first reveal: few controls reveal themselves, and each of a
    // long programme's lines held two
    property QtObject revealMotion: null
    // every enclosing scrolling area brings the control to its middle
    function reveal() {
        if (!control.revealMotion)
            control.revealMotion = Qt.createComponent("SportsHubRevealMotion.qml").createObject(control)
        const revealX = control.revealMotion.across
        const revealY = control.revealMotion.down
        let across = null
        let down = null
        for (let p = control.parent; p; p = p.parent) {
            if (p.contentY === undefined || p.flickableDirection === undefined)
                continue
            if (!across && p.contentWidth > p.width + 0.5)
                across = p
            if (!down && p.contentHeight > p.height + 0.5)
                down = p
        }
        if (across) {
            const at = control.mapToItem(across.contentItem, 0, 0)
            const min = across.originX
            const max = across.originX + across.contentWidth - across.width
            revealX.target = across
            revealX.to = Math.max(min, Math.min(max, at.x + control.width / 2 - across.width / 2))
            revealX.restart()
        }
        if (down) {
            const at = control.mapToItem(down.contentItem, 0, 0)
            const min = down.originY
            const max = down.originY + down.contentHeight - down.height
            revealY.target = down
            revealY.to = Math.max(min, Math.min(max, at.y + control.height / 2 - down.height / 2))
            revealY.restart()
        }
    }

    activeFocusOnTab: true
    Accessible.role: actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: semanticLabel
    Accessible.focusable: true
    Accessible.onPressAction: if (control.actionable) control.activated()

    Component.onCompleted: {
        if (control.autofocus && (!control.Window.activeFocusItem || control.Window.activeFocusItem === control.Window.contentItem))
            control.forceActiveFocus(Qt.OtherFocusReason)
    }
    onActiveFocusChanged: if (activeFocus && revealOnFocus) reveal()

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select || event.key === Qt.Key_Space) {
            event.accepted = control.actionable
            if (control.actionable)
                control.activated()
            return
        }
        const mirrored = control.LayoutMirroring.enabled
        const toStart = mirrored ? Qt.Key_Right : Qt.Key_Left
        const toEnd = mirrored ? Qt.Key_Left : Qt.Key_Right
        let moved = false
        let hold = false
        if (event.key === Qt.Key_Up) {
            moved = moveTo(control.linkUp, null)
            hold = control.holdUp
        } else if (event.key === Qt.Key_Down) {
            moved = moveTo(control.linkDown, control.downFallback)
            hold = control.holdDown
        } else if (event.key === toStart) {
            moved = moveTo(control.linkLeft, control.leftFallback)
            hold = control.holdLeft
        } else if (event.key === toEnd) {
            moved = moveTo(control.linkRight, null)
            hold = control.holdRight
        } else {
            event.accepted = false
            return
        }
        event.accepted = moved || hold
    }


    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: control.actionable ? Qt.PointingHandCursor : Qt.ArrowCursor
        acceptedButtons: Qt.LeftButton
        onClicked: if (control.actionable) control.activated()
    }
}
