import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The round back badge at the top of the page: white while focused or hovered. Activating it
// closes the stacked page or the detail; arrow down leaves it, the other arrows keep focus.
Item {
    id: root

    readonly property bool hovered: hover.hovered
    readonly property bool active: activeFocus || hovered

    signal closeRequested()

    implicitWidth: 34
    implicitHeight: 34
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    scale: active ? 1.08 : 1.0
    Behavior on scale { NumberAnimation { duration: Theme.durationQuick; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }

    Keys.onPressed: function(event) {
        if (event.isAutoRepeat)
            return
        if (TvFocus.isActivate(event.key)) {
            root.closeRequested()
            event.accepted = true
        } else if (TvFocus.isDown(event.key)) {
            TvFocus.moveFocus(TvFocus.focusRoot(root), event.key)
            event.accepted = true
        } else if (TvFocus.isDirectional(event.key)) {
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "backBadgeCircle"
        anchors.fill: parent
        radius: width / 2
        color: root.active ? Theme.mediaOverlay(1) : Theme.mediaOverlay(0.2)
        Behavior on color { ColorAnimation { duration: Theme.durationQuick; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: root.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
        size: 18
        color: root.active ? Theme.mediaSelectedContent : Theme.mediaTextBright
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.closeRequested() }
}
