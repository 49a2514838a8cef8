import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared
import TavoroTV.L10n

// Above the sign-in fields when the backend cannot be reached but this device holds downloads:
// says so and offers the way to them. Takes no room otherwise.
Item {
    id: notice

    property OfflineLoginNoticeModel model: OfflineLoginNoticeModel {}
    property bool compact: false

    signal downloadsRequested()

    objectName: "offlineLoginNotice"
    visible: model.shown
    implicitHeight: visible ? card.height + (compact ? 10 : 14) : 0

    Rectangle {
        id: card
        width: notice.width
        height: body.implicitHeight + 24
        radius: Theme.borderRadiusControl
        color: Theme.monoOverlay(0.05)
        border.width: 1
        border.color: Theme.monoOverlay(0.12)

        Column {
            id: body
            x: 14
            y: 12
            width: card.width - 28
            spacing: 8

            Row {
                width: parent.width
                spacing: 10
                MaterialIcon {
                    id: icon
                    name: "cloud_off"
                    size: 20
                    color: Theme.textMuted
                }
                Text {
                    objectName: "offlineLoginText"
                    width: parent.width - icon.width - parent.spacing
                    text: L10n.tr("offlineLoginNoConnection")
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBodySmall
                    wrapMode: Text.Wrap
                }
            }
            AuthTextButton {
                objectName: "offlineLoginOpenDownloads"
                // under the text, past the icon; anchors follow the layout's mirroring
                anchors.left: parent.left
                anchors.leftMargin: 26
                width: Math.min(implicitWidth, parent.width - 26)
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSizeBodySmall
                text: L10n.tr("offlineLoginOpenDownloads")
                onClicked: notice.downloadsRequested()
            }
        }
    }
}
