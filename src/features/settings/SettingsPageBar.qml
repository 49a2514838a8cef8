import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The top bar of a settings page of its own: a back button (the arrow follows the reading
// direction) and the page's title.
Item {
    id: bar

    property string title
    property string backName: "settingsPageBack"
    signal back()

    width: parent ? parent.width : 0
    height: 56

    Item {
        id: backButton
        objectName: bar.backName
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        width: 40
        height: 40
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: bar.title
        Keys.onReturnPressed: bar.back()
        Keys.onEnterPressed: bar.back()
        Keys.onSpacePressed: bar.back()
        Rectangle { anchors.fill: parent; radius: Theme.borderRadiusDialog; color: Theme.monoOverlay(backArea.containsMouse || backButton.activeFocus ? 0.08 : 0) }
        DialogActionFocusRing { control: backButton; color: "transparent" }
        MaterialIcon {
            anchors.centerIn: parent
            name: L10n.mirrored ? "arrow_forward" : "arrow_back"
            size: 24
            color: Theme.textMuted
        }
        MouseArea { id: backArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: bar.back() }
    }
    Text {
        anchors { left: backButton.right; leftMargin: 8; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        text: bar.title
        color: Theme.text
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeTitleSmall; font.weight: Font.Medium
    }
}
