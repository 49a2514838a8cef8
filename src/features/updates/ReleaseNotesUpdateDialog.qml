import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// The one-time prompt after an update, opened through Dialogs while the model asks for it.
ReleaseNotesDialogFrame {
    id: dialog

    property ReleaseNotesModel model

    objectName: "releaseNotesUpdateDialog"
    onOpened: closeUpdate.forceActiveFocus()
    dismissAction: function() { dialog.model.closeUpdate() }

    ReleaseNotesList {
        width: parent.width
        notes: dialog.model.updateOpen ? [dialog.model.updateNote] : []
    }
    actions: [
        ReleaseNotesCloseButton {
            id: closeUpdate
            objectName: "releaseNotesClose"
            text: L10n.tr("closeAction")
            onActivated: dialog.requestClose()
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
                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.Medium
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: dialog.requestClose(function() { dialog.model.muteAndClose() }) }
        }
    ]
    Connections {
        target: dialog.model
        function onUpdateChanged() { if (!dialog.model.updateOpen) dialog.close() }
    }
}
