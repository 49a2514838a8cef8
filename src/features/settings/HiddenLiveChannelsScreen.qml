import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden channels page ("/settings/hidden-live-channels"): the profile's hidden live channels
// grouped by category, each row showing its channel again; a centred column at most 640 px wide.
Rectangle {
    id: page

    property Router router

    objectName: "hiddenLiveChannelsScreen"
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    HiddenLiveChannelsViewModel { id: vm }

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go(Routes.settings)
    }

    Keys.onEscapePressed: page.leave()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 14 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            y: 14
            width: Math.min(640, scroller.width - 32)
            x: (scroller.width - width) / 2

            // the header
            Item {
                width: parent.width
                height: 44
                Item {
                    id: back
                    objectName: "hiddenChannelsBack"
                    width: 44
                    height: 44
                    anchors.left: parent.left
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("hiddenLiveChannelsTitle")
                    Keys.onReturnPressed: page.leave()
                    Keys.onEnterPressed: page.leave()
                    Keys.onSpacePressed: page.leave()
                    Rectangle { anchors.fill: parent; radius: Theme.borderRadius; color: Theme.monoOverlay(backArea.containsMouse || back.activeFocus ? 0.12 : 0.06) }
                    DialogActionFocusRing { control: back; color: "transparent" }
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: L10n.mirrored ? "arrow_forward" : "arrow_back"
                        size: 21
                        color: Theme.text
                    }
                    MouseArea { id: backArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.leave() }
                }
                Text {
                    anchors { left: back.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
                    text: L10n.tr("hiddenLiveChannelsTitle")
                    color: Theme.text
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeDisplaySmallPlus; font.weight: Font.DemiBold; font.letterSpacing: -0.7
                }
            }
            Item { width: 1; height: 28 }

            SettingsFootnote {
                objectName: "hiddenChannelsEmpty"
                visible: vm.groups.length === 0
                width: parent.width
                text: L10n.tr("hiddenLiveChannelsEmpty")
            }

            Repeater {
                model: vm.groups
                delegate: Column {
                    id: group
                    required property var modelData
                    width: column.width
                    SettingsSection {
                        width: parent.width
                        caption: group.modelData.heading
                        SettingsCard {
                            Repeater {
                                model: group.modelData.channels
                                delegate: Column {
                                    id: entry
                                    required property var modelData
                                    required property int index
                                    width: parent ? parent.width : 0
                                    SettingsDivider { visible: entry.index > 0 }
                                    SettingsRowFrame {
                                        objectName: "hiddenChannel-" + entry.modelData.key
                                        width: parent.width
                                        Accessible.name: entry.modelData.name
                                        onActivated: vm.unhide(entry.modelData.category, entry.modelData.id)
                                        SettingsRowLabel {
                                            anchors { left: parent.left; right: showText.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                            title: entry.modelData.name
                                        }
                                        Text {
                                            id: showText
                                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                            text: L10n.tr("liveUnhideChannel")
                                            color: Theme.textDim
                                            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.Medium
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 28 }
                }
            }

            SettingsFootnote {
                visible: vm.groups.length > 0
                width: parent.width
                text: L10n.tr("hiddenLiveChannelsHint")
            }
        }
    }
}
