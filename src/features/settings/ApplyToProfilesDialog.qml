import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The choice of the other profiles reading this playlist and of what to copy to them; all start
// chosen. Answers { profiles: [ids in the offered order], settings: [names] } from Apply, which
// does nothing while no profile or no setting is chosen; nothing from Cancel or a dismissal.
HostedDialog {
    id: popup

    // maps of "id" and "name"
    property var profiles: []
    property var chosenProfiles: profiles.map(p => p.id)
    property var chosenSettings: ["hiddenCategories", "liveChannelArrangement"]
    readonly property bool canApply: chosenProfiles.length > 0 && chosenSettings.length > 0

    function toggled(list, value, on) {
        const out = list.filter(v => v !== value)
        if (on)
            out.push(value)
        return out
    }
    function apply() {
        if (!popup.canApply)
            return
        popup.finish({
            profiles: popup.profiles.map(p => p.id).filter(id => popup.chosenProfiles.indexOf(id) >= 0),
            settings: popup.chosenSettings.slice()
        })
    }

    objectName: "applyToProfilesDialog"
    anchors.centerIn: undefined
    padding: 0
    width: parent ? Math.min(460, parent.width - 32) : 460
    height: frame.implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 24
    C.Overlay.modal: Rectangle { color: Theme.shadow(0.42) }
    background: Item {}
    onOpened: applyButton.forceActiveFocus()

    contentItem: SettingsDialogFrame {
        id: frame
        title: L10n.tr("hiddenCategoriesApplyConfirmTitle")
        closeAction: () => popup.close()
        availableHeight: popup.parent ? popup.parent.height - 48 : 600
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        Column {
            width: parent.width
            spacing: 0
            SettingsSection {
                caption: L10n.tr("hiddenCategoriesApplyProfilesSection")
                SettingsCard {
                    Repeater {
                        model: popup.profiles
                        delegate: Column {
                            id: profileRow
                            required property var modelData
                            required property int index
                            width: parent.width
                            SettingsDivider { visible: profileRow.index > 0 }
                            SettingsSwitchTile {
                                objectName: "applyProfile-" + profileRow.modelData.id
                                width: parent.width
                                title: profileRow.modelData.name
                                checked: popup.chosenProfiles.indexOf(profileRow.modelData.id) >= 0
                                onToggled: on => popup.chosenProfiles = popup.toggled(popup.chosenProfiles, profileRow.modelData.id, on)
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 20 }
            SettingsSection {
                caption: L10n.tr("hiddenCategoriesApplySettingsSection")
                SettingsCard {
                    Repeater {
                        model: [{ id: "hiddenCategories", key: "hiddenCategoriesApplySettingCategories" },
                                { id: "liveChannelArrangement", key: "hiddenCategoriesApplySettingChannels" }]
                        delegate: Column {
                            id: settingRow
                            required property var modelData
                            required property int index
                            width: parent.width
                            SettingsDivider { visible: settingRow.index > 0 }
                            SettingsSwitchTile {
                                objectName: "applySetting-" + settingRow.modelData.id
                                width: parent.width
                                title: L10n.tr(settingRow.modelData.key)
                                checked: popup.chosenSettings.indexOf(settingRow.modelData.id) >= 0
                                onToggled: on => popup.chosenSettings = popup.toggled(popup.chosenSettings, settingRow.modelData.id, on)
                            }
                        }
                    }
                }
            }
            SettingsFootnote { text: L10n.tr("hiddenCategoriesApplyReplaceNote") }
        }

        actions: [
            SettingsPillButton {
                id: applyButton
                objectName: "applyToProfilesConfirm"
                label: L10n.tr("hiddenCategoriesApplyAction")
                primary: true
                opacity: popup.canApply ? 1 : 0.35
                Behavior on opacity { NumberAnimation { duration: Theme.durationQuick; easing.type: Easing.OutCubic } }
                onPressed: popup.apply()
            },
            SettingsPillButton {
                objectName: "applyToProfilesCancel"
                label: L10n.tr("dialogCancel")
                onPressed: popup.close()
            }
        ]
    }
}
