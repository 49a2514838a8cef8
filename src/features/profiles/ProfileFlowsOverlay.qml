import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// What a profile flow asks of the page it runs on: the editor page over the whole window, and
// the confirmations of a reset and a delete (cancel focused, dismissing answers no).
Item {
    id: overlay

    property ProfileFlows flows

    Loader {
        id: editorLoader
        anchors.fill: parent
        active: overlay.flows !== null && overlay.flows.editor !== null
        z: 2
        sourceComponent: ProfileEditorPage {
            viewModel: overlay.flows.editor
        }
        // fades in and rises from 2 % below its place
        onLoaded: { item.opacity = 0; item.y = height * 0.02; enter.restart() }
        ParallelAnimation {
            id: enter
            NumberAnimation { target: editorLoader.item; property: "opacity"; to: 1; duration: Theme.durationGlide; easing.type: Easing.OutCubic }
            NumberAnimation { target: editorLoader.item; property: "y"; to: 0; duration: Theme.durationGlide; easing.type: Easing.OutCubic }
        }
    }

    // a reset or delete asks through the dialog host; dismissing it answers no
    Connections {
        target: overlay.flows
        function onConfirmChanged() {
            // a new question only comes once the last one was answered
            if (overlay.flows.confirmKind.length === 0)
                return
            const flows = overlay.flows
            Dialogs.open("Profiles/ProfileConfirmDialog.qml", { flows: flows }, function(yes) {
                if (flows && typeof flows.answerConfirm === "function" && flows.confirmKind.length > 0)
                    flows.answerConfirm(yes === true)
            })
        }
    }
}
