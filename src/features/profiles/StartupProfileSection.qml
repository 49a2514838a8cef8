import QtQuick
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// This device's start-up choices: the profile that opens by itself at launch ("Ask every time" or
// one profile) and, while a listed profile is active, the channel that plays when it opens then,
// with a footnote. The profiles page shows it under its list, and the playlist settings under
// the embedded list (the profiles family serves it to them).
Column {
    id: section

    property ProfilesManagementViewModel vm: ProfilesManagementViewModel {}
    // the caption's colour, to match the captions of the page it sits in
    property color captionColor: Theme.textMuted

    objectName: "startupSection"
    width: parent ? parent.width : 0
    spacing: 0

    component Divider: Rectangle {
        property real indent: 16
        x: L10n.mirrored ? 16 : indent
        width: parent.width - indent - 16
        height: 1
        color: Theme.monoOverlay(0.07)
    }
    component ValueRow: Item {
        id: valueRow
        property string title
        property var options: []
        property string value
        readonly property string valueLabel: {
            for (let i = 0; i < options.length; ++i)
                if (options[i].value === value)
                    return options[i].label
            return ""
        }
        // the menu was opened from the keyboard: the focus comes back to the row when it closes
        property bool openedByKey: false
        signal chosen(string value)
        function openMenu(byKey) {
            openedByKey = byKey
            // under the value, hanging towards the reading direction
            menu.openAt(Qt.point(L10n.mirrored ? 12 + menu.width : valueRow.width - menu.width - 12, valueRow.height))
        }

        width: parent.width
        height: 56
        activeFocusOnTab: true
        Keys.onReturnPressed: openMenu(true)
        Keys.onEnterPressed: openMenu(true)
        Keys.onSpacePressed: openMenu(true)
        Accessible.role: Accessible.Button
        Accessible.name: title + ", " + valueLabel
        Accessible.onPressAction: openMenu(false)

        Rectangle {
            anchors.fill: parent
            color: valueRow.activeFocus || rowMouse.containsMouse ? Theme.monoOverlay(0.04) : "transparent"
            radius: Theme.borderRadius
        }
        DialogActionFocusRing { z: 1; ringRadius: Theme.borderRadius; color: "transparent" }
        MouseArea {
            id: rowMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: valueRow.openMenu(false)
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: valueBox.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: valueRow.title
            elide: Text.ElideRight
            ToolTipArea { text: parent.text; hovered: parent.truncated && rowMouse.containsMouse }
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.Medium
        }
        Row {
            id: valueBox
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "valueLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: valueRow.valueLabel
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                elide: Text.ElideRight
                width: Math.min(implicitWidth, valueRow.width * 0.45)
            }
            MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "unfold_more"; size: 18; color: Theme.textMuted }
        }
        CardContextMenu {
            id: menu
            objectName: "startupMenu"
            entries: valueRow.options.map(o => ({ label: o.label, icon: o.value === valueRow.value ? "check" : "radio_button_unchecked" }))
            onChosen: function(index) {
                const option = valueRow.options[index]
                if (option && option.value !== valueRow.value)
                    valueRow.chosen(option.value)
            }
            onClosed: if (valueRow.openedByKey) valueRow.forceActiveFocus()
        }
    }

    Text {
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        elide: Text.ElideRight
        text: L10n.tr("startupProfileSection").toUpperCase()
        color: section.captionColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeCaption
        font.weight: Font.DemiBold
        font.letterSpacing: 0.9
    }
    Item { width: 1; height: 8 }
    ShapeSurface {
        objectName: "startupCard"
        width: parent.width
        height: cardColumn.implicitHeight
        radius: Theme.borderRadius
        color: Theme.monoOverlay(0.04)
        borderColor: Theme.monoOverlay(0.07)
        borderWidth: 1
        Column {
            id: cardColumn
            width: parent.width
            ValueRow {
                objectName: "startupProfileRow"
                title: L10n.tr("startupProfileTitle")
                options: section.vm.startupProfileOptions
                value: section.vm.startupProfileValue
                onChosen: (value) => section.vm.chooseStartupProfile(value)
            }
            Divider { visible: section.vm.showStartupChannel }
            ValueRow {
                objectName: "startupChannelRow"
                visible: section.vm.showStartupChannel
                title: L10n.tr("startupChannelTitle")
                options: section.vm.startupChannelOptions
                value: section.vm.startupChannelValue
                onChosen: (value) => section.vm.chooseStartupChannel(value)
            }
        }
    }
    Item { width: 1; height: 10; visible: section.vm.showStartupChannel }
    Text {
        objectName: "startupFootnote"
        visible: section.vm.showStartupChannel
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        text: section.vm.startupFootnote
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        wrapMode: Text.Wrap
    }
}
