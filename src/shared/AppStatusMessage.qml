import QtQuick
import TavoroTV.Shared

// The centred status card of empty, failed and offline states, with an optional action.
Item {
    id: root

    property string icon: "info_outline"
    property string title
    property string message
    property string actionLabel
    property string actionIcon: "refresh"
    property bool hasAction: false
    property bool compact: false
    property real maximumWidth: 420

    readonly property bool showsAction: hasAction && actionLabel.length > 0
    readonly property real cornerRadius: compact ? Theme.borderRadius : Theme.borderRadiusLg

    // the action's button, for whoever moves the focus to it
    readonly property alias actionItem: action
    signal actionTriggered()

    // as wide as it may be; texts wrap inside
    implicitWidth: maximumWidth
    implicitHeight: column.implicitHeight + 44

    ShapeShadow {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Theme.shadow(0.18)
        offsetY: 14
        blur: 26
    }
    TvAwareBackdropBlur {
        anchors.fill: parent
        sigma: 18
        radius: root.cornerRadius
    }
    ShapeSurface {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Theme.monoOverlay(root.compact ? 0.06 : 0.08)
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.11)
    }
    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.maximumWidth, root.width) - 44
        spacing: 0

        ShapeSurface {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.compact ? 38 : 52
            height: width
            squircle: false
            radius: width / 2
            color: Theme.monoOverlay(0.08)
            borderWidth: 1
            borderColor: Theme.monoOverlay(0.13)
            MaterialIcon {
                anchors.centerIn: parent
                name: root.icon
                size: root.compact ? 20 : 26
                color: Theme.textMuted
            }
        }
        Item { width: 1; height: root.compact ? 10 : 14 }
        Text {
            width: parent.width
            text: root.title
            font: Theme.inter(root.compact ? 13 : 15, Font.DemiBold)
            color: Theme.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item { visible: root.message.trim().length > 0; width: 1; height: 7 }
        Text {
            visible: root.message.trim().length > 0
            width: parent.width
            text: root.message
            font: Theme.inter(root.compact ? 11.5 : 13)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.45
            color: Theme.textMuted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item { visible: root.showsAction; width: 1; height: root.compact ? 12 : 16 }
        ShapeSurface {
            id: action
            visible: root.showsAction
            anchors.horizontalCenter: parent.horizontalCenter
            width: actionRow.implicitWidth + 28
            height: actionRow.implicitHeight + 20
            squircle: false
            radius: height / 2
            objectName: "statusAction"
            color: Theme.monoOverlay(actionHover.hovered || activeFocus ? 0.16 : 0.10)
            // reachable with Tab; Enter, Return, Space or Select runs it
            activeFocusOnTab: visible
            borderWidth: activeFocus ? 2 : 0
            borderColor: Theme.text
            Accessible.role: Accessible.Button
            Accessible.name: root.actionLabel
            Keys.onPressed: function(event) {
                if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                            || event.key === Qt.Key_Space || event.key === Qt.Key_Select)) {
                    root.actionTriggered()
                    event.accepted = true
                }
            }
            Row {
                id: actionRow
                anchors.centerIn: parent
                spacing: 8
                MaterialIcon { name: root.actionIcon; size: 17; color: Theme.text; anchors.verticalCenter: parent.verticalCenter }
                Text { text: root.actionLabel; font: Theme.inter(13, Font.Medium); color: Theme.text; anchors.verticalCenter: parent.verticalCenter }
            }
            HoverHandler { id: actionHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.actionTriggered() }
        }
    }
}
