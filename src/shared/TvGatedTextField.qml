import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The screens' text input: on the desktop layout the ordinary field (one line) or text area
// (several lines), every setting passed through and no key intercepted. A one-line field with no
// input hints types plain text; a multi-line one wraps. Key handling is the gate's
// (TvTextInputGate): in the television layout typing waits until the field is opened.
Loader {
    id: root

    property string text
    property bool readOnly: false
    property int maxLines: 1
    property int minLines: 1
    property int maximumLength: 32767
    property string placeholderText
    property int inputMethodHints: Qt.ImhNone
    property font font: Theme.inter(14)
    property color color: Theme.text
    property color placeholderTextColor: Theme.textDim
    property int horizontalAlignment: Text.AlignLeft
    // the field's frame in the caller's look (reads `input`); the screens' frame when none
    property Component frame: null
    property bool tvLayout: false
    // function(key): true when the caller moved focus (television layout only)
    property var tvNavigate: null
    readonly property TvTextInputGate gate: TvTextInputGate {
        field: root.item
        tvLayout: root.tvLayout
        readOnly: root.readOnly
        navigate: root.tvNavigate
    }
    readonly property bool multiLine: maxLines > 1
    readonly property Item input: item

    signal edited(string text)
    signal submitted(string text)

    sourceComponent: multiLine ? areaComponent : fieldComponent

    Component {
        id: fieldComponent
        TextField {
            focus: true
            text: root.text
            readOnly: root.gate.effectiveReadOnly
            Keys.onPressed: function(event) { root.gate.handleKey(event) }
            maximumLength: root.maximumLength
            placeholderText: root.placeholderText
            inputMethodHints: root.inputMethodHints
            font: root.font
            color: root.color
            selectionColor: Theme.monoOverlay(0.25)
            selectedTextColor: Theme.text
            placeholderTextColor: root.placeholderTextColor
            horizontalAlignment: root.horizontalAlignment
            padding: 10
            leftPadding: 12
            rightPadding: 12
            background: Loader { sourceComponent: root.frame ? root.frame : defaultFrame }
            onTextEdited: { root.text = text; root.edited(text) }
            onAccepted: root.submitted(text)
        }
    }
    Component {
        id: areaComponent
        TextArea {
            focus: true
            text: root.text
            readOnly: root.gate.effectiveReadOnly
            Keys.onPressed: function(event) { root.gate.handleKey(event) }
            placeholderText: root.placeholderText
            inputMethodHints: root.inputMethodHints | Qt.ImhMultiLine
            wrapMode: TextEdit.Wrap
            font: root.font
            color: root.color
            selectionColor: Theme.monoOverlay(0.25)
            selectedTextColor: Theme.text
            placeholderTextColor: root.placeholderTextColor
            horizontalAlignment: root.horizontalAlignment
            padding: 10
            leftPadding: 12
            rightPadding: 12
            background: Loader { sourceComponent: root.frame ? root.frame : defaultFrame }
            implicitHeight: Math.max(contentHeight, root.minLines * font.pixelSize * 1.4) + topPadding + bottomPadding
            onTextChanged: {
                // an emoji at the limit goes whole, never half a surrogate pair
                if (text.length > root.maximumLength)
                    remove(DisplayText.cutPosition(text, root.maximumLength), text.length)
                if (root.text !== text) {
                    root.text = text
                    root.edited(text)
                }
            }
        }
    }
    Component {
        id: defaultFrame
        TvTextFieldFrame { field: root.item }
    }
}
