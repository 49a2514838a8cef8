import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Playback": the profile's defaults, subtitles, the live container, preloading, framing and
// the skip step.
Column {
    id: panel

    property PlaybackPanelViewModel vm: PlaybackPanelViewModel {}

    objectName: "playbackPanel"
    spacing: 28

    SettingsSyncedLegend {}
    SettingsSection {
        caption: L10n.tr("playbackDefaultsSection")
        SettingsCard {
            PanelValueRow { vm: panel.vm; rowName: "audio"; title: L10n.tr("playbackDefaultsAudioLabel"); synced: true }
            SettingsDivider {}
            PanelValueRow { vm: panel.vm; rowName: "subtitles"; title: L10n.tr("subtitleSizeSection"); synced: true }
            SettingsDivider {}
            PanelValueRow { vm: panel.vm; rowName: "quality"; title: L10n.tr("playbackDefaultsQualityLabel"); synced: true }
            SettingsDivider {}
            PanelValueRow { vm: panel.vm; rowName: "equalizer"; title: L10n.tr("audioEqualizer") }
        }
    }
    SettingsSection {
        caption: L10n.tr("subtitleSizeSection")
        SettingsCard {
            PanelValueRow { vm: panel.vm; rowName: "subtitleSize"; title: L10n.tr("subtitleSizeTitle") }
            SettingsDivider {}
            PanelSwitchRow {
                vm: panel.vm
                rowName: "subtitlesOff"
                title: L10n.tr("subtitlesAlwaysOffTitle")
                subtitle: L10n.tr("subtitlesAlwaysOffSubtitle")
            }
        }
    }
    SettingsSection {
        caption: L10n.tr("liveTvSettings")
        SettingsCard {
            PanelValueRow { vm: panel.vm; rowName: "liveFormat"; title: L10n.tr("defaultLiveStreamFormatTitle"); synced: true }
        }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("playbackBufferSection")
            SettingsCard {
                PanelValueRow { vm: panel.vm; rowName: "buffer"; title: L10n.tr("playbackBufferTitle") }
            }
        }
        SettingsFootnote { text: L10n.tr("playbackBufferSubtitle") }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("playbackFramingSection")
            SettingsCard {
                PanelValueRow { vm: panel.vm; rowName: "framingLive"; title: L10n.tr("playbackFramingLiveLabel") }
                SettingsDivider {}
                PanelValueRow { vm: panel.vm; rowName: "framingOnDemand"; title: L10n.tr("playbackFramingOnDemandLabel") }
            }
        }
        SettingsFootnote { text: L10n.tr("playbackFramingSubtitle") }
    }
    SettingsSection {
        caption: L10n.tr("playbackSkipSection")
        SettingsCard {
            PanelValueRow { vm: panel.vm; rowName: "skip"; title: L10n.tr("playbackSkipTitle") }
        }
    }
    SettingsSection {
        caption: L10n.tr("sportsReminderChannelName")
        SettingsCard {
            PanelSwitchRow { vm: panel.vm; rowName: "matchReminders"; title: L10n.tr("sportsReminderSet") }
        }
    }
}
