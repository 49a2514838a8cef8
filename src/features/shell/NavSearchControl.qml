import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The bar's search: a 36 x 36 icon until opened, then a 252 wide field; it stays open while
// it has focus or text. Typing is handed to the shell model, which debounces it. Tab reaches the
// icon, Enter or Space opens the field; Escape clears the text, then closes the field.
Rectangle {
    id: control

    required property var model
    property string hint
    property bool expanded: false
    // the opened field's width; the bar narrows it where the window is tight
    property real openWidth: 252
    readonly property bool open: expanded || field.activeFocus || field.text.length > 0

    function openField() {
        control.expanded = true
        field.forceActiveFocus()
    }
    function closeIfEmpty() {
        if (field.text.length === 0) {
            field.focus = false
            expanded = false
        }
    }

    implicitWidth: open ? openWidth : 36
    implicitHeight: 36
    radius: Theme.borderRadiusControlPlus
    color: !open && hover.containsMouse ? Theme.monoOverlay(0.06) : "transparent"
    clip: true
    activeFocusOnTab: !open
    Accessible.role: Accessible.Button
    Accessible.name: hint
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            control.openField()
            event.accepted = true
        }
    }
    Behavior on implicitWidth { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.IBeamCursor
        onClicked: control.openField()
    }
    DialogActionFocusRing { ringRadius: control.radius }

    MaterialIcon {
        id: icon
        anchors { left: parent.left; leftMargin: control.open ? 10 : (control.width - width) / 2; verticalCenter: parent.verticalCenter }
        name: "search"
        size: 18
        color: control.open ? Theme.textDim : Theme.textMuted
    }

    TextInput {
        id: field
        objectName: "navSearchField"
        visible: control.open
        anchors { left: icon.right; leftMargin: 8; right: clear.visible ? clear.left : parent.right
                  rightMargin: clear.visible ? 6 : 10; verticalCenter: parent.verticalCenter }
        text: control.model.searchText
        onTextEdited: control.model.searchText = text
        color: Theme.text
        selectionColor: Theme.accent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        font.weight: Font.Medium
        clip: true
        onActiveFocusChanged: if (!activeFocus && text.length === 0) control.expanded = false
        Keys.onEscapePressed: function(event) {
            if (text.length > 0) {
                control.model.clearSearch()
            } else {
                control.expanded = false
                control.forceActiveFocus()
            }
            event.accepted = true
        }

        Text {
            visible: field.text.length === 0
            text: control.hint
            color: Theme.textDim
            font: field.font
        }
    }

    MaterialIcon {
        id: clear
        objectName: "navSearchClear"
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        visible: field.text.length > 0 && control.open
        name: "close"
        size: 16
        color: Theme.textDim
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                control.model.clearSearch()
                control.closeIfEmpty()
            }
        }
    }
}
