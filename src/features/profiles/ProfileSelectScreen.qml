import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The profile picker ("/select-profile"): the logo, "Who is watching?", the account's profiles
// as circles (most recently used first, at most four per row) with the add circle below five
// profiles, and the account bar with the e-mail and the sign-out at the bottom. Blank while the
// start-up profile or channel opens by itself.
Rectangle {
    id: page

    property Router router
    property ProfileSelectViewModel vm: ProfileSelectViewModel {}

    objectName: "profileSelectScreen"
    color: Theme.background

    // the circles in reading order: the arrow keys walk them, the first key on the page enters them
    function stepFocus(forward) {
        const from = page.activeFocus ? page : page.Window.activeFocusItem
        const next = from.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Keys.onPressed: function(event) {
        const forwardKey = L10n.mirrored ? Qt.Key_Left : Qt.Key_Right
        const backKey = L10n.mirrored ? Qt.Key_Right : Qt.Key_Left
        if (event.key === forwardKey || event.key === Qt.Key_Down) {
            page.stepFocus(true)
            event.accepted = true
        } else if (event.key === backKey || event.key === Qt.Key_Up) {
            page.stepFocus(false)
            event.accepted = true
        } else if (page.activeFocus && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            page.stepFocus(true)
            event.accepted = true
        }
    }

    Connections {
        target: page.vm
        function onOpenFinished(profileId, opened) { transition.finish(opened) }
    }

    Item {
        id: pageContent
        objectName: "profileSelectContent"
        anchors.fill: parent
        visible: !page.vm.blankState

        Item {
            id: centered
            anchors.centerIn: parent
            width: Math.min(780, parent.width)
            height: column.implicitHeight + 56

            Column {
                id: column
                anchors.centerIn: parent
                width: parent.width - 56
                spacing: 0

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: logo.width + beta.width
                    height: logo.height
                    AppLogo {
                        id: logo
                        logoHeight: 48
                    }
                    BetaBadge {
                        id: beta
                        anchors.left: logo.right
                        fontSize: 10
                        leftInset: 8
                        topInset: 3
                    }
                }
                Item { width: 1; height: 32 }
                Text {
                    objectName: "profileSelectTitle"
                    width: parent.width
                    text: L10n.tr("profilesWhoWatching")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeDisplaySmall
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 32 }
                Flow {
                    id: circles
                    objectName: "profileCircles"
                    // centred rows: the flow is as wide as its widest row
                    readonly property int perRow: Math.max(1, Math.floor((parent.width + 28) / (154 + 28)))
                    readonly property int items: page.vm.profiles.count + (page.vm.canAddProfile ? 1 : 0)
                    width: Math.min(items, perRow) * 154 + (Math.min(items, perRow) - 1) * 28
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 28
                    // rows are 26 apart
                    Repeater {
                        model: page.vm.profiles
                        delegate: ProfileCircle {
                            id: profileCircle
                            required property string profileId
                            required property string emoji
                            required name
                            required accent
                            required lastActive
                            objectName: "profileCircle-" + profileId
                            avatar: emoji
                            onActivated: transition.choose(profileId, accent, profileCircle)
                        }
                    }
                    ProfileCircle {
                        objectName: "profileSelectAdd"
                        visible: page.vm.canAddProfile
                        adding: true
                        busy: page.vm.addingProfile
                        name: L10n.tr("profilesAdd")
                        onActivated: page.vm.addProfile()
                    }
                }
            }
        }

        ProfileAccountBar {
            id: accountBar
            objectName: "profileAccountBar"
            visible: page.vm.showAccountBar
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            anchors.horizontalCenter: parent.horizontalCenter
            maxWidth: parent.width - 56
            email: page.vm.accountEmail
            signingOut: page.vm.signingOut
            onSignOut: page.vm.logout()
        }
    }

    ProfileOpenTransition {
        id: transition
        anchors.fill: parent
        vm: page.vm
        pageItem: pageContent
    }

    ProfileFlowsOverlay {
        anchors.fill: parent
        flows: page.vm.flows
    }
}
