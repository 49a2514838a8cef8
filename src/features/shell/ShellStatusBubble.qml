import QtQuick
import TavoroTV.Shared

// One status pill: a glass capsule with a leading mark, a title and an optional detail, and an
// optional trailing button.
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
    signal buttonClicked()
    signal tapped()

    width: 290
    height: Math.max(46, texts.implicitHeight + 20)
    Behavior on height { NumberAnimation { duration: 180 } }

    TvAwareBackdropBlur { anchors.fill: parent; radius: height / 2; sigma: 18 }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.chromeSurface(0.82, 0.46)
        border.width: 1
        border.color: Theme.monoOverlay(0.12)
    }

    MouseArea {
        anchors.fill: parent
        enabled: bubble.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: bubble.tapped()
    }

    Item {
        id: mark
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        width: 22
        height: 22
        SpinnerArc {
            anchors.fill: parent
            visible: bubble.busy
            indeterminate: bubble.progress <= 0
            progress: bubble.progress
            strokeWidth: 2.2
            color: bubble.accent
            trackColor: Theme.monoOverlay(0.11)
        }
        MaterialIcon {
            anchors.centerIn: parent
            visible: !bubble.busy
            name: bubble.icon
            size: 20
            color: bubble.accent
        }
    }

    Column {
        id: texts
        anchors { left: mark.right; leftMargin: 10; right: button.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            width: parent.width
            text: bubble.title
            color: Theme.text
            font.family: "Inter"; font.pixelSize: 12; font.weight: Font.DemiBold
            wrapMode: Text.WordWrap; maximumLineCount: 4; elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: bubble.detail.trim().length > 0
            text: bubble.detail
            color: Theme.textMuted
            font.family: "Inter"; font.pixelSize: 11; font.weight: Font.Medium
            wrapMode: Text.WordWrap; maximumLineCount: 4; elide: Text.ElideRight
        }
    }

    Item {
        id: button
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        width: bubble.buttonIcon.length > 0 ? 26 : 0
        height: 26
        visible: bubble.buttonIcon.length > 0
        MaterialIcon { anchors.centerIn: parent; name: bubble.buttonIcon; size: 16; color: Theme.textMuted }
        MouseArea { id: buttonMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: bubble.buttonClicked() }
        ToolTipArea { text: bubble.buttonTip; hovered: buttonMouse.containsMouse }
    }
}
