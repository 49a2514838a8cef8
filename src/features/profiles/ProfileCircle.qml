import QtQuick
import TavoroTV.Shared

// One circle of the profile picker with its name below: a profile (accent fill, ring brighter
// and thicker for the last active one, glow while hovered or focused) or the add circle. Tab or
// the arrow keys reach it, Enter or Space opens it.
Item {
    id: circle

    property string name
    property string avatar
    property color accent: Theme.profileAccent
    property bool lastActive: false
    property bool adding: false
    property bool busy: false
    property bool enabledForClick: !adding || !busy
    readonly property bool hovered: mouse.containsMouse || activeFocus
    // the circle itself, for the open transition's lift
    readonly property Item disc: discItem
    signal activated()

    implicitWidth: 154
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (circle.enabledForClick)
                circle.activated()
            event.accepted = true
        }
    }
    implicitHeight: 132 + 14 + label.implicitHeight

    ShapeShadow {
        anchors.fill: discItem
        radius: width / 2
        squircle: false
        color: circle.adding ? Theme.emptyCircleTint(0.35) : Theme.withAlpha(circle.accent, 0.45)
        blur: 18
        spread: 1
        opacity: circle.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationShort } }
    }

    Rectangle {
        id: discItem
        objectName: "profileCircleDisc"
        width: 132
        height: 132
        radius: Theme.borderRadiusAvatar
        anchors.horizontalCenter: parent.horizontalCenter
        color: circle.adding ? Theme.mediaOverlay(circle.hovered ? 0.12 : 0.07) : Theme.withAlpha(circle.accent, 0.35)
        border.width: circle.adding ? (circle.hovered ? 2.5 : 1.5) : (circle.lastActive ? 2.5 : 1.5)
        border.color: circle.adding ? Theme.mediaOverlay(circle.hovered ? 0.85 : 0.24)
                                    : Theme.mediaOverlay(circle.hovered || circle.lastActive ? 0.85 : 0.2)
        Behavior on color { ColorAnimation { duration: Theme.durationShort } }
        Behavior on border.width { NumberAnimation { duration: Theme.durationShort } }
        Behavior on border.color { ColorAnimation { duration: Theme.durationShort } }

        ProfileAvatarContent {
            anchors.fill: parent
            visible: !circle.adding
            avatar: circle.avatar
            padding: 4
            emojiSize: 52
            iconSize: 50
        }
        Text {
            anchors.centerIn: parent
            visible: circle.adding && !circle.busy
            text: "+"
            color: Theme.mediaOverlay(0.9)
            font.pixelSize: Theme.fontSizeAvatarInitial
            font.weight: Font.Light
        }
        SpinnerArc {
            anchors.centerIn: parent
            visible: circle.adding && circle.busy
            width: 36
            height: 36
        }
    }

    Text {
        id: label
        anchors.top: discItem.bottom
        anchors.topMargin: 14
        width: 154
        anchors.horizontalCenter: parent.horizontalCenter
        text: circle.name
        color: Theme.withAlpha(Theme.text, 0.88)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodyLarge
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    DialogActionFocusRing {
        anchors.fill: discItem
        anchors.margins: -4
        control: circle
        color: "transparent"
    }

    MouseArea {
        id: mouse
        anchors.fill: discItem
        hoverEnabled: true
        cursorShape: circle.enabledForClick ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (circle.enabledForClick) circle.activated()
    }
}
