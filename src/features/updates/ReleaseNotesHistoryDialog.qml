import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// Every release's notes, opened from the settings through Dialogs.
ReleaseNotesDialogFrame {
    id: dialog

    property ReleaseNotesModel model

    objectName: "releaseNotesHistoryDialog"
    onOpened: closeHistory.forceActiveFocus()
    dismissAction: function() { dialog.model.closeHistory() }

    ReleaseNotesList {
        width: parent.width
        visible: dialog.model.historyNotes.length > 0
        notes: dialog.model.historyNotes
    }
    Text {
        width: parent.width
        visible: dialog.model.historyNotes.length === 0
        text: L10n.tr("releaseNotesUnavailable")
        horizontalAlignment: Text.AlignLeft
        color: Theme.textMuted
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodySmall
        wrapMode: Text.Wrap
    }
    actions: [
        ReleaseNotesCloseButton {
            id: closeHistory
            text: L10n.tr("closeAction")
            onActivated: dialog.requestClose()
        }
    ]
    Connections {
        target: dialog.model
        function onHistoryChanged() { if (!dialog.model.historyOpen) dialog.close() }
    }
}
