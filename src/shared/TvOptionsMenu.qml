import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// The TV layout's modal list of actions for one item, opened by a card's long press. chosen(index)
// reports the row; dismissed() a barrier click, Escape or Back. Rows do nothing until the menu is
// armed: until the select or enter key that opened it is released.
Popup {
    id: root

    property string title
    // [{icon, label or labelKey}]
    property var rows: []
    property bool armed: false
    property bool finished: false

    signal chosen(int index)
    signal dismissed()

    function pick(index) {
        if (!armed || finished)
            return
        finished = true
        chosen(index)
        close()
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    leftPadding: 22; topPadding: 20; rightPadding: 22; bottomPadding: 18
    Overlay.modal: Rectangle { color: Theme.scrim(0.66) }

    Component.onCompleted: armed = !TvFocus.holdKeyDown
    onOpened: if (list.count > 0) list.itemAt(0).forceActiveFocus()
    onClosed: {
        if (!finished) {
            finished = true
            dismissed()
        }
    }
    Connections {
        target: TvFocus
        enabled: !root.armed
        function onHoldKeysReleased() { root.armed = true }
    }

    background: Item {
        TvAwareBackdropBlur { anchors.fill: parent; sigma: 28; radius: 26; squircle: false }
        ShapeSurface {
            anchors.fill: parent
            squircle: false
            radius: 26
            color: Theme.mediaOverlay(0.10)
            borderWidth: 1
            borderColor: Theme.mediaOverlay(0.14)
        }
    }

    contentItem: Column {
        spacing: 14
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            objectName: "tvMenuTitle"
            width: parent.width
            text: root.title
            // at the reading side even when the text runs the other way (a Latin title in Arabic)
            horizontalAlignment: Text.AlignLeft
            font: Theme.inter(17, 600, -0.2)
            color: "white"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Column {
            width: parent.width
            spacing: 6
            Repeater {
                id: list
                model: root.rows
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "tvMenuRow" + index
                    property bool active: false
                    width: parent.width
                    height: Math.max(icon.height, label.implicitHeight) + 20
                    activeFocusOnTab: true
                    onActiveFocusChanged: active = activeFocus
                    Keys.onBackPressed: root.close()
                    Keys.onPressed: function(event) {
                        if (TvFocus.isActivate(event.key) && !event.isAutoRepeat) {
                            root.pick(index)
                            event.accepted = true
                        } else if (TvFocus.isUp(event.key) || TvFocus.isDown(event.key)) {
                            const next = list.itemAt(index + (TvFocus.isUp(event.key) ? -1 : 1))
                            if (next)
                                next.forceActiveFocus()
                            event.accepted = true
                        }
                    }
                    ShapeSurface {
                        anchors.fill: parent
                        squircle: false
                        radius: 16
                        color: Theme.mediaOverlay(row.active ? 0.16 : 0.05)
                        borderWidth: row.active ? 2 : 1
                        borderColor: Theme.mediaOverlay(row.active ? 0.95 : 0.08)
                        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
                        Behavior on borderColor { ColorAnimation { duration: 140; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
                    }
                    MaterialIcon {
                        id: icon
                        objectName: "tvMenuIcon"
                        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        name: row.modelData.icon || ""
                        size: 18
                        color: Theme.mediaOverlay(0.7)
                    }
                    Text {
                        id: label
                        objectName: "tvMenuLabel"
                        anchors { left: icon.right; leftMargin: 12; right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        text: (row.modelData.labelKey || "").length > 0 ? L10n.tr(row.modelData.labelKey) : (row.modelData.label || "")
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.inter(14, 500)
                        color: "white"
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    HoverHandler { onHoveredChanged: row.active = hovered }
                    TapHandler { onTapped: root.pick(row.index) }
                }
            }
        }
    }
}
