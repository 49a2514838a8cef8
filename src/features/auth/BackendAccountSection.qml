import QtQuick
import TavoroTV.Auth
import TavoroTV.Framework
import TavoroTV.Shared
import TavoroTV.L10n

// The account block of the settings (captioned by its host): connect an account, or, signed in, the identity card, the
// resync and password rows, the host's own block, and the sign-out and delete rows.
Column {
    id: section

    property Router router
    property BackendAccountSectionViewModel vm: BackendAccountSectionViewModel {}
    // the host's block between the account card and the sign-out card
    default property alias hostContent: hostBlock.data
    readonly property color destructive: Theme.danger

    objectName: "backendAccountSection"
    spacing: 16

    Connections {
        target: section.vm
        function onToastRequested(key, argument) {
            Toasts.showText(argument.length > 0 ? L10n.tr(key, [L10n.tr(argument)]) : L10n.tr(key), "note")
        }
        function onNavigationRequested(location) { if (section.router) section.router.go(location) }
    }

    // signed out
    SectionCard {
        visible: !section.vm.signedIn
        Column {
            width: parent.width
            padding: 16
            spacing: 6
            Text {
                width: parent.width - 32
                text: L10n.tr("notConnected")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeSubtitle
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width - 32
                text: L10n.tr("tavoroAccountDisconnectedSubtitle")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                wrapMode: Text.Wrap
                bottomPadding: 8
            }
            AuthPrimaryButton {
                objectName: "connectAccount"
                anchors.left: parent.left
                anchors.leftMargin: 16
                width: Math.min(parent.width - 32, implicitWidth)
                implicitWidth: connectLabel.implicitWidth + 48
                height: 44
                text: L10n.tr("connectTavoroAccount")
                onActivated: {
                    if (section.vm.busy)
                        return
                    const vm = section.vm
                    Dialogs.open("Auth/AccountAuthDialog.qml", {}, function(ok) {
                        if (ok === true && vm && typeof vm.connected === "function")
                            vm.connected()
                    })
                }
                Text { id: connectLabel; visible: false; text: parent.text; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.DemiBold }
            }
        }
    }

    // signed in: identity, actions, footnote
    SectionCard {
        visible: section.vm.signedIn
        Row {
            width: parent.width
            padding: 16
            topPadding: 14
            bottomPadding: 14
            spacing: 14
            Rectangle {
                width: 44
                height: 44
                radius: Theme.borderRadius
                color: Theme.monoOverlay(0.10)
                Text {
                    anchors.centerIn: parent
                    visible: section.vm.monogram.length > 0
                    text: section.vm.monogram
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Math.round(44 * 0.42)
                    font.weight: Font.DemiBold
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: section.vm.monogram.length === 0
                    name: "person_outline"
                    size: 22
                    color: Theme.textMuted
                }
            }
            Text {
                objectName: "accountIdentity"
                width: parent.width - 44 - 14 - 32
                anchors.verticalCenter: parent.verticalCenter
                text: section.vm.accountEmail.length > 0 ? section.vm.accountEmail : L10n.tr("tavoroAccountTitle")
                // mirrored to the right in right-to-left layouts, even for a Latin address
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeSubtitle
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    SectionCard {
        visible: section.vm.signedIn
        Column {
            width: parent.width
            ActionRow {
                objectName: "resyncRow"
                title: L10n.tr("refreshAccount")
                trailingIcon: "sync"
                spinning: section.vm.busy
                onActivated: section.vm.syncNow(false)
            }
            Rectangle { width: parent.width; height: 1; color: Theme.monoOverlay(0.08) }
            ActionRow {
                objectName: "passwordRow"
                title: L10n.tr(section.vm.hasPassword ? "changePasswordButton" : "setPasswordTitle")
                trailingIcon: "chevron_right"
                onActivated: {
                    if (section.vm.busy)
                        return
                    const hadPassword = section.vm.hasPassword
                    const vm = section.vm
                    Dialogs.open("Auth/ChangePasswordDialog.qml", { hadPassword: hadPassword }, function(ok) {
                        if (ok === true && vm && typeof vm.passwordSaved === "function")
                            vm.passwordSaved(hadPassword)
                    })
                }
            }
        }
    }
    Text {
        visible: section.vm.signedIn
        width: section.width
        text: section.vm.profileName.length > 0 ? L10n.tr("tavoroAccountSyncActiveForProfile", [section.vm.profileName])
                                                : L10n.tr("tavoroAccountLinkedSubtitle")
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        wrapMode: Text.Wrap
    }

    Column { id: hostBlock; width: section.width; visible: section.vm.signedIn }

    SectionCard {
        visible: section.vm.signedIn
        Column {
            width: parent.width
            ActionRow {
                objectName: "signOutRow"
                title: L10n.tr("logout")
                titleColor: section.destructive
                onActivated: section.vm.signOut()
            }
            Rectangle { width: parent.width; height: 1; color: Theme.monoOverlay(0.08) }
            ActionRow {
                objectName: "deleteAccountRow"
                title: L10n.tr("deleteAccountButton")
                titleColor: section.destructive
                onActivated: if (!section.vm.busy) Dialogs.open("Auth/DeleteAccountDialog.qml", { vm: section.vm }, function() {})
            }
        }
    }

    component SectionCard: Rectangle {
        width: section.width
        height: childrenRect.height
        radius: Theme.borderRadiusSm
        color: Theme.monoOverlay(0.04)
        border.width: 1
        border.color: Theme.monoOverlay(0.08)
    }

    component ActionRow: Item {
        id: row
        property string title
        property color titleColor: Theme.text
        property string trailingIcon
        property bool spinning: false
        signal activated()
        width: parent ? parent.width : 0
        height: 52
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: title
        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                row.activated()
                event.accepted = true
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: Theme.borderRadiusXs
            color: rowArea.containsMouse ? Theme.monoOverlay(0.05) : "transparent"
            border.width: row.activeFocus ? 2 : 0
            border.color: Theme.text
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            color: row.titleColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            elide: Text.ElideRight
        }
        Item {
            id: trailing
            width: 20
            height: 20
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            MaterialIcon {
                anchors.centerIn: parent
                visible: row.trailingIcon.length > 0 && !row.spinning
                name: row.trailingIcon
                size: 20
                // the chevron points the way the layout reads
                transform: Scale { origin.x: 10; xScale: row.trailingIcon === "chevron_right" && L10n.mirrored ? -1 : 1 }
            }
            SpinnerArc { anchors.fill: parent; visible: row.spinning; color: Theme.text; strokeWidth: 2 }
        }
        MouseArea {
            id: rowArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: row.activated()
        }
    }
}
