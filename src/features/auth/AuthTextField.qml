import QtQuick
import TavoroTV.Auth
import QtQuick.Controls as C
import TavoroTV.Shared
import TavoroTV.L10n

// A filled, dense account field with the iridescent focus ring. As a password field it hides
// its text (never copied, never read out: assistive tools get the label only) and carries the
// eye button that shows it.
Column {
    id: root

    property alias text: input.text
    property string placeholder
    property string accessibleName
    property string noteText
    property string errorText
    property bool password: false
    property bool revealed: false
    property bool compact: false
    property bool inputEnabled: true
    property int inputHints: Qt.ImhNone
    property alias input: input

    signal accepted()
    signal revealToggled()

    spacing: 6

    // the eye sits beside the input, not in it, so that it still works while the input is off
    Item {
        width: root.width
        height: input.height

        TvGatedTextFormField {
            id: input
            objectName: root.password ? "authPasswordField" : "authEmailField"
            width: root.width
            enabled: root.inputEnabled
            placeholderText: root.placeholder
            placeholderTextColor: Theme.textDim
            color: Theme.text
            selectionColor: Theme.monoOverlay(0.25)
            selectedTextColor: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            // the eye's side follows the mirrored layout, the padding is physical
            leftPadding: root.password && L10n.mirrored ? 48 : 16
            rightPadding: root.password && !L10n.mirrored ? 48 : 16
            topPadding: root.compact ? 13 : 15
            bottomPadding: root.compact ? 13 : 15
            echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.inputHints | (root.password ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone)
            persistentSelection: false
            selectByMouse: true
            Accessible.name: root.accessibleName
            Accessible.passwordEdit: root.password
            onAccepted: root.accepted()
            // a password is never copied or cut, even while shown
            Keys.onPressed: function(event) {
                if (root.password && (event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut))) {
                    event.accepted = true
                }
            }

            property real focusAmount: activeFocus ? 1 : 0
            Behavior on focusAmount {
                enabled: !VisualEffects.reducedMotion
                NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic }
            }

            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusControl
                    color: Theme.monoOverlay(input.enabled ? 0.04 : 0.02)
                }
                AuthInputBorder {
                    anchors.fill: parent
                    focusAmount: input.focusAmount
                    restColor: Theme.monoOverlay(root.errorText.length > 0 ? 0.35 : 0.12)
                }
            }
        }

        Item {
            id: eye
            visible: root.password
            objectName: "authPasswordEye"
            width: 40
            height: 40
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            activeFocusOnTab: root.password
            Accessible.role: Accessible.Button
            Accessible.name: L10n.tr("password")
            Keys.onPressed: function(event) {
                if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    root.revealToggled()
                    event.accepted = true
                }
            }

            MaterialIcon {
                id: eyeIcon
                anchors.centerIn: parent
                name: root.revealed ? "visibility_off" : "visibility"
                size: 20
                color: eye.activeFocus ? Theme.text : Theme.textMuted
                Behavior on name {
                    enabled: !VisualEffects.reducedMotion
                    SequentialAnimation {
                        NumberAnimation { target: eyeIcon; property: "scale"; to: 0.6; duration: Theme.durationInstant }
                        PropertyAction { }
                        NumberAnimation { target: eyeIcon; property: "scale"; to: 1; duration: Theme.durationInstant }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.revealToggled()
            }
        }
    }

    Text {
        visible: text.length > 0
        width: root.width
        text: root.errorText.length > 0 ? root.errorText : root.noteText
        color: root.errorText.length > 0 ? Theme.danger : Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeLabel
        wrapMode: Text.Wrap
        leftPadding: 4
        rightPadding: 4
    }
}
