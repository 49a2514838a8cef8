import QtQuick
import TavoroTV.Shared

// A profile's avatar: a built-in picture (a01 … a12) in an oval, an emoji, or the person icon.
Item {
    id: root

    property string avatar
    property real emojiSize: 28
    property real iconSize: 28
    property real padding: 0

    readonly property string value: avatar.trim()
    readonly property bool builtIn: /^a(0[1-9]|1[0-2])$/.test(value)

    Item {
        anchors.fill: parent
        anchors.margins: root.padding

        Image {
            id: picture
            anchors.fill: parent
            visible: false
            source: root.builtIn ? "qrc:/TavoroTV/Shared/assets/profile_avatars/" + root.value + ".webp" : ""
            fillMode: Image.PreserveAspectCrop
        }
        ShapeImage {
            anchors.fill: parent
            visible: root.builtIn
            source: picture
            fillMode: ShapeImage.Cover
            squircle: false
            radius: Math.min(width, height) / 2
        }
        Text {
            anchors.fill: parent
            visible: !root.builtIn && root.value.length > 0
            text: root.value
            font.pixelSize: root.emojiSize
            lineHeight: 1.0
            fontSizeMode: Text.Fit
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        MaterialIcon {
            anchors.centerIn: parent
            visible: root.value.length === 0
            name: "person"
            size: root.iconSize
            color: Theme.mediaOverlay(0.72)
        }
    }
}
