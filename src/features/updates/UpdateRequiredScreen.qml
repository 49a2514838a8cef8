import QtQuick
import QtQuick.Controls
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates

// The update-required screen: on the page background, a centred card with the logo, the title,
// the explanation, the download button (busy while the browser opens) and, when that failed,
// the address to type on another device; then the running version.
Rectangle {
    id: screen

    required property UpdateGateModel model
    color: Theme.background
    focus: true

    // nothing below can be reached while the app is blocked
    MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons; onWheel: wheel => wheel.accepted = true }
    Keys.onPressed: event => event.accepted = true

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ShapeSurface {
            id: card
            objectName: "updateRequiredCard"
            width: Math.min(460, screen.width - 40)
            height: column.implicitHeight + 64
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (screen.height - height) / 2)
            squircle: true
            radius: Theme.borderRadiusXl
            // white on the dark page; its dark twin on the light one
            color: Theme.isLight ? Theme.scrim(0.035) : Theme.mediaOverlay(0.055)
            borderColor: Theme.isLight ? Theme.scrim(0.08) : Theme.mediaOverlay(0.09)
            borderWidth: 1

            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 32 }
                spacing: 14

                AppLogo {
                    anchors.horizontalCenter: parent.horizontalCenter
                    logoHeight: 44
                }
                Item { width: 1; height: 4 }
                Text {
                    objectName: "updateRequiredTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appUpdateRequiredTitle")
                    color: Theme.text
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeHeadlineSmall; font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appUpdateRequiredBody")
                    color: Theme.textDim
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 6 }
                ShapeSurface {
                    id: download
                    objectName: "updateDownloadButton"
                    width: parent.width
                    height: 48
                    squircle: true
                    radius: Theme.borderRadiusControl
                    color: Theme.selectedFill
                    opacity: screen.model.opening ? 0.6 : 1
                    activeFocusOnTab: true
                    focus: true
                    Component.onCompleted: forceActiveFocus()
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("appUpdateDownloadAction")
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            screen.model.openDownloadPage()
                            event.accepted = true
                        }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !screen.model.opening
                        text: L10n.tr("appUpdateDownloadAction")
                        color: Theme.contentOnSelectedFill
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.DemiBold
                    }
                    SpinnerArc {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        visible: screen.model.opening
                        color: Theme.contentOnSelectedFill
                    }
                    Rectangle {
                        anchors { fill: parent; margins: -3 }
                        radius: Theme.borderRadiusPill
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.text
                        visible: download.activeFocus
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !screen.model.opening
                        cursorShape: Qt.PointingHandCursor
                        onClicked: screen.model.openDownloadPage()
                    }
                }
                Text {
                    objectName: "updateOpenFailed"
                    width: parent.width
                    visible: screen.model.openFailed
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appUpdateOpenFailed")
                    color: Theme.danger
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodySmall
                    wrapMode: Text.Wrap
                }
                TextEdit {
                    width: parent.width
                    visible: screen.model.openFailed
                    horizontalAlignment: Text.AlignHCenter
                    readOnly: true
                    selectByMouse: true
                    text: screen.model.downloadUri
                    color: Theme.text
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodySmall; font.weight: Font.DemiBold
                    wrapMode: Text.WrapAnywhere
                }
                Text {
                    width: parent.width
                    visible: screen.model.version.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.tr("appVersionLabel", [screen.model.version, screen.model.buildNumber])
                    color: Theme.textMuted
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeCaption
                }
            }
        }
    }
}
