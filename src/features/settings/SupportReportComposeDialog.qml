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
    C.TextArea {
        id: note
        objectName: "supportReportNote"
        width: parent.width
        height: Math.min(Math.max(contentHeight + topPadding + bottomPadding, 64), 104)
        placeholderText: L10n.tr("supportReportMessageHint")
        placeholderTextColor: Theme.textDim
        color: Theme.text
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody
        wrapMode: TextEdit.Wrap
        horizontalAlignment: Text.AlignLeft
        // an emoji at the limit goes whole, never half a surrogate pair
        onTextChanged: if (length > 2000) remove(DisplayText.cutPosition(text, 2000), length)
        background: Rectangle {
            radius: Theme.borderRadiusXs
            color: Theme.monoOverlay(0.05)
            border.color: note.activeFocus ? Theme.accent : Theme.monoOverlay(0.1)
            border.width: 1
        }
    }
}
