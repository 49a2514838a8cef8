import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The profiles page ("/settings/profiles"): a card of the profiles (each row opens its actions:
// switch, playlist, edit, reset, delete) with "Add profile" below them, and this device's
// start-up choices (profile at launch, the active profile's channel at launch). Escape goes back.
Rectangle {
    id: page

    property Router router
    property ProfilesManagementViewModel vm: ProfilesManagementViewModel {}
    readonly property color red: Theme.danger

    objectName: "profilesSettingsScreen"
    color: Theme.background
    Keys.onEscapePressed: function(event) {
        if (page.router)
            page.router.pop()
        event.accepted = true
    }

    component Card: ShapeSurface {
        default property alias rows: cardColumn.data
        width: parent.width
        height: cardColumn.implicitHeight
        radius: Theme.borderRadius
        color: Theme.monoOverlay(0.04)
        borderColor: Theme.monoOverlay(0.07)
        borderWidth: 1
        Column { id: cardColumn; width: parent.width }
    }
    component Divider: Rectangle {
        property real indent: 16
        x: L10n.mirrored ? 16 : indent
        width: parent.width - indent - 16
        height: 1
        color: Theme.monoOverlay(0.07)
    }
    component RowFrame: Item {
        id: frame
        property alias hovered: rowMouse.containsMouse
        signal activated()
        width: parent.width
        height: 64
        activeFocusOnTab: true
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        Keys.onSpacePressed: activated()
        Accessible.role: Accessible.Button
        Rectangle {
            anchors.fill: parent
            color: frame.activeFocus || rowMouse.containsMouse ? Theme.monoOverlay(0.04) : "transparent"
            radius: Theme.borderRadius
        }
        DialogActionFocusRing { z: 1; ringRadius: Theme.borderRadius; color: "transparent" }
        MouseArea {
            id: rowMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: frame.activated()
        }
    }
    component ValueRow: RowFrame {
        id: valueRow
        property string title
        property var options: []
        property string value
        signal chosen(string value)
        readonly property string valueLabel: {
            for (let i = 0; i < options.length; ++i)
                if (options[i].value === value)
                    return options[i].label
            return ""
        }
        height: 56
        // under the value, hanging towards the reading direction
        onActivated: menu.openAt(Qt.point(L10n.mirrored ? 12 + menu.width : valueRow.width - menu.width - 12, valueRow.height))
        Accessible.name: title
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: valueBox.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: valueRow.title
            elide: Text.ElideRight
            ToolTipArea { text: parent.text; hovered: parent.truncated && valueRow.hovered }
            color: Theme.text
            font.family: "Inter"
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        Row {
            id: valueBox
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: valueRow.valueLabel
                color: Theme.textMuted
                font.family: "Inter"
                font.pixelSize: 14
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
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentHeight: content.height + 14 + 32
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar {}

        Column {
            id: content
            y: 14
            width: Math.min(640, scroll.width - 32)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0

            Row {
                // at the reading side's edge, the back button first
                anchors.left: parent.left
                spacing: 14
                height: 44
                Rectangle {
                    objectName: "profilesBack"
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.monoOverlay(backMouse.containsMouse || activeFocus ? 0.12 : 0.07)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("backAction")
                    Keys.onPressed: function(event) {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            if (page.router) page.router.pop()
                            event.accepted = true
                        }
                    }
                    DialogActionFocusRing {}
                    MaterialIcon { anchors.centerIn: parent; name: L10n.mirrored ? "arrow_forward" : "arrow_back"; size: 21; color: Theme.text }
                    MouseArea {
                        id: backMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: if (page.router) page.router.pop()
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.tr("profilesTitle")
                    color: Theme.text
                    font.family: "Inter"
                    font.pixelSize: 28
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.7
                    elide: Text.ElideRight
                }
            }
            Item { width: 1; height: 28 }

            ProfilesManagementPanel {
                id: managed
                width: parent.width
                vm: page.vm
                flowsParent: page
            }
            Item { width: 1; height: 28 }

            Text {
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                elide: Text.ElideRight
                text: L10n.tr("startupProfileSection").toUpperCase()
                color: Theme.textMuted
                font.family: "Inter"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.9
            }
            Item { width: 1; height: 8 }
            Card {
                objectName: "startupCard"
                ValueRow {
                    objectName: "startupProfileRow"
                    title: L10n.tr("startupProfileTitle")
                    options: page.vm.startupProfileOptions
                    value: page.vm.startupProfileValue
                    onChosen: (value) => page.vm.chooseStartupProfile(value)
                }
                Divider { visible: page.vm.showStartupChannel }
                ValueRow {
                    objectName: "startupChannelRow"
                    visible: page.vm.showStartupChannel
                    title: L10n.tr("startupChannelTitle")
                    options: page.vm.startupChannelOptions
                    value: page.vm.startupChannelValue
                    onChosen: (value) => page.vm.chooseStartupChannel(value)
                }
            }
            Item { width: 1; height: 10; visible: page.vm.showStartupChannel }
            Text {
                visible: page.vm.showStartupChannel
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                text: page.vm.startupFootnote
                color: Theme.textMuted
                font.family: "Inter"
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }

}
