import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The text input of the settings dialogs: filled, dense, radius 14, no border at rest, a 1.6 px
// border in the text colour at 75 % while focused, a 1.2 px red one at 70 % with an error (fully
// red while focused). What is typed is Inter 15 px in the text colour; the error text sits under
// the field. A trailing control (the password's eye) goes in `suffix`.
Column {
    id: root

    property alias text: input.text
    property alias input: input
    property string hint
    property string errorText
    property bool obscured: false
    property bool inputEnabled: true
    property int inputHints: Qt.ImhNone
    property string accessibleName
    property Component suffix: null

    readonly property bool hasError: errorText.length > 0
    readonly property color errorRed: Theme.dangerBright

    signal edited(string text)
    // Enter or Return in the field
    signal accepted()

    spacing: 6

    Item {
        width: root.width
        height: input.height

        TvGatedTextFormField {
            id: input
            objectName: "settingsTextInput"
            width: parent.width
            enabled: root.inputEnabled
            autocorrect: false
            enableSuggestions: false
            placeholderText: root.hint
            placeholderTextColor: Theme.monoOverlay(0.32)
            color: Theme.text
            selectionColor: Theme.monoOverlay(0.25)
            selectedTextColor: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            // the suffix's side follows the mirrored layout, the padding is physical
            leftPadding: root.suffix && L10n.mirrored ? 52 : 16
            rightPadding: root.suffix && !L10n.mirrored ? 52 : 16
            topPadding: 14
            bottomPadding: 14
            implicitHeight: Math.max(52, contentHeight + topPadding + bottomPadding)
            echoMode: root.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.inputHints | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                              | (root.obscured ? Qt.ImhSensitiveData : Qt.ImhNone)
            selectByMouse: true
            horizontalAlignment: TextInput.AlignLeft
            Accessible.name: root.accessibleName
            Accessible.passwordEdit: root.obscured
            onTextEdited: root.edited(text)
            onAccepted: root.accepted()
            // a hidden password is never copied or cut
            Keys.onPressed: function(event) {
                if (root.obscured && (event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut)))
                    event.accepted = true
            }

            background: Rectangle {
                objectName: "settingsInputDecoration"
                radius: Theme.borderRadiusControl
                color: Theme.monoOverlay(0.06)
                readonly property real borderWidth: root.hasError ? (input.activeFocus ? 1.6 : 1.2)
                                                                  : (input.activeFocus && input.enabled ? 1.6 : 0)
                readonly property color borderColor: root.hasError
                                                     ? Theme.withAlpha(root.errorRed, input.activeFocus ? 1 : 0.7)
                                                     : Theme.withAlpha(Theme.text, 0.75)
                border.width: borderWidth
                border.color: borderWidth > 0 ? borderColor : "transparent"
            }
        }

        Loader {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.suffix
        }
    }

    Text {
        objectName: "settingsInputError"
        visible: root.hasError
        width: root.width
        leftPadding: 16
        rightPadding: 16
        text: root.errorText
        color: root.errorRed
        font: Theme.inter(Theme.fontSizeLabelPlus, 400)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
