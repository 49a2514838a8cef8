import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Profiles & playlists": the profiles, this device's start-up choices, the active profile's
// playlist card (or the invitation to add one) and, with a playlist, its refresh settings.
Column {
    id: panel

    property var router
    property SubscriptionPanelViewModel vm: SubscriptionPanelViewModel {}

    objectName: "subscriptionPanel"
    spacing: 28

    Connections {
        target: panel.vm
        function onProfilesPageRequested() { if (panel.router) panel.router.push(Routes.profilesSettings) }
        // the cancel row goes away at the end of a refresh: keep the focus on the page
        function onRefreshEnded() { if (cancelRow.activeFocus) refreshNowRow.forceActiveFocus() }
    }

    function confirmRemoval() {
        if (panel.vm.removing)
            return
        Dialogs.open("Settings/SettingsAlertDialog.qml", {
            heading: L10n.tr("removePlaylistConfirmTitle"),
            body: L10n.tr("removePlaylistConfirmMessage"),
            confirmText: L10n.tr("removePlaylistConfirmButton"),
            destructive: true
        }, answer => { if (answer === true) panel.vm.removePlaylist() })
    }

    SettingsSection {
        caption: L10n.tr("profilesTitle")
        // the profiles with their actions, as on the profiles page
        Loader {
            id: embeddedProfiles
            objectName: "embeddedProfiles"
            active: panel.vm.profilesPanelSource.toString().length > 0
            visible: active
            width: parent.width
            height: active && item ? item.implicitHeight : 0
        }
        SettingsCard {
            visible: panel.vm.profilesPanelSource.toString().length === 0
            height: visible ? implicitHeight : 0
            SettingsActionTile {
                objectName: "manageProfilesRow"
                title: L10n.tr("profilesOpenManage")
                leadingIcon: "group"
                trailingIcon: "chevron_right"
                onActivated: if (panel.router) panel.router.push(Routes.profilesSettings)
            }
        }
    }

    // this device's start-up choices, on the same profiles view model as the list above
    Loader {
        id: embeddedStartup
        objectName: "embeddedStartup"
        active: panel.vm.startupSectionSource.toString().length > 0
        visible: active
        width: parent.width
        height: active && item ? item.implicitHeight : 0
    }

    Component.onCompleted: {
        if (embeddedProfiles.active)
            embeddedProfiles.setSource(panel.vm.profilesPanelSource, { embedded: true })
        if (embeddedStartup.active) {
            const shown = { captionColor: Theme.textDim }
            if (embeddedProfiles.item)
                shown.vm = embeddedProfiles.item.vm
            embeddedStartup.setSource(panel.vm.startupSectionSource, shown)
        }
    }

    SettingsSection {
        caption: L10n.tr("settingsCategoryProvider")

        // no playlist yet
        SettingsCard {
            objectName: "missingPlaylistCard"
            visible: !panel.vm.hasCredential
            height: visible ? missing.implicitHeight + 34 : 0
            Column {
                id: missing
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 4
                Text {
                    width: parent.width
                    text: L10n.tr("noProviderYet")
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.text
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
                }
                Text {
                    width: parent.width
                    text: L10n.tr("noProviderYetSubtitle")
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    lineHeight: 1.4
                    color: Theme.textMuted
                    font: Theme.inter(Theme.fontSizeBodySmallPlus, 400)
                }
                Item { width: 1; height: 12 }
                SettingsPillButton {
                    objectName: "addPlaylistButton"
                    primary: true
                    icon: "add"
                    label: L10n.tr("addPlaylist")
                    onPressed: panel.vm.addPlaylist()
                }
            }
        }

        // the playlist's summary
        SettingsCard {
            objectName: "providerSummaryCard"
            visible: panel.vm.hasCredential
            SettingsRowFrame {
                id: serverRow
                objectName: "providerServerRow"
                Accessible.name: panel.vm.serverUrl + ", " + panel.vm.statusText
                onActivated: panel.vm.checkServer()
                contentHeight: serverTexts.implicitHeight
                Column {
                    id: serverTexts
                    anchors { left: parent.left; right: recheck.left; rightMargin: recheck.visible ? 12 : 0; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    Text {
                        width: parent.width
                        text: panel.vm.serverUrl
                        horizontalAlignment: Text.AlignLeft
                        color: serverRow.primaryColor
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
                        wrapMode: Text.WrapAnywhere; maximumLineCount: 2; elide: Text.ElideRight
                    }
                    Row {
                        spacing: 7
                        Item {
                            width: 9
                            height: 9
                            anchors.verticalCenter: parent.verticalCenter
                            SpinnerArc {
                                anchors.fill: parent
                                visible: panel.vm.status === "checking"
                                strokeWidth: 1.5
                                color: serverRow.secondaryColor
                            }
                            Rectangle {
                                visible: panel.vm.status !== "checking"
                                anchors.centerIn: parent
                                width: 8; height: 8; radius: width / 2
                                color: panel.vm.status === "online" ? Theme.success
                                     : panel.vm.status === "slow" ? Theme.warning : Theme.dangerBright
                            }
                        }
                        Text {
                            objectName: "serverStatus"
                            text: panel.vm.statusText
                            color: serverRow.secondaryColor
                            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
                        }
                    }
                }
                MaterialIcon {
                    id: recheck
                    visible: panel.vm.status !== "checking"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    name: "refresh"
                    size: 20
                    color: serverRow.secondaryColor
                }
            }
            SettingsDivider {}
            SettingsInfoRow { title: L10n.tr("providerType"); value: panel.vm.isM3u ? "M3U" : "Xtream" }
            SettingsDivider { visible: !panel.vm.isM3u }
            SettingsInfoRow { visible: !panel.vm.isM3u; title: L10n.tr("providerUser"); value: panel.vm.username }
            SettingsDivider { visible: panel.vm.expirationText.length > 0 }
            SettingsInfoRow {
                objectName: "providerExpirationRow"
                visible: panel.vm.expirationText.length > 0
                title: L10n.tr("providerExpiration")
                value: panel.vm.expirationText
                strongValue: panel.vm.expirationAccent.length > 0
                valueColor: panel.vm.expirationAccent === "expired" ? Theme.dangerBright
                          : panel.vm.expirationAccent === "soon" ? Theme.warning : Theme.textMuted
            }
            SettingsDivider { visible: panel.vm.connectionsText.length > 0 }
            SettingsInfoRow {
                objectName: "providerConnectionsRow"
                visible: panel.vm.connectionsText.length > 0
                title: L10n.tr("providerConnections")
                value: panel.vm.connectionsText
            }
            SettingsDivider {}
            SettingsActionTile {
                objectName: "editPlaylistRow"
                title: L10n.tr("editProvider")
                trailingIcon: "chevron_right"
                onActivated: panel.vm.editPlaylist()
            }
        }

        SettingsCard {
            visible: panel.vm.hasCredential
            SettingsActionTile {
                objectName: "copyM3uRow"
                title: L10n.tr("copyM3uPlaylistUrl")
                subtitle: L10n.tr("copyM3uUsesDefaultLiveFormatHint")
                trailingIcon: "content_copy"
                trailingSize: 18
                onActivated: panel.vm.copyM3uUrl()
            }
            SettingsDivider {}
            SettingsActionTile {
                objectName: "copyPlayerApiRow"
                title: L10n.tr("copyPlayerApiUrl")
                trailingIcon: "content_copy"
                trailingSize: 18
                onActivated: panel.vm.copyPlayerApiUrl()
            }
        }

        SettingsCard {
            visible: panel.vm.hasCredential
            SettingsActionTile {
                objectName: "removePlaylistRow"
                title: L10n.tr("removePlaylist")
                destructive: true
                busy: panel.vm.removing
                onActivated: panel.confirmRemoval()
            }
        }
    }

    SettingsSection {
        objectName: "refreshSection"
        visible: panel.vm.hasCredential
        caption: L10n.tr("playlistRefreshSettingsSection")
        SettingsCard {
            SettingsValueRow {
                objectName: "refreshFrequencyRow"
                title: L10n.tr("playlistAutoRefreshTitle")
                options: { panel.vm.revision; return panel.vm.options("frequency") }
                value: { panel.vm.revision; return panel.vm.value("frequency") }
                valueText: {
                    panel.vm.revision
                    // the row shows the plain label, the menu the recommendation mark
                    switch (value) {
                    case "manual_only": return L10n.tr("playlistRefreshFrequencyManualOnly")
                    case "every_open": return L10n.tr("playlistRefreshFrequencyEveryOpen")
                    case "daily": return L10n.tr("playlistRefreshFrequencyDaily")
                    case "monthly": return L10n.tr("playlistRefreshFrequencyMonthly")
                    }
                    return L10n.tr("playlistRefreshFrequencyWeekly")
                }
                onChosen: v => panel.vm.choose("frequency", v)
            }
            SettingsDivider {}
            SettingsRowFrame {
                id: refreshNowRow
                objectName: "refreshNowRow"
                Accessible.name: L10n.tr("refreshPlaylistNow")
                onActivated: panel.vm.refreshNow()
                contentHeight: refreshTexts.implicitHeight
                Column {
                    id: refreshTexts
                    anchors { left: parent.left; right: refreshIcon.left; rightMargin: refreshIcon.visible ? 12 : 0; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    Text {
                        text: L10n.tr("refreshPlaylistNow")
                        color: refreshNowRow.primaryColor
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
                    }
                    Text {
                        objectName: "refreshStatus"
                        width: parent.width
                        text: panel.vm.refreshStatusText
                        horizontalAlignment: Text.AlignLeft
                        color: refreshNowRow.secondaryColor
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: panel.vm.refreshing ? 5 : 0 }
                    ProgressLine {
                        visible: panel.vm.refreshing
                        width: parent.width
                        height: 3
                        value: Math.max(0, panel.vm.refreshProgress)
                        indeterminate: panel.vm.refreshProgress <= 0
                        fillColor: refreshNowRow.primaryColor
                    }
                }
                MaterialIcon {
                    id: refreshIcon
                    visible: !panel.vm.refreshing
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    name: "refresh"
                    size: 20
                    color: refreshNowRow.secondaryColor
                }
            }
            SettingsDivider { visible: panel.vm.refreshing }
            SettingsActionTile {
                id: cancelRow
                objectName: "refreshCancelRow"
                visible: panel.vm.refreshing
                height: visible ? implicitHeight : 0
                title: L10n.tr("playlistRefreshCancel")
                trailingIcon: "close"
                onActivated: panel.vm.cancelRefresh()
            }
        }
    }
}
