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
    Item {
        objectName: "settingsUpdateLine"
        visible: line.updates.supported
        width: line.width
        height: visible ? updateText.implicitHeight + 12 : 0
        Text {
            id: updateText
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: {
                L10n.revision
                switch (line.updates.stage) {
                case "checking": return L10n.tr("appUpdateChecking")
                case "available": return L10n.tr("appUpdateInstallAction", [line.updates.version])
                case "upToDate": return L10n.tr("appUpdateUpToDate")
                case "downloading": return L10n.tr("appUpdateDownloading", [line.updates.progress < 0 ? "…" : Math.round(line.updates.progress * 100) + "%"])
                case "launching": return L10n.tr("appUpdateLaunching")
                case "failed": return L10n.tr("appUpdateCheckFailed")
                }
                return L10n.tr("appUpdateCheckAction")
            }
            color: line.updates.stage === "failed" ? Theme.danger : Theme.textMuted
            font: Theme.inter(11.5, 400)
        }
        MouseArea { anchors.fill: parent; enabled: !line.updates.busy; cursorShape: Qt.PointingHandCursor; onClicked: line.updates.activate() }
    }
}
