import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// "Information": the web site, the support rows (community, contact, problem report) and the
// legal documents.
Column {
    id: panel

    property InformationPanelViewModel model

    objectName: "informationPanel"
    spacing: 28

    Connections {
        target: panel.model
        function onReportSent(reference) {
            Dialogs.open("Settings/SettingsAlertDialog.qml", {
                heading: L10n.tr("supportReportSentTitle"),
                body: L10n.tr("supportReportSentMessage", [reference]),
                confirmText: "OK",
                cancelText: "",
                selectableMessage: true
            }, () => {})
        }
    }

    function compose() {
        if (panel.model.sending)
            return
        Dialogs.open("Settings/SupportReportComposeDialog.qml", { minutes: panel.model.reportWindowMinutes }, note => {
            if (note !== undefined && note !== null)
                panel.model.sendReport(note)
        })
    }

    SettingsCard {
        SettingsActionTile {
            objectName: "websiteRow"
            title: L10n.tr("websiteTitle")
            subtitle: panel.model.websiteSubtitle
            trailingIcon: "open_in_new"
            trailingSize: 16
            busy: panel.model.busyLinks.indexOf("website") >= 0
            onActivated: panel.model.openLink("website")
        }
    }
    Column {
        width: parent.width
        SettingsSection {
            caption: L10n.tr("discordCommunitySectionTitle")
            SettingsCard {
                SettingsActionTile {
                    objectName: "discordRow"
                    title: L10n.tr("discordCommunityTitle")
                    subtitle: panel.model.discordSubtitle
                    leadingLogo: "qrc:/TavoroTV/Settings/assets/branding/discord_logo.svg"
                    trailingIcon: "open_in_new"
                    trailingSize: 16
                    busy: panel.model.busyLinks.indexOf("discord") >= 0
                    onActivated: panel.model.openLink("discord")
                }
                SettingsDivider {}
                SettingsActionTile {
                    objectName: "contactRow"
                    title: L10n.tr("contactSupportTitle")
                    subtitle: panel.model.supportEmail
                    trailingIcon: "open_in_new"
                    trailingSize: 16
                    busy: panel.model.busyLinks.indexOf("contact") >= 0
                    onActivated: panel.model.openLink("contact")
                }
                SettingsDivider {}
                SettingsActionTile {
                    objectName: "supportReportRow"
                    title: L10n.tr("supportReportTitle")
                    subtitle: panel.model.sending ? L10n.tr("supportReportSending") : L10n.tr("supportReportHint", [panel.model.reportWindowMinutes])
                    trailingIcon: "bug_report"
                    trailingSize: 18
                    busy: panel.model.sending
                    onActivated: panel.compose()
                }
            }
        }
        SettingsFootnote { text: L10n.tr("supportReportFootnote") }
    }
    SettingsSection {
        caption: L10n.tr("legalSectionTitle")
        SettingsCard {
            Loader {
                objectName: "legalRows"
                width: parent.width
                source: panel.model ? panel.model.legalRowsSource : ""
                onLoaded: item.openFailed.connect(message => Toasts.showText(message, "bar"))
            }
        }
    }
}
