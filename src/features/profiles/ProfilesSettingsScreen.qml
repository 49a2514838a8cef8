import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The profiles page ("/settings/profiles"): a card of the profiles (each row opens its actions:
// switch, playlist, edit, reset, delete) with "Add profile" below them, and this device's
// start-up choices (profile at launch, the active profile's channel at launch). Escape goes back.
Rectangle {
    id: page

    property Router router
    property ProfilesManagementViewModel vm: ProfilesManagementViewModel {}

    objectName: "profilesSettingsScreen"
    color: Theme.background
    Keys.onEscapePressed: function(event) {
        if (page.router)
            page.router.pop()
        event.accepted = true
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentHeight: content.height + 14 + 32
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar {}

        Column {
            id: content
            y: 14
            width: Math.min(640, scroll.width - 32)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0

            Row {
                // at the reading side's edge, the back button first
                anchors.left: parent.left
                spacing: 14
                height: 44
                Rectangle {
                    objectName: "profilesBack"
                    width: 44
                    height: 44
                    radius: Theme.borderRadius
                    color: Theme.monoOverlay(backMouse.containsMouse || activeFocus ? 0.12 : 0.07)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("backAction")
                    Keys.onPressed: function(event) {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            if (page.router) page.router.pop()
                            event.accepted = true
                        }
                    }
                    DialogActionFocusRing {}
                    MaterialIcon { anchors.centerIn: parent; name: L10n.mirrored ? "arrow_forward" : "arrow_back"; size: 21; color: Theme.text }
                    MouseArea {
                        id: backMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: if (page.router) page.router.pop()
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.tr("profilesTitle")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeDisplaySmallPlus
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.7
                    elide: Text.ElideRight
                }
            }
            Item { width: 1; height: 28 }

            ProfilesManagementPanel {
                id: managed
                width: parent.width
                vm: page.vm
                flowsParent: page
            }
            Item { width: 1; height: 28 }

            StartupProfileSection {
                width: parent.width
                vm: page.vm
            }
        }
    }

}
