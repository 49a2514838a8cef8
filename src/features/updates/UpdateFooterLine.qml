import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// The release-notes button and the update line at the foot of the settings' categories: the
// button (or the download's progress), a status slot that keeps its height, and the reason of a
// failure. The settings place it under their version line.
Column {
    id: footer

    property DesktopUpdateModel updates: DesktopUpdateModel {}

    Item {
        id: notes
        objectName: "releaseNotesButton"
        width: footer.width
        height: 30
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: L10n.tr("releaseNotesAction")
        Keys.onReturnPressed: footer.updates.showReleaseNotes()
        Keys.onEnterPressed: footer.updates.showReleaseNotes()
        Keys.onSpacePressed: footer.updates.showReleaseNotes()
        Text {
            id: notesLabel
            anchors.centerIn: parent
            opacity: footer.updates.releaseNotesLoading ? 0 : 1
            text: L10n.tr("releaseNotesAction")
            color: Theme.textMuted
            font: Theme.inter(Theme.fontSizeCaptionPlus, 400)
        }
        SpinnerArc {
            anchors.centerIn: parent
            visible: footer.updates.releaseNotesLoading
            width: 12
            height: 12
            strokeWidth: 1.5
            color: Theme.textMuted
        }
        MouseArea { id: notesArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: footer.updates.showReleaseNotes() }
    }
    Item { width: 1; height: 10 }
    // the update line: the button (or the download's progress), a status slot that keeps its
    // height, and the reason of a failure
    Column {
        objectName: "settingsUpdateLine"
        visible: footer.updates.supported
        x: 12
        width: footer.width - 24
        spacing: 6
        Item {
            width: parent.width
            height: 32
            OutlinedPillButton {
                objectName: "updateButton"
                visible: footer.updates.stage !== "downloading"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                height: 32
                verticalPadding: 6
                horizontalPadding: 14
                text: footer.updates.offersInstall ? L10n.tr("appUpdateInstallAction", [footer.updates.version])
                                                 : L10n.tr("appUpdateCheckAction")
                foreground: footer.updates.offersInstall ? Theme.text : Theme.textMuted
                color: footer.updates.offersInstall || hovered || activeFocus ? Theme.monoOverlay(0.06) : "transparent"
                borderColor: activeFocus ? Theme.text : Theme.monoOverlay(footer.updates.offersInstall ? 0.32 : 0.14)
                onClicked: footer.updates.activate()
            }
            Column {
                objectName: "updateProgress"
                visible: footer.updates.stage === "downloading"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                ProgressLine {
                    width: parent.width
                    value: Math.max(0, footer.updates.progress)
                    indeterminate: footer.updates.progress < 0
                    color: Theme.monoOverlay(0.1)
                    fillColor: Theme.text
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appUpdateDownloading", [Math.round(Math.max(0, footer.updates.progress) * 100) + "%"])
                    color: Theme.textMuted
                    font: Theme.inter(Theme.fontSizeCaption, 400)
                }
            }
        }
        Item {
            width: parent.width
            height: 17
            Text {
                objectName: "updateStatus"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: footer.updates.statusKey.length > 0 ? (L10n.revision, L10n.tr(footer.updates.statusKey)) : ""
                color: footer.updates.stage === "failed" ? Theme.withAlpha(Theme.danger, 0.9) : Theme.textMuted
                font: Theme.inter(Theme.fontSizeCaptionPlus, 400)
            }
        }
        TextEdit {
            objectName: "updateErrorDetail"
            visible: footer.updates.error.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            readOnly: true
            selectByMouse: true
            text: footer.updates.error
            color: Theme.textMuted
            font.family: Theme.monoFontFamily
            font.pixelSize: Theme.fontSizeCaption
        }
        Item { width: 1; height: 6 }
    }
}
