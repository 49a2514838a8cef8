import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// Switches its content between the sign-in and the sign-up version over 520 ms: the new one
// fades in during the second half while sliding in sideways from 8 % of its width (from the
// right for sign-up, from the left for sign-in); the height follows over 380 ms. With less
// motion asked for, the new content simply replaces the old.
Item {
    id: switcher

    property bool signUp: false
    property Component content
    property int front: 0
    property bool ready: false

    implicitHeight: (front === 0 ? slotA : slotB).contentHeight
    height: implicitHeight
    readonly property bool animated: !VisualEffects.reducedMotion
    Behavior on height {
        enabled: switcher.ready && switcher.animated
        NumberAnimation { duration: Theme.durationSwitch; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: {
        slotA.show(signUp, false)
        ready = true
    }
    onSignUpChanged: {
        if (!ready)
            return
        const outgoing = front === 0 ? slotA : slotB
        const incoming = front === 0 ? slotB : slotA
        front = 1 - front
        outgoing.hide()
        incoming.show(signUp, animated)
    }

    component Slot: Item {
        id: slot
        property real contentHeight: loader.item ? loader.item.implicitHeight : 0
        property real shift: 0
        width: switcher.width
        height: contentHeight
        x: shift
        visible: opacity > 0

        function show(mode, animate) {
            loader.active = true
            loader.item.signUp = mode
            anim.stop()
            if (!animate) {
                opacity = 1
                shift = 0
                return
            }
            shift = (mode ? 0.08 : -0.08) * switcher.width
            opacity = 0
            anim.start()
        }
        function hide() {
            anim.stop()
            if (switcher.animated) {
                out.start()
            } else {
                out.stop()
                opacity = 0
            }
        }

        // the loader's width sizes its content
        Loader {
            id: loader
            width: parent.width
            active: false
            sourceComponent: switcher.content
        }
        SequentialAnimation {
            id: anim
            PauseAnimation { duration: Theme.durationSettle }
            ParallelAnimation {
                NumberAnimation { target: slot; property: "opacity"; to: 1; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "shift"; to: 0; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
            }
        }
        NumberAnimation { id: out; target: slot; property: "opacity"; to: 0; duration: Theme.durationSettle; easing.type: Easing.InCubic }
    }

    Slot { id: slotA }
    Slot { id: slotB; opacity: 0 }
}
