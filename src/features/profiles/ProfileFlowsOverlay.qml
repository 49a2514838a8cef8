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

    C.Popup {
        id: confirm
        objectName: "profileConfirmDialog"
        readonly property string kind: overlay.flows ? overlay.flows.confirmKind : ""
        parent: C.Overlay.overlay
        visible: kind.length > 0
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, overlay.width - 48)
        padding: 24
        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
        onClosed: if (overlay.flows && overlay.flows.confirmKind.length > 0) overlay.flows.answerConfirm(false)
        C.Overlay.modal: Rectangle { color: Theme.scrim(0.6) }
        background: ShapeSurface {
            radius: Theme.borderRadius
            color: Theme.surface
            borderColor: Theme.monoOverlay(0.1)
            borderWidth: 1
        }
        contentItem: Column {
            spacing: 14
            Text {
                width: parent.width
                text: confirm.kind === "reset" ? L10n.tr("profilesClearDataConfirmTitle") : L10n.tr("profilesDeleteConfirmTitle")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: confirm.kind === "reset"
                      ? L10n.tr("profilesClearDataConfirmMessage", [overlay.flows ? overlay.flows.confirmProfileName : ""])
                      : overlay.flows && overlay.flows.confirmOnAccount
                        ? L10n.tr("profilesDeleteConfirmMessageAccount")
                        : L10n.tr("profilesDeleteConfirmMessage")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                lineHeight: 1.4
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                C.Button {
                    id: cancelButton
                    objectName: "profileConfirmCancel"
                    text: L10n.tr("favoriteFolderCancel")
                    flat: true
                    focus: true
                    onClicked: overlay.flows.answerConfirm(false)
                }
                C.Button {
                    objectName: "profileConfirmOk"
                    text: confirm.kind === "reset" ? L10n.tr("profilesClearDataOk") : L10n.tr("profilesDeleteConfirmButton")
                    flat: true
                    font.weight: Font.DemiBold
                    palette.buttonText: confirm.kind === "reset" ? Theme.danger : Theme.text
                    onClicked: overlay.flows.answerConfirm(true)
                }
            }
        }
        onOpened: cancelButton.forceActiveFocus()
    }
}
