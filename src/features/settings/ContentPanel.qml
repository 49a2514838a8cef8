import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Content & catalog": the profile's content languages in order, the catalogue display pages and
// the raw-entries switch, incognito mode and clearing the history.
Column {
    id: panel

    property var router
    property ContentPanelViewModel vm: ContentPanelViewModel {}

    objectName: "contentPanel"
    spacing: 28

    function confirmClear() {
        Dialogs.open("Settings/SettingsAlertDialog.qml", {
            heading: L10n.tr("clearWatchHistoryConfirmTitle"),
            body: L10n.tr("clearWatchHistoryConfirmMessage"),
            confirmText: L10n.tr("clearWatchHistoryConfirm"),
            destructive: true
        }, answer => { if (answer === true) panel.vm.clearWatchHistory() })
    }

    component OrderButton: Item {
        id: button
        property string icon
        property string tip
        property bool usable: true
        signal used()
        width: 40
        height: 40
        activeFocusOnTab: usable
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Keys.onReturnPressed: if (usable) used()
        Keys.onSpacePressed: if (usable) used()
        Rectangle { anchors.fill: parent; radius: Theme.borderRadiusDialog; color: Theme.monoOverlay(button.activeFocus || hover.hovered && button.usable ? 0.08 : 0) }
        MaterialIcon { anchors.centerIn: parent; name: button.icon; size: 22; color: Theme.text; opacity: button.usable ? 1 : 0.35 }
        HoverHandler { id: hover }
        ToolTipArea { hovered: hover.hovered; text: button.tip }
        MouseArea { anchors.fill: parent; enabled: button.usable; cursorShape: Qt.PointingHandCursor; onClicked: button.used() }
    }

    SettingsSyncedLegend {}
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("contentLanguagesSection")
            SettingsCard {
                Repeater {
                    model: panel.vm.languages
                    delegate: Column {
                        id: language
                        required property var modelData
                        required property int index
                        width: parent.width
                        SettingsDivider { visible: language.index > 0 }
                        Item {
                            objectName: "languageRow-" + language.modelData.tag
                            width: parent.width
                            height: Math.max(50, names.implicitHeight + 24)
                            Column {
                                id: names
                                anchors { left: parent.left; leftMargin: 16; right: buttons.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: language.modelData.name
                                    horizontalAlignment: Text.AlignLeft
                                    color: Theme.text
                                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                                Text {
                                    visible: language.modelData.primary
                                    text: L10n.tr("contentLanguagePrimaryTag")
                                    color: Theme.textDim
                                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
                                }
                            }
                            Row {
                                id: buttons
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                OrderButton {
                                    icon: "arrow_upward"; tip: L10n.tr("contentLanguageMoveUp")
                                    usable: language.index > 0
                                    onUsed: panel.vm.move(language.index, language.index - 1)
                                }
                                OrderButton {
                                    icon: "arrow_downward"; tip: L10n.tr("contentLanguageMoveDown")
                                    usable: language.index < panel.vm.languages.length - 1
                                    onUsed: panel.vm.move(language.index, language.index + 1)
                                }
                                OrderButton {
                                    icon: "close"; tip: L10n.tr("contentLanguageRemove")
                                    usable: panel.vm.languages.length > 1
                                    onUsed: panel.vm.removeAt(language.index)
                                }
                            }
                        }
                    }
                }
                SettingsDivider {}
                SettingsValueRow {
                    id: addRow
                    objectName: "addLanguageRow"
                    title: L10n.tr("contentLanguageAdd")
                    options: { panel.vm.revision; return panel.vm.addableLanguages() }
                    value: ""
                    valueText: ""
                    onChosen: tag => panel.vm.add(tag)
                }
            }
        }
        SettingsFootnote { text: L10n.tr("preferredLanguagesSubtitle") }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("catalogDisplaySection")
            SettingsCard {
                SettingsActionTile {
                    title: L10n.tr("openHiddenCategories"); trailingIcon: "chevron_right"
                    onActivated: if (panel.router) panel.router.push(Routes.hiddenCategories)
                }
                SettingsDivider {}
                SettingsActionTile {
                    title: L10n.tr("openHiddenLiveChannels"); trailingIcon: "chevron_right"
                    onActivated: if (panel.router) panel.router.push(Routes.hiddenLiveChannels)
                }
                SettingsDivider {}
                SettingsActionTile {
                    title: L10n.tr("pageSectionsTitle"); trailingIcon: "chevron_right"
                    onActivated: if (panel.router) panel.router.push(Routes.pageSections)
                }
            }
            SettingsCard {
                PanelSwitchRow { vm: panel.vm; rowName: "rawSources"; title: L10n.tr("showRawIptvSources"); synced: true }
            }
        }
        SettingsFootnote { text: L10n.tr("showRawIptvSourcesSubtitle") }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("playbackHistory")
            Column {
                width: parent.width
                SettingsCard {
                    PanelSwitchRow { vm: panel.vm; rowName: "incognito"; title: L10n.tr("incognitoModeTitle") }
                }
                SettingsFootnote { text: L10n.tr("incognitoModeSubtitle") }
            }
            Column {
                width: parent.width
                SettingsCard {
                    SettingsActionTile {
                        objectName: "clearHistoryRow"
                        title: L10n.tr("clearWatchHistory")
                        destructive: true
                        busy: panel.vm.clearing
                        onActivated: panel.confirmClear()
                    }
                }
                SettingsFootnote { text: L10n.tr("clearWatchHistorySubtitle") }
            }
        }
    }
}
