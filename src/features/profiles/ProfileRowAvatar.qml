import QtQuick
import TavoroTV.Shared

// A profile's avatar in rows and menus: a disc of the accent at 32 % holding the avatar at 42 %
// of the size, inside a ring of the accent (transparent unless active), 5 % of the size wide
// kept between 2 and 3.
Item {
    id: avatar

    property string emoji
    property color accent
    property bool active: false
    property real size: 40

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, Math.min(3, 0.05 * avatar.size))
        border.color: avatar.active ? avatar.accent : "transparent"
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: Math.max(2, Math.min(3, 0.05 * avatar.size)) + 1
        radius: width / 2
        color: Theme.withAlpha(avatar.accent, 0.32)
        ProfileAvatarContent {
            anchors.centerIn: parent
            width: parent.width * (builtIn ? 1 : 0.42 / 0.84)
            height: width
            avatar: avatar.emoji
            emojiSize: 0.42 * avatar.size
            iconSize: 0.42 * avatar.size
        }
    }
}
