import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The screens' form field: the ordinary one-line field with every setting passed through, plus
// `validate` (function(text) giving an error text, "" when fine), the obscured mode and the
// submit signal. A disabled field shows its text and cannot be edited. Key handling is the
// gate's (TvTextInputGate): on the desktop layout it types at once and takes no key.
TextField {
    id: field

    property bool obscureText: false
    property bool autocorrect: true
    property bool enableSuggestions: true
    // function(text): the error text, or "" when the text is fine
    property var validate: null
    property bool tvLayout: false
    // function(key): true when the caller moved focus (television layout only)
    property var tvNavigate: null
    readonly property TvTextInputGate gate: TvTextInputGate {
        field: field
        tvLayout: field.tvLayout
        readOnly: !field.enabled
        navigate: field.tvNavigate
    }

    signal fieldSubmitted(string text)

    function validateText() {
        return typeof validate === "function" ? (validate(text) || "") : ""
    }

    font: Theme.inter(14)
    color: enabled ? Theme.text : Theme.textDim
    placeholderTextColor: Theme.textDim
    selectionColor: Theme.monoOverlay(0.25)
    selectedTextColor: Theme.text
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    background: TvTextFieldFrame { field: field }
    readOnly: gate.effectiveReadOnly
    echoMode: obscureText ? TextInput.Password : TextInput.Normal
    inputMethodHints: (autocorrect && enableSuggestions ? Qt.ImhNone : Qt.ImhNoPredictiveText)
                      | (obscureText ? Qt.ImhSensitiveData : Qt.ImhNone)
    onAccepted: fieldSubmitted(text)
    Keys.onPressed: function(event) { field.gate.handleKey(event) }
}
