import QtQuick
import QtQuick.Dialogs
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Storage": where downloads go (the folder in use, another one, back to the default, opening
// it) and clearing what the app can load again.
Column {
    id: panel

    property var router
    property StoragePanelViewModel vm: StoragePanelViewModel {}
    property bool asking: false

    objectName: "storagePanel"
    spacing: 28

    function confirmClear() {
        if (panel.asking || panel.vm.clearing)
            return
        panel.asking = true
        Dialogs.open("Settings/SettingsAlertDialog.qml", {
            heading: L10n.tr("clearAppCacheConfirmTitle"),
            body: L10n.tr("clearAppCacheConfirmMessage"),
            confirmText: L10n.tr("clearAppCacheConfirm")
        }, answer => {
            panel.asking = false
            if (answer === true)
                panel.vm.clearCache()
        })
    }

    FolderDialog {
        id: chooser
        title: L10n.tr("offlineDownloadsChooseFolder")
        currentFolder: panel.vm.effectivePath.length > 0 ? "file://" + panel.vm.effectivePath : ""
        onAccepted: panel.vm.chooseFolder(selectedFolder.toString())
    }

    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("offlineDownloadsSection")
            SettingsCard {
                SettingsActionTile {
                    objectName: "openDownloadsRow"
                    title: L10n.tr("offlineLoginOpenDownloads")
                    trailingIcon: "chevron_right"
                    onActivated: if (panel.router) panel.router.push("/offline-library")
                }
                SettingsDivider {}
                SettingsActionTile {
                    objectName: "downloadFolderRow"
                    readonly property bool known: panel.vm.effectivePath.length > 0
                    title: known ? panel.vm.effectivePath : L10n.tr("offlineDownloadsDefaultFolderLabel")
                    subtitle: known && !panel.vm.ownFolder ? L10n.tr("offlineDownloadsDefaultFolderLabel") : ""
                    trailingIcon: known ? "open_in_new" : ""
                    onActivated: if (known) panel.vm.openFolder()
                }
                SettingsDivider {}
                SettingsActionTile {
                    objectName: "chooseFolderRow"
                    title: L10n.tr("offlineDownloadsChooseFolder")
                    trailingIcon: "folder_open"
                    onActivated: chooser.open()
                }
                SettingsDivider { visible: panel.vm.ownFolder }
                SettingsActionTile {
                    objectName: "defaultFolderRow"
                    visible: panel.vm.ownFolder
                    title: L10n.tr("offlineDownloadsResetFolder")
                    trailingIcon: "restart_alt"
                    onActivated: panel.vm.useDefaultFolder()
                }
            }
        }
        SettingsFootnote { text: L10n.tr("offlineDownloadsFolderSubtitle") }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("appCacheSection")
            SettingsCard {
                SettingsActionTile {
                    objectName: "clearCacheRow"
                    title: L10n.tr("clearAppCache")
                    busy: panel.vm.clearing
                    onActivated: panel.confirmClear()
                }
            }
        }
        SettingsFootnote { text: L10n.tr("clearAppCacheSubtitle") }
    }
}
