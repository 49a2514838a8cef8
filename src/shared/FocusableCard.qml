import QtQuick
import TavoroTV.Shared

// The interaction wrapper of selectable tiles: hover, a lift, an optional focus ring, and on the
// TV layout keyboard focus with arrow routing, select to activate and select held for 500 ms as
// a long press. Tells everything inside whether the card is active (CardInteractionScope).
Item {
    id: root

    property bool tvLayout: false
    property real activeScale: 1.0
    property real radius: Theme.borderRadiusSm
    property bool clipContent: false
    property bool ring: false
    property bool innerRing: false
    property bool tvRing: false
    property bool stopRight: false
    property bool hasLongPress: false
    // false: the card's content takes its own clicks (buttons inside it)
    property bool tappable: true
    // false: whoever holds the card keeps it in view (a rail scrolls itself)
    property bool revealOnFocus: true
    // an item, or a function returning the item once it is built
    property var upTarget: null
    property var leftTarget: null
    property var downTarget: null
    // asked first on arrow up/down: return true when the key was used, false to pass it on,
    // undefined to fall back to the target
    property var upHandler: null
    property var downHandler: null
    default property alias content: holder.data

    readonly property bool hovered: hover.hovered
    readonly property bool focused: tvLayout && activeFocus
    readonly property bool highlight: tvLayout ? (focused || hovered) : hovered
    readonly property bool lifted: tvLayout ? focused : hovered
    readonly property bool ringEnabled: ring || (tvLayout && tvRing)
    readonly property bool ringVisible: tvLayout && highlight && ringEnabled
    property bool armed: false

    signal tapped()
    signal longPressed()
    signal focusGained()
    signal focusLost()

    activeFocusOnTab: tvLayout
    CardInteractionScope.isScope: true
    CardInteractionScope.value: CardInteractionScope.enclosingActive || highlight

    onActiveFocusChanged: {
        if (!tvLayout)
            return
        if (activeFocus) {
            if (revealOnFocus)
                TvFocus.ensureVisible(root)
            focusGained()
        } else {
            disarm()
            focusLost()
        }
    }
    Component.onDestruction: longPressTimer.stop()

    function disarm() {
        armed = false
        longPressTimer.stop()
    }
    function resolve(target) {
        return typeof target === "function" ? target() : target
    }
    function fireLongPress() {
        longPressTimer.stop()
        if (!TvFocus.isMounted(root) || !armed)
            return
        armed = false
        longPressed()
    }
    function isHoldKey(key) {
        return key === Qt.Key_Select || key === Qt.Key_Return || key === Qt.Key_Enter
    }
    // arrow up/down: the handler first, then the target
    function routeVertical(handler, target, up) {
        if (handler) {
            const result = handler()
            if (result !== undefined)
                return result === true
        }
        if (!target)
            return false
        if (up) {
            TvFocus.focusRestoringScroll(target, root)
            return true
        }
        const item = resolve(target)
        if (!TvFocus.isMounted(item))
            return false
        item.forceActiveFocus()
        return true
    }

    Keys.enabled: tvLayout
    Keys.onPressed: function(event) {
        if (hasLongPress && isHoldKey(event.key)) {
            if (!event.isAutoRepeat) {
                armed = true
                longPressTimer.restart()
            } else if (armed) {
                fireLongPress()
            }
            event.accepted = true
            return
        }
        if (event.isAutoRepeat)
            return
        if (TvFocus.isUp(event.key)) {
            event.accepted = routeVertical(upHandler, upTarget, true)
        } else if (TvFocus.isDown(event.key)) {
            event.accepted = routeVertical(downHandler, downTarget, false)
        } else if (TvFocus.isLeft(event.key)) {
            const left = resolve(leftTarget)
            if (TvFocus.isMounted(left)) {
                left.forceActiveFocus()
                event.accepted = true
            }
        } else if (TvFocus.isRight(event.key)) {
            event.accepted = stopRight
        } else if (TvFocus.isActivate(event.key)) {
            tapped()
            event.accepted = true
        }
    }
    Keys.onReleased: function(event) {
        if (!hasLongPress || !isHoldKey(event.key) || event.isAutoRepeat)
            return
        longPressTimer.stop()
        if (armed) {
            armed = false
            tapped()
        }
        event.accepted = true
    }

    Timer {
        id: longPressTimer
        interval: 500
        onTriggered: root.fireLongPress()
    }

    Item {
        id: lift
        anchors.fill: parent
        scale: root.lifted ? root.activeScale : 1.0
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }

        Item {
            id: holder
            anchors.fill: parent
            visible: !root.clipContent
            layer.enabled: root.clipContent
            layer.smooth: true
        }
        ShapeImage {
            anchors.fill: parent
            visible: root.clipContent
            source: root.clipContent ? holder : null
            radius: root.radius
        }
        ShapeSurface {
            objectName: "innerFocusRing"
            anchors.fill: parent
            visible: root.ringEnabled && root.innerRing
            radius: root.radius
            color: "transparent"
            borderWidth: 2.5
            borderColor: Theme.monoUnderlay(1)
            opacity: root.ringVisible ? 0.7 : 0
            Behavior on opacity { NumberAnimation { duration: 140; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
        }
        ShapeSurface {
            objectName: "focusRing"
            anchors.fill: parent
            visible: root.ringEnabled
            radius: root.radius
            color: "transparent"
            borderWidth: root.tvLayout && root.tvRing ? 2.0 : 2.5
            borderColor: "white"
            opacity: root.ringVisible ? 0.98 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: root.tappable
        onTapped: root.tapped()
    }
}
