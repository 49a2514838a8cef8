import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// Shows the release-notes dialogs over the window: the one-time prompt after an update (asked
// for by the shell) and the history (opened from the settings).
Item {
    id: host

    property ReleaseNotesModel model: ReleaseNotesModel {}
    // nothing covers the shell
    property bool routeIsCurrent: true
    Binding { target: host.model; property: "routeIsCurrent"; value: host.routeIsCurrent }

    ReleaseNotesDialogFrame {
        id: updateDialog
        objectName: "releaseNotesUpdateDialog"
        visible: host.model.updateOpen
        onClosed: host.model.closeUpdate()
        onOpened: closeUpdate.forceActiveFocus()
        dismissAction: function() { host.model.closeUpdate() }

        ReleaseNotesList {
            width: parent.width
            notes: host.model.updateOpen ? [host.model.updateNote] : []
        }
        actions: [
            ReleaseNotesCloseButton {
                id: closeUpdate
                objectName: "releaseNotesClose"
                text: L10n.tr("closeAction")
                onActivated: updateDialog.requestClose()
            },
            Item {
                objectName: "releaseNotesMute"
                width: muteLabel.implicitWidth + 24
                height: 40
                Text {
                    id: muteLabel
                    anchors.centerIn: parent
                    text: L10n.tr("releaseNotesMute")
                    color: Theme.textMuted
                    font.family: Theme.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: updateDialog.requestClose(function() { host.model.muteAndClose() }) }
            }
        ]
    }

    ReleaseNotesDialogFrame {
        id: historyDialog
        objectName: "releaseNotesHistoryDialog"
        visible: host.model.historyOpen
        onClosed: host.model.closeHistory()
        onOpened: closeHistory.forceActiveFocus()
        dismissAction: function() { host.model.closeHistory() }

        ReleaseNotesList {
            width: parent.width
            visible: host.model.historyNotes.length > 0
            notes: host.model.historyNotes
        }
        Text {
            width: parent.width
            visible: host.model.historyNotes.length === 0
            text: L10n.tr("releaseNotesUnavailable")
            horizontalAlignment: Text.AlignLeft
            color: Theme.textMuted
            font.family: Theme.fontFamily; font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        actions: [
            ReleaseNotesCloseButton {
                id: closeHistory
                text: L10n.tr("closeAction")
                onActivated: historyDialog.requestClose()
            }
        ]
    }
}
