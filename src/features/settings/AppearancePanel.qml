import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Appearance & language": the interface language, light mode, poster details, intro sound,
// the 12-hour clock and the performance mode. Every change applies at once.
Column {
    id: panel

    property AppearancePanelViewModel vm: AppearancePanelViewModel {}

    objectName: "appearancePanel"
    spacing: 28

    SettingsSyncedLegend {}
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("appLanguageSection")
            SettingsCard {
                PanelValueRow { vm: panel.vm; rowName: "language"; title: L10n.tr("appLanguageTitle") }
            }
        }
        SettingsFootnote { text: L10n.tr("appLanguageSubtitle") }
    }
    SettingsSection {
        caption: L10n.tr("appearance")
        SettingsCard {
            PanelSwitchRow { vm: panel.vm; rowName: "light"; title: L10n.tr("lightModeTitle"); synced: true }
            SettingsDivider {}
            PanelSwitchRow { vm: panel.vm; rowName: "yearRating"; title: L10n.tr("catalogCardYearRatingTitle") }
            SettingsDivider {}
            PanelSwitchRow { vm: panel.vm; rowName: "introSound"; title: L10n.tr("introSoundTitle") }
            SettingsDivider {}
            PanelSwitchRow { vm: panel.vm; rowName: "twelveHour"; title: L10n.tr("twelveHourClockTitle") }
        }
        Column {
            width: parent.width
            SettingsCard {
                PanelValueRow { vm: panel.vm; rowName: "performance"; title: L10n.tr("performanceModeTitle") }
            }
            SettingsFootnote { text: L10n.tr("performanceModeSubtitle") }
        }
    }
}
