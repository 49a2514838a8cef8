import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The provider dialog's form in the settings dialog frame: connection type, the Xtream fields or
// the M3U link, the error line, the refresh progress after a save, the legal notice and the
// save pill. The view model runs everything; this file lays out and forwards.
SettingsDialogFrame {
    id: dialog

    property ProviderDialogViewModel vm: null
    property bool passwordVisible: false
    readonly property bool busy: vm !== null && vm.busy

    // a new dialog starts with its password hidden
    onVmChanged: passwordVisible = false

    objectName: "providerDialogFrame"
    maximumWidth: 460
    title: !vm || vm.editing ? (vm && vm.hasProfile ? L10n.tr("editProfilePlaylist", [vm.profileName]) : L10n.tr("editProvider"))
                             : L10n.tr("addPlaylist")
    subtitle: vm && vm.hasProfile ? L10n.tr("profilePlaylistOnlySubtitle") : L10n.tr("providerCredentialsSubtitle")
    closeAction: function() { if (dialog.vm) dialog.vm.closeControl() }
    actions: [
        SettingsPillButton {
            objectName: "providerSubmit"
            primary: true
            expand: true
            busy: dialog.busy
            labelWhileBusy: false
            spinnerSize: 20
            label: L10n.tr("profilesSave")
            onPressed: if (dialog.vm) dialog.vm.submit()
        }
    ]

    Column {
        width: parent.width
        spacing: 16

        SettingsFieldLabel {
            width: parent.width
            label: L10n.tr("playlistInputModeTitle")
            PlaylistModeSelector {
                objectName: "providerModeSelector"
                width: parent.width
                mode: dialog.vm ? dialog.vm.mode : 0
                busy: dialog.busy
                onChosen: function(mode) { if (dialog.vm) dialog.vm.chooseMode(mode) }
            }
        }

        Column {
            objectName: "providerXtreamFields"
            width: parent.width
            spacing: 14
            visible: dialog.vm !== null && dialog.vm.mode === 0

            ProviderTextField {
                id: server
                text: dialog.vm ? dialog.vm.serverText : ""
                width: parent.width
                inputName: "providerServerField"
                label: L10n.tr("serverUrl")
                hint: "http://server:port"
                inputHints: Qt.ImhUrlCharactersOnly
                busy: dialog.busy
                errorText: dialog.vm ? dialog.vm.serverError : ""
                onEdited: function(text) { dialog.vm.serverText = text }
            }
            ProviderTextField {
                id: username
                text: dialog.vm ? dialog.vm.usernameText : ""
                width: parent.width
                inputName: "providerUsernameField"
                label: L10n.tr("username")
                busy: dialog.busy
                errorText: dialog.vm ? dialog.vm.usernameError : ""
                onEdited: function(text) { dialog.vm.usernameText = text }
            }
            ProviderTextField {
                id: password
                text: dialog.vm ? dialog.vm.passwordText : ""
                width: parent.width
                inputName: "providerPasswordField"
                label: L10n.tr("password")
                obscured: !dialog.passwordVisible
                busy: dialog.busy
                errorText: dialog.vm ? dialog.vm.passwordError : ""
                onEdited: function(text) { dialog.vm.passwordText = text }
                onAccepted: if (dialog.vm && !dialog.busy) dialog.vm.submit()
                suffix: Component {
                    ProviderPasswordEyeButton {
                        passwordVisible: dialog.passwordVisible
                        onToggled: dialog.passwordVisible = !dialog.passwordVisible
                    }
                }
            }
        }

        ProviderTextField {
            id: m3u
            text: dialog.vm ? dialog.vm.m3uText : ""
            objectName: "providerM3uField"
            width: parent.width
            visible: dialog.vm !== null && dialog.vm.mode === 1
            inputName: "providerM3uInput"
            label: L10n.tr("m3uPlaylistUrl")
            hint: "http://serveur/playlist.m3u"
            inputHints: Qt.ImhUrlCharactersOnly
            busy: dialog.busy
            errorText: dialog.vm ? dialog.vm.m3uError : ""
            onEdited: function(text) { dialog.vm.m3uText = text }
            onAccepted: if (dialog.vm && !dialog.busy) dialog.vm.submit()
        }

        ProviderDialogErrorLine {
            width: parent.width
            visible: text.length > 0
            text: dialog.vm ? dialog.vm.error : ""
        }

        ProviderSyncProgress {
            width: parent.width
            visible: dialog.vm !== null && dialog.vm.syncing
            progress: dialog.vm ? dialog.vm.syncProgress : 0
            label: dialog.vm ? dialog.vm.syncLabel : ""
        }

        ProviderDialogLegalNotice {
            width: parent.width
        }
    }
}
