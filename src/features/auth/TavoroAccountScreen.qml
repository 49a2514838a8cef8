import QtQuick
import TavoroTV.Auth
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.Shared
import TavoroTV.L10n

// The sign-in page ("/tavoro-connect"): a glowing hero beside the form on wide landscape
// windows (laid out at 1920 x 1080 and scaled up on larger ones), a glow band above a narrow
// column otherwise. After a sign-in it goes to the profile picker.
Rectangle {
    id: page

    property Router router
    property AccountScreenViewModel vm: AccountScreenViewModel {}
    readonly property var layout: vm.layoutFor(width, height)
    readonly property bool split: layout.split
    readonly property bool compact: layout.compact
    readonly property real entrance: motion.entrance
    readonly property real clock: motion.clock
    readonly property bool reducedMotion: motion.reducedMotion

    objectName: "accountScreen"
    color: Theme.accountBackground

    AuthMotionScope {
        id: motion
        active: page.visible
    }

    Connections {
        target: page.vm
        function onNavigationRequested(location) { if (page.router) page.router.go(location) }
        function onVerificationDialogRequested() {
            const vm = page.vm
            Dialogs.open("Auth/EmailVerificationDialog.qml", {}, function() {
                if (vm && typeof vm.verificationDialogClosed === "function")
                    vm.verificationDialogClosed()
            })
        }
        function onLegalDocumentFailed(url) { Toasts.showText(L10n.tr("legalDocumentOpenFailed") + " " + url, "note") }
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: page.split ? splitLayout : stackedLayout
    }

    // the form is shared by both arrangements; it moves between them with the window size
    Component {
        id: formComponent
        AccountForm {
            vm: page.vm
            compact: page.compact
            entrance: page.entrance
            onForgotPasswordRequested: Dialogs.open("Auth/ForgotPasswordSheet.qml", {}, function() {})
            // on top of this page, so that back returns here
            onDownloadsRequested: if (page.router) page.router.push(page.vm.offlineLibraryLocation)
        }
    }

    Component {
        id: splitLayout
        Item {
            id: upscale
            readonly property real s: page.layout.scale
            Item {
                id: design
                width: upscale.width / upscale.s
                height: upscale.height / upscale.s
                scale: upscale.s
                transformOrigin: Item.TopLeft

                Item {
                    id: area
                    readonly property real margin: page.compact ? 12 : 16
                    width: Math.min(1180, design.width - 2 * margin)
                    height: Math.min(820, design.height - 2 * margin)
                    anchors.centerIn: parent
                    readonly property real gap: page.compact ? 16 : 24

                    AuthEntrance { id: heroIn; entrance: page.entrance; begin: 0; end: 0.55; rise: 0; startScale: 0.98 }
                    Item {
                        id: hero
                        objectName: "heroPanel"
                        // the hero leads: on the right in right-to-left languages
                        x: L10n.mirrored ? area.width - width : 0
                        width: (area.width - area.gap) * 11 / 21
                        height: area.height
                        opacity: heroIn.t
                        scale: heroIn.scale
                        clip: true

                        AuthGlow {
                            anchors.fill: parent
                            framed: true
                            clock: page.clock
                            entrance: page.entrance
                            pageColor: page.color
                        }
                        Item {
                            id: heroContent
                            anchors.fill: parent
                            anchors.margins: 28
                            Column {
                                id: heroColumn
                                readonly property real fit: Math.min(1, heroContent.width / Math.max(1, implicitWidth),
                                                                     heroContent.height / Math.max(1, implicitHeight))
                                width: Math.max(0, hero.width - 56)
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: (heroContent.height - height * fit) / 2 * 1.45
                                scale: fit
                                transformOrigin: Item.Top
                                spacing: page.compact ? 16 : 26

                                AuthBrand { anchors.horizontalCenter: parent.horizontalCenter; size: 36 }
                                AuthEntrance { id: greetIn; entrance: page.entrance; begin: 0.20; end: 0.65 }
                                AuthModeSwitcher {
                                    width: parent.width
                                    signUp: page.vm.signUp
                                    opacity: greetIn.t
                                    transform: Translate { y: greetIn.offset }
                                    content: greeting
                                }
                            }
                        }
                    }
                    Flickable {
                        id: formSide
                        x: L10n.mirrored ? 0 : hero.width + area.gap
                        width: area.width - hero.width - area.gap
                        height: area.height
                        contentWidth: width
                        contentHeight: Math.max(height, formHolder.height + (page.compact ? 0 : 32))
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        Loader {
                            id: formHolder
                            width: Math.min(380, formSide.width - 24)
                            x: (formSide.width - width) / 2
                            y: (formSide.contentHeight - height) / 2
                            sourceComponent: formComponent
                        }
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout
        Item {
            AuthGlow {
                width: parent.width
                height: Math.min(420, page.height * 0.42)
                framed: false
                clock: page.clock
                entrance: page.entrance
                pageColor: page.color
            }
            Flickable {
                id: column
                anchors.fill: parent
                contentWidth: width
                contentHeight: stack.height + 48
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: stack
                    width: Math.min(400, column.width) - 40
                    x: (column.width - width) / 2
                    y: 28
                    spacing: 28
                    AuthEntrance { id: brandIn; entrance: page.entrance; begin: 0.10; end: 0.50; rise: 10; startScale: 0.9 }
                    AuthBrand {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 38
                        opacity: brandIn.t
                        scale: brandIn.scale
                        transform: Translate { y: brandIn.offset }
                    }
                    Loader {
                        width: parent.width
                        sourceComponent: formComponent
                    }
                }
            }
        }
    }

    Component {
        id: greeting
        Column {
            property bool signUp
            spacing: 12
            Text {
                width: parent.width
                text: L10n.tr(signUp ? "authSignUpTitle" : "authSignInTitle")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeDisplay
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                width: Math.min(340, parent.width)
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr(signUp ? "authSignUpSubtitle" : "tavoroAccountIntro")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                lineHeight: 1.35
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

}
