import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// What the report will carry, and an optional note; answers the note trimmed (maybe empty).
SettingsAlertDialog {
    id: dialog

    property int minutes: 3

    objectName: "supportReportComposeDialog"
    heading: L10n.tr("supportReportDialogTitle")
    body: L10n.tr("supportReportDialogMessage", [minutes])
    confirmValue: note.text.trim()
    confirmText: L10n.tr("supportReportSend")
    focusConfirm: true

    Text {
        width: parent.width
        text: L10n.tr("supportReportMessageLabel")
        horizontalAlignment: Text.AlignLeft
        color: Theme.textMuted
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel; font.weight: Font.Medium
    }
    TvGatedTextField {
        id: note
        objectName: "supportReportNote"
        width: parent.width
        height: input ? Math.min(Math.max(input.contentHeight + input.topPadding + input.bottomPadding, 64), 104) : 64
        maxLines: 4
        minLines: 2
        maximumLength: 2000
        placeholderText: L10n.tr("supportReportMessageHint")
        placeholderTextColor: Theme.textDim
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBody
        frame: Component {
            Rectangle {
                radius: Theme.borderRadiusXs
                color: Theme.monoOverlay(0.05)
                border.color: note.input && note.input.activeFocus ? Theme.accent : Theme.monoOverlay(0.1)
                border.width: 1
            }
        }
    }
}
