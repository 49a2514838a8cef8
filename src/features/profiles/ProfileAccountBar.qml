import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The picker's account bar: the account caption and e-mail beside the sign-out button, the
// button on a second row when the window is too narrow for both.
Item {
    id: bar

    property string email
    property bool signingOut: false
    property real maxWidth: 600
    signal signOut()

    readonly property bool wraps: identity.implicitWidth + 14 + button.implicitWidth + 36 > maxWidth
    implicitWidth: Math.min(maxWidth, (wraps ? Math.max(identity.implicitWidth, button.implicitWidth)
                                             : identity.implicitWidth + 14 + button.implicitWidth) + 36)
    implicitHeight: (wraps ? identity.implicitHeight + 12 + button.implicitHeight : Math.max(identity.implicitHeight, button.implicitHeight)) + 24
    width: implicitWidth
    height: implicitHeight

    ShapeSurface {
        anchors.fill: parent
        radius: Theme.borderRadiusLg
        color: Theme.monoOverlay(0.04)
        borderColor: Theme.monoOverlay(0.1)
        borderWidth: 1
    }

    Row {
        id: identity
        x: bar.wraps ? (bar.width - width) / 2 : (L10n.mirrored ? bar.width - width - 18 : 18)
        y: bar.wraps ? 12 : (bar.height - height) / 2
        spacing: 9
        width: Math.min(implicitWidth, 310)
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "account_circle"
            size: 20
            color: Theme.textMuted
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: L10n.tr("settingsCategoryAccount")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeCaption
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 281)
            }
            Text {
                objectName: "profileAccountEmail"
                visible: bar.email.length > 0
                text: bar.email
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodySmall
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 281)
            }
        }
    }

    Rectangle {
        id: button
        objectName: "profileSignOut"
        readonly property color red: Theme.danger
        implicitWidth: buttonRow.implicitWidth + 28
        implicitHeight: 38
        x: bar.wraps ? (bar.width - width) / 2 : (L10n.mirrored ? 18 : bar.width - width - 18)
        y: bar.wraps ? identity.y + identity.height + 12 : (bar.height - height) / 2
        width: implicitWidth
        height: implicitHeight
        radius: Theme.borderRadiusSm
        color: buttonMouse.containsMouse && !bar.signingOut ? Theme.withAlpha(red, 0.08) : "transparent"
        border.width: 1
        border.color: Theme.withAlpha(red, 0.45)
        opacity: bar.signingOut ? 0.6 : 1
        activeFocusOnTab: !bar.signingOut
        Accessible.role: Accessible.Button
        Accessible.name: L10n.tr("logout")
        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (!bar.signingOut)
                    bar.signOut()
                event.accepted = true
            }
        }
        DialogActionFocusRing { ringRadius: Theme.borderRadiusSm; anchors.margins: -3; color: "transparent" }

        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 8
            Item {
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: !bar.signingOut
                    name: "logout"
                    size: 17
                    color: button.red
                }
                SpinnerArc {
                    anchors.centerIn: parent
                    visible: bar.signingOut
                    width: 16
                    height: 16
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.tr("logout")
                color: button.red
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            id: buttonMouse
            anchors.fill: parent
            hoverEnabled: true
            enabled: !bar.signingOut
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.signOut()
        }
    }
}
