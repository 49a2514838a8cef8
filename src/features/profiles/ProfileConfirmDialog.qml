import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The confirmation of a profile's reset or delete, opened through Dialogs while the flow asks:
// answers true or false (cancel focused); dismissed, it answers nothing (no). It closes by itself
// when the flow stops asking.
HostedDialog {
    id: confirm

    property ProfileFlows flows
    // the question as it was asked: the flow's own turns empty once answered
    property string kind: ""
    readonly property string asked: flows ? flows.confirmKind : ""

    objectName: "profileConfirmDialog"
    width: Math.min(420, (parent ? parent.width : 468) - 48)
    padding: 24
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.6) }
    onAboutToShow: kind = asked
    onAskedChanged: if (asked.length === 0 && opened) close()
    onOpened: cancelButton.forceActiveFocus()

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
                  ? L10n.tr("profilesClearDataConfirmMessage", [confirm.flows ? confirm.flows.confirmProfileName : ""])
                  : confirm.flows && confirm.flows.confirmOnAccount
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
                onClicked: confirm.finish(false)
            }
            C.Button {
                objectName: "profileConfirmOk"
                text: confirm.kind === "reset" ? L10n.tr("profilesClearDataOk") : L10n.tr("profilesDeleteConfirmButton")
                flat: true
                font.weight: Font.DemiBold
                palette.buttonText: confirm.kind === "reset" ? Theme.danger : Theme.text
                onClicked: confirm.finish(true)
            }
        }
    }
}
