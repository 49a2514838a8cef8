import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// The settings' information block: the update line (check, offered version, download progress,
// failure), the release-notes button and the legal document rows.
Column {
    id: section

    property DesktopUpdateModel model: DesktopUpdateModel {}
    signal openFailed(string message)
    spacing: 10

    Item {
        objectName: "updateLine"
        visible: section.model.supported
        width: section.width
        height: 58

        Column {
            anchors { left: parent.left; leftMargin: 14; right: action.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 3
            Text {
                objectName: "updateStatus"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: {
                    L10n.revision
                    switch (section.model.stage) {
                    case "checking": return L10n.tr("appUpdateChecking")
                    case "available": return L10n.tr("appUpdateAvailableTitle")
                    case "upToDate": return L10n.tr("appUpdateUpToDate")
                    case "downloading": return L10n.tr("appUpdateDownloading", [section.model.progress < 0 ? "…" : Math.round(section.model.progress * 100) + "%"])
                    case "launching": return L10n.tr("appUpdateLaunching")
                    case "failed": return section.model.version.length > 0 ? L10n.tr("appUpdateInstallFailed") : L10n.tr("appUpdateCheckFailed")
                    }
                    return L10n.tr("appUpdateCheckAction")
                }
                color: section.model.stage === "failed" ? Theme.danger : Theme.text
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: section.model.stage === "failed" && section.model.error.length > 0
                horizontalAlignment: Text.AlignLeft
                text: section.model.error
                color: Theme.textMuted
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
                elide: Text.ElideRight
            }
            ProgressLine {
                width: parent.width
                visible: section.model.stage === "downloading"
                value: Math.max(0, section.model.progress)
                indeterminate: section.model.progress < 0
            }
        }
        OutlinedPillButton {
            id: action
            objectName: "updateAction"
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            enabled: !section.model.busy
            text: section.model.stage === "available" && section.model.version.length > 0
                  ? L10n.tr("appUpdateInstallAction", [section.model.version]) : L10n.tr("appUpdateCheckAction")
            onClicked: section.model.activate()
        }
    }

    Item {
        objectName: "releaseNotesRow"
        width: section.width
        height: 48
        Text {
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
            text: L10n.tr("releaseNotesAction")
            color: Theme.text
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold
        }
        SpinnerArc {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 18; height: 18
            visible: section.model.releaseNotesLoading
            color: Theme.textMuted
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: section.model.showReleaseNotes() }
    }

    LegalDocumentRows {
        width: section.width
        onOpenFailed: message => section.openFailed(message)
    }
}
