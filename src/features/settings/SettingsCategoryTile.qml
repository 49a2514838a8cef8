import QtQuick
import TavoroTV.Shared

// A category of the sidebar: its outline icon and title, filled while it is the shown one.
Item {
    id: tile

    property string categoryId
    property string title
    property string icon
    property bool active: false
    signal selected()

    width: parent ? parent.width : 236
    height: 42
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: tile.selected()
    Keys.onEnterPressed: tile.selected()
    Keys.onSpacePressed: tile.selected()

    Rectangle {
        x: 8
        y: 2
        width: parent.width - 16
        height: parent.height - 4
        radius: Theme.borderRadiusTilePlus
        color: tile.active ? Theme.monoOverlay(0.08) : (area.containsMouse ? Theme.monoOverlay(0.04) : "transparent")
        border.width: tile.activeFocus ? 2 : 0
        border.color: Theme.accent
        Behavior on color { ColorAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }

        SettingsOutlineIcon {
            id: glyph
            anchors { left: parent.left; leftMargin: 11; verticalCenter: parent.verticalCenter }
            name: tile.icon
            size: 19
            color: tile.active ? Theme.text : Theme.textMuted
        }
        Text {
            anchors { left: glyph.right; leftMargin: 11; right: parent.right; rightMargin: 11; top: parent.top; bottom: parent.bottom }
            text: tile.title
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            color: tile.active ? Theme.text : Theme.textMuted
            font: Theme.inter(Theme.fontSizeBodySmallPlus, tile.active ? 600 : 500)
            // a longer title (Arabic's) takes a second line, a size smaller, before it is cut
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: Theme.fontSizeCaption
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.selected()
    }
}
