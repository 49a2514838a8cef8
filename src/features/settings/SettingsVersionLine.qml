import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared
import TavoroTV.Updates

// The foot of the settings: the running version, "What's new" and the update line. Takes no
// room until the version is known.
Column {
    id: line

    property InformationPanelViewModel model
    property var router
    property DesktopUpdateModel updates: DesktopUpdateModel {}

    objectName: "settingsVersionLine"
    visible: model && model.versionText.length > 0
    height: visible ? implicitHeight : 0

    Item { width: 1; height: 16 }
    Text {
        objectName: "versionText"
        x: 16
        width: line.width - 32
        text: line.model ? line.model.versionText : ""
        horizontalAlignment: Text.AlignHCenter
        color: Theme.textMuted
        font.family: Theme.fontFamily; font.pixelSize: 11
    }
    Item { width: 1; height: 10 }
    Item {
        id: notes
        objectName: "releaseNotesButton"
        width: line.width
        height: 30
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: L10n.tr("releaseNotesAction")
        Keys.onReturnPressed: line.updates.showReleaseNotes()
        Keys.onEnterPressed: line.updates.showReleaseNotes()
        Keys.onSpacePressed: line.updates.showReleaseNotes()
        Text {
            id: notesLabel
            anchors.centerIn: parent
            opacity: line.updates.releaseNotesLoading ? 0 : 1
            text: L10n.tr("releaseNotesAction")
            color: Theme.textMuted
            font: Theme.inter(11.5, 400)
        }
        SpinnerArc {
            anchors.centerIn: parent
            visible: line.updates.releaseNotesLoading
            width: 12
            height: 12
            strokeWidth: 1.5
            color: Theme.textMuted
        }
        MouseArea { id: notesArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: line.updates.showReleaseNotes() }
    }
    Item { width: 1; height: 10 }
    // the update line: the button (or the download's progress), a status slot that keeps its
    // height, and the reason of a failure
    Column {
        objectName: "settingsUpdateLine"
        visible: line.updates.supported
        x: 12
        width: line.width - 24
        spacing: 6
        Item {
            width: parent.width
            height: 32
            OutlinedPillButton {
                objectName: "updateButton"
                visible: line.updates.stage !== "downloading"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                height: 32
                verticalPadding: 6
                horizontalPadding: 14
                text: line.updates.offersInstall ? L10n.tr("appUpdateInstallAction", [line.updates.version])
                                                 : L10n.tr("appUpdateCheckAction")
                foreground: line.updates.offersInstall ? Theme.text : Theme.textMuted
                color: line.updates.offersInstall || hovered || activeFocus ? Theme.monoOverlay(0.06) : "transparent"
                borderColor: activeFocus ? Theme.text : Theme.monoOverlay(line.updates.offersInstall ? 0.32 : 0.14)
                onClicked: line.updates.activate()
            }
            Column {
                objectName: "updateProgress"
                visible: line.updates.stage === "downloading"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                ProgressLine {
                    width: parent.width
                    value: Math.max(0, line.updates.progress)
                    indeterminate: line.updates.progress < 0
                    color: Theme.monoOverlay(0.1)
                    fillColor: Theme.text
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appUpdateDownloading", [Math.round(Math.max(0, line.updates.progress) * 100) + "%"])
                    color: Theme.textMuted
                    font: Theme.inter(11, 400)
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
                text: line.updates.statusKey.length > 0 ? (L10n.revision, L10n.tr(line.updates.statusKey)) : ""
                color: line.updates.stage === "failed" ? Theme.withAlpha(Theme.danger, 0.9) : Theme.textMuted
                font: Theme.inter(11.5, 400)
            }
        }
        TextEdit {
            objectName: "updateErrorDetail"
            visible: line.updates.error.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            readOnly: true
            selectByMouse: true
            text: line.updates.error
            color: Theme.textMuted
            font.family: "monospace"
            font.pixelSize: 11
        }
        Item { width: 1; height: 6 }
    }
}
