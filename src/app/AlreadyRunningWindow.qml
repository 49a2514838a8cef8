import QtQuick
import QtQuick.Window
import TavoroTV.L10n
import TavoroTV.Shared

// Shown instead of the app when another instance already holds the stored data.
Window {
    id: window

    width: 460
    height: 200
    visible: true
    title: "TavoroTV"
    color: Theme.background
    flags: Qt.Dialog

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 24
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: L10n.tr("appAlreadyRunning")
        }
        OutlinedPillButton {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "alreadyRunningClose"
            text: L10n.tr("closeAction")
            onClicked: Qt.quit()
        }
    }
}
