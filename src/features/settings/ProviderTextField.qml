import QtQuick
import TavoroTV.Shared

// One labelled field of the provider dialog; disabled while the dialog is busy.
SettingsFieldLabel {
    id: field

    property alias text: input.text
    property alias hint: input.hint
    property alias errorText: input.errorText
    property alias obscured: input.obscured
    property alias suffix: input.suffix
    property alias inputHints: input.inputHints
    property bool busy: false
    property string inputName

    signal edited(string text)
    signal accepted()

    SettingsTextField {
        id: input
        objectName: field.inputName
        width: parent.width
        inputEnabled: !field.busy
        accessibleName: field.label
        onEdited: function(text) { field.edited(text) }
        onAccepted: field.accepted()
    }
}
