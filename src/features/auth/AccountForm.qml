import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared
import TavoroTV.L10n

// The sign-in and sign-up form: heading, Google and Apple, the two fields with their checks,
// the error box, the terms row, the main button and the footers. Everything it shows and does
// comes from the view model.
Column {
    id: form

    required property AccountScreenViewModel vm
    property bool compact: false
    property real entrance: 1
    readonly property alias emailField: emailField
    readonly property alias passwordField: passwordField

    signal forgotPasswordRequested()
    signal downloadsRequested()

    readonly property color errorRed: Theme.danger

    function submit() {
        form.vm.submit(emailField.text, passwordField.text)
    }

    spacing: 0

    Connections {
        target: form.vm
        function onPasswordDropRequested() { passwordField.text = "" }
    }

    // heading
    AuthEntrance { id: headingIn; entrance: form.entrance; begin: 0.20; end: 0.60 }
    AuthModeSwitcher {
        width: form.width
        signUp: form.vm.signUp
        opacity: headingIn.t
        transform: Translate { y: headingIn.offset }
        content: Component {
            Column {
                property bool signUp
                spacing: 6
                Text {
                    width: parent.width
                    text: L10n.tr(signUp ? "authSignUpHeading" : "authSignInHeading")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: form.compact ? Theme.fontSizeHeadlineSmall : Theme.fontSizeDisplaySmall
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.Heading
                }
                Text {
                    visible: !form.compact
                    width: parent.width
                    text: L10n.tr(signUp ? "authSignUpHeadingSubtitle" : "authSignInHeadingSubtitle")
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBody
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    Item { width: 1; height: form.compact ? 16 : 24 }

    // Google, Apple and the divider
    AuthEntrance { id: oauthIn; entrance: form.entrance; begin: 0.28; end: 0.70 }
    Column {
        width: form.width
        spacing: 10
        opacity: oauthIn.t
        transform: Translate { y: oauthIn.offset }

        AuthOauthButton {
            objectName: "googleButton"
            width: parent.width
            compact: form.compact
            enabled: !form.vm.busy
            text: L10n.tr("continueWithGoogle")
            logo: "qrc:/TavoroTV/Auth/assets/branding/google_logo.svg"
            logoSize: 18
            onClicked: form.vm.signInWithGoogle()
        }
        AuthOauthButton {
            objectName: "appleButton"
            width: parent.width
            compact: form.compact
            enabled: !form.vm.busy
            text: L10n.tr("continueWithApple")
            logo: "qrc:/TavoroTV/Auth/assets/branding/apple_logo.svg"
            logoSize: 20
            tinted: true
            onClicked: form.vm.signInWithApple()
        }
        Item {
            width: parent.width
            height: form.compact ? 28 : 36
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: orText.left
                anchors.rightMargin: 12
                height: 1
                color: Theme.monoOverlay(0.12)
            }
            Text {
                id: orText
                anchors.centerIn: parent
                text: L10n.tr("orDivider")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodySmall
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: orText.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                height: 1
                color: Theme.monoOverlay(0.12)
            }
        }
    }

    // fields
    AuthEntrance { id: fieldsIn; entrance: form.entrance; begin: 0.34; end: 0.78 }
    Column {
        width: form.width
        spacing: 0
        opacity: fieldsIn.t
        transform: Translate { y: fieldsIn.offset }

        OfflineLoginNotice {
            width: parent.width
            compact: form.compact
            onDownloadsRequested: form.downloadsRequested()
        }
        Text {
            visible: !form.compact
            width: parent.width
            text: L10n.tr("email")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            font.weight: Font.Medium
            bottomPadding: 6
        }
        AuthTextField {
            id: emailField
            width: parent.width
            compact: form.compact
            inputEnabled: !form.vm.busy
            inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            placeholder: form.compact ? L10n.tr("email") : L10n.tr("authEmailHint")
            accessibleName: L10n.tr("email")
            errorText: form.vm.emailErrorKey.length > 0 ? L10n.tr(form.vm.emailErrorKey) : ""
            onAccepted: passwordField.input.forceActiveFocus()
        }
        Item { width: 1; height: form.compact ? 10 : 14 }
        Text {
            visible: !form.compact
            width: parent.width
            text: L10n.tr("password")
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            font.weight: Font.Medium
            bottomPadding: 6
        }
        AuthTextField {
            id: passwordField
            width: parent.width
            compact: form.compact
            password: true
            revealed: form.vm.passwordVisible
            inputEnabled: !form.vm.busy
            placeholder: form.compact ? L10n.tr("password") : L10n.tr("authPasswordHint")
            accessibleName: L10n.tr("password")
            noteText: form.vm.signUp ? L10n.tr("passwordMinLength") : ""
            errorText: form.vm.passwordErrorKey.length > 0 ? L10n.tr(form.vm.passwordErrorKey) : ""
            onRevealToggled: form.vm.togglePasswordVisible()
            onAccepted: form.submit()
        }

        AuthReveal {
            width: parent.width
            shown: !form.vm.signUp
            Item {
                width: parent.width
                height: forgot.implicitHeight + 6
                AuthTextButton {
                    id: forgot
                    objectName: "forgotPasswordLink"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 6
                    enabled: !form.vm.busy
                    text: L10n.tr("forgotPassword")
                    onClicked: form.forgotPasswordRequested()
                }
            }
        }

        AuthReveal {
            id: errorReveal
            objectName: "errorReveal"
            width: parent.width
            shown: form.vm.errorKey.length > 0
            // while it closes it keeps the last message
            property string shownKey: ""
            Connections {
                target: form.vm
                function onStateChanged() { if (form.vm.errorKey.length > 0) errorReveal.shownKey = form.vm.errorKey }
            }
            Item {
                width: parent.width
                height: errorBox.height + (form.compact ? 8 : 12)
                Rectangle {
                    id: errorBox
                    y: form.compact ? 8 : 12
                    width: parent.width
                    height: errorText.implicitHeight + 20 + (addressRow.visible ? addressRow.height + 8 : 0)
                    radius: Theme.borderRadiusXs
                    color: Theme.withAlpha(Theme.danger, Theme.isLight ? 0.10 : 0.16)
                    border.width: 1
                    border.color: Theme.withAlpha(Theme.danger, 0.35)
                    MaterialIcon {
                        id: errorIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.top: parent.top
                        anchors.topMargin: 10
                        name: "error"
                        size: 18
                        color: form.errorRed
                    }
                    Text {
                        id: errorText
                        objectName: "errorText"
                        anchors.left: errorIcon.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.top: parent.top
                        anchors.topMargin: 10
                        text: errorReveal.shownKey.length > 0 ? L10n.tr(errorReveal.shownKey) : ""
                        color: Theme.dangerText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBodySmall
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.AlertMessage
                    }
                    // no browser opened: the sign-in page's address, to select or copy
                    Item {
                        id: addressRow
                        objectName: "browserAddressRow"
                        visible: form.vm.browserAddress.length > 0
                        anchors.left: errorText.left
                        anchors.right: errorText.right
                        anchors.top: errorText.bottom
                        anchors.topMargin: 8
                        height: Math.max(addressText.implicitHeight, copyAddress.implicitHeight)
                        TextEdit {
                            id: addressText
                            objectName: "browserAddressText"
                            anchors.left: parent.left
                            anchors.right: copyAddress.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: form.vm.browserAddress
                            readOnly: true
                            selectByMouse: true
                            activeFocusOnTab: true
                            wrapMode: TextEdit.WrapAnywhere
                            color: errorText.color
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeLabel
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        AuthTextButton {
                            id: copyAddress
                            objectName: "copyBrowserAddress"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: Theme.fontSizeBodySmall
                            text: L10n.tr("copyAction")
                            onClicked: form.vm.copyBrowserAddress()
                        }
                    }
                }
            }
        }

        AuthReveal {
            width: parent.width
            shown: form.vm.signUp
            Item {
                width: parent.width
                height: termsRow.height + 12
                Rectangle {
                    id: termsRow
                    objectName: "termsRow"
                    y: 12
                    width: parent.width
                    height: termsText.implicitHeight + 16
                    radius: Theme.borderRadiusTile
                    color: termsArea.containsMouse || activeFocus ? Theme.monoOverlay(0.05) : "transparent"
                    border.width: activeFocus ? 2 : 0
                    border.color: Theme.text
                    activeFocusOnTab: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.checked: form.vm.termsAccepted
                    Accessible.name: termsText.text
                    Keys.onPressed: function(event) {
                        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            form.vm.toggleTerms()
                            event.accepted = true
                        }
                    }
                    Rectangle {
                        id: box
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.top: parent.top
                        anchors.topMargin: 9
                        width: 18
                        height: 18
                        radius: Theme.borderRadiusCheck
                        color: form.vm.termsAccepted ? Theme.text : "transparent"
                        border.width: form.vm.termsAccepted ? 0 : 1.5
                        border.color: Theme.monoOverlay(0.45)
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: form.vm.termsAccepted
                            name: "check"
                            size: 14
                            color: Theme.background
                        }
                    }
                    Text {
                        id: termsText
                        anchors.left: box.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.top: parent.top
                        anchors.topMargin: 8
                        text: L10n.tr("signupTermsAcknowledgement")
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBodySmall
                        wrapMode: Text.Wrap
                    }
                    MouseArea {
                        id: termsArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: form.vm.toggleTerms()
                    }
                }
            }
        }
    }

    Item { width: 1; height: form.compact ? 14 : 20 }

    AuthEntrance { id: buttonIn; entrance: form.entrance; begin: 0.42; end: 0.86 }
    AuthPrimaryButton {
        id: primary
        objectName: "primaryButton"
        width: form.width
        height: form.compact ? 44 : 48
        opacity: buttonIn.t
        transform: Translate { y: buttonIn.offset }
        text: L10n.tr(form.vm.signUp ? "createAccount" : "connect")
        busy: form.vm.busy
        cancellable: form.vm.browserFlowRunning
        cancelText: L10n.tr("favoriteFolderCancel")
        onActivated: form.submit()
        onCancelRequested: form.vm.cancelBrowserFlow()
    }

    Item { width: 1; height: form.compact ? 12 : 18 }

    AuthEntrance { id: footersIn; entrance: form.entrance; begin: 0.50; end: 0.94 }
    Column {
        width: form.width
        spacing: form.compact ? 8 : 14
        opacity: footersIn.t
        transform: Translate { y: footersIn.offset }

        Flow {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, prompt.implicitWidth + modeLink.implicitWidth + spacing)
            spacing: 6
            Text {
                id: prompt
                text: L10n.tr(form.vm.signUp ? "authHaveAccountPrompt" : "authNoAccountPrompt")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                topPadding: 4
            }
            AuthTextButton {
                id: modeLink
                objectName: "modeSwitch"
                enabled: !form.vm.busy
                text: L10n.tr(form.vm.signUp ? "connect" : "authSignUpLink")
                onClicked: form.vm.setSignUp(!form.vm.signUp)
            }
        }
        Text {
            width: parent.width
            text: L10n.tr("oauthTermsNotice")
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeLabel
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            AuthTextButton {
                objectName: "termsLink"
                underlined: true
                font.pixelSize: Theme.fontSizeLabel
                font.weight: Font.Normal
                color: Theme.textMuted
                text: L10n.tr("termsOfUseTitle")
                onClicked: form.vm.openLegalDocument("terms")
            }
            AuthTextButton {
                objectName: "privacyLink"
                underlined: true
                font.pixelSize: Theme.fontSizeLabel
                font.weight: Font.Normal
                color: Theme.textMuted
                text: L10n.tr("privacyPolicyTitle")
                onClicked: form.vm.openLegalDocument("privacy")
            }
        }
    }
}
