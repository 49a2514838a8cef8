import QtQuick
import TavoroTV.Shared

// One status pill: a glass capsule with a leading mark, a title and an optional detail, and an
// optional trailing button. The refresh pill is 290 wide; the other pills (statusStyle) take the
// width limit with a detail, or shrink to their title without one, and edge in their accent.
Item {
    id: bubble

    property string icon
    property color accent: Theme.text
    property bool busy: false
    property real progress: 0
    property string title
    property string detail
    property string buttonIcon
    property string buttonTip
    // the whole pill answers a click (the update pill)
    property bool tappable: false
    property bool statusStyle: false
    // the larger of 200 and the smaller of 300 and the window width less 64
    property real windowWidth: Window.width > 0 ? Window.width : 1280
    readonly property real widthLimit: Math.max(200, Math.min(300, windowWidth - 64))
    readonly property bool compact: statusStyle && detail.trim().length === 0
    signal buttonClicked()
    signal tapped()

    width: !statusStyle ? 290
                        : compact ? Math.min(widthLimit, 12 + 17 + 8 + titleText.implicitWidth + 15)
                                : widthLimit
    height: compact ? Math.max(36, texts.implicitHeight + 16) : Math.max(46, texts.implicitHeight + 20)
    Behavior on height { NumberAnimation { duration: Theme.durationShort } }

    TvAwareBackdropBlur { anchors.fill: parent; radius: height / 2; sigma: 18 }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.chromeSurface(0.82, 0.46)
        border.width: 1
        border.color: bubble.statusStyle ? Qt.rgba(bubble.accent.r, bubble.accent.g, bubble.accent.b, 0.32)
                                         : Theme.monoOverlay(0.12)
    }

    MouseArea {
        anchors.fill: parent
        enabled: bubble.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: bubble.tapped()
    }

    Item {
        id: mark
        anchors { left: parent.left; leftMargin: bubble.compact ? 12 : 14; verticalCenter: parent.verticalCenter }
        width: bubble.compact ? 17 : (bubble.statusStyle ? 20 : 22)
        height: width
        SpinnerArc {
            anchors.centerIn: parent
            width: bubble.compact ? 15 : (bubble.statusStyle ? 18 : 22)
            height: width
            visible: bubble.busy
            indeterminate: bubble.progress <= 0
            progress: bubble.progress
            strokeWidth: bubble.statusStyle ? 2 : 2.2
            color: bubble.accent
            trackColor: Theme.monoOverlay(0.11)
        }
        MaterialIcon {
            anchors.centerIn: parent
            visible: !bubble.busy
            name: bubble.icon
            size: bubble.compact ? 17 : 20
            color: bubble.accent
        }
    }

    Column {
        id: texts
        anchors { left: mark.right; leftMargin: bubble.compact ? 8 : 10; right: button.left
                  rightMargin: bubble.buttonIcon.length > 0 ? 6 : 0; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            id: titleText
            width: parent.width
            text: bubble.title
            color: Theme.text
            font: Theme.inter(Theme.fontSizeLabel, Font.DemiBold)
            lineHeight: 1.15
            wrapMode: bubble.statusStyle ? Text.NoWrap : Text.WordWrap
            maximumLineCount: bubble.statusStyle ? 1 : 4; elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: bubble.detail.trim().length > 0
            text: bubble.detail
            color: Theme.textMuted
            font: Theme.inter(Theme.fontSizeTinyPlus, Font.Medium)
            lineHeight: 1.15
            wrapMode: Text.WordWrap; maximumLineCount: 4; elide: Text.ElideRight
        }
    }

    Item {
        id: button
        anchors { right: parent.right; rightMargin: bubble.compact ? 15 : 16; verticalCenter: parent.verticalCenter }
        width: bubble.buttonIcon.length > 0 ? 26 : 0
        height: 26
        visible: bubble.buttonIcon.length > 0
        MaterialIcon { anchors.centerIn: parent; name: bubble.buttonIcon; size: 16; color: Theme.textMuted }
        MouseArea { id: buttonMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: bubble.buttonClicked() }
        ToolTipArea { text: bubble.buttonTip; hovered: buttonMouse.containsMouse }
    }
}
