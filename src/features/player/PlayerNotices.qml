import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The notices over the picture: a source switch or a stalling source at the top, and the lost
// connection of an interrupted film above the bottom chrome.
Item {
    id: root

    property PlayerViewModel vm
    property bool failed: false
    property bool miniPlayer: false
    property real sideInset: 0
    property real bottomChrome: 0

    // source switch and stalling-source notices
    Rectangle {
        objectName: "playerNotice"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 84 }
        visible: noticeTitle.text.length > 0 && !root.miniPlayer
        width: Math.min(parent.width - 48, noticeColumn.implicitWidth + 40)
        height: noticeColumn.implicitHeight + 24
        radius: height / 2 > Theme.borderRadiusCapsule ? Theme.borderRadiusSmPlus : height / 2
        color: Theme.mediaNoticeSurface(0.85)
        Column {
            id: noticeColumn
            anchors.centerIn: parent
            spacing: 2
            Text {
                id: noticeTitle
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property var titles: ({ recovery: "playerAutoSourceSwitchSteadier", deviceFit: "playerAutoSourceSwitchDeviceFit",
                                                 catchupFeed: "playerAutoSourceSwitchCatchup", stallingSource: "playerStallingSourceTitle" })
                text: root.vm.notices.switchReason.length > 0 ? L10n.tr(titles[root.vm.notices.switchReason]) : ""
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBody, 600)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                // the source's name or labels, else where it stands among the sources
                text: root.vm.notices.stallingNotice ? L10n.tr("playerStallingSourceHint")
                      : root.vm.notices.switchNotice.length > 0 ? root.vm.notices.switchNotice
                      : root.vm.notices.switchTotal > 0 ? L10n.tr("playerAutoSourceSwitchPosition", [root.vm.notices.switchPosition, root.vm.notices.switchTotal]) : ""
                color: Theme.mediaOverlay(0.7)
                font: Theme.inter(Theme.fontSizeLabel, 500)
            }
        }
    }

    // an interruption 30 s old (from when the player saw it begin): the connection is lost,
    // playback resumes by itself
    Rectangle {
        objectName: "playerInterruption"
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: root.bottomChrome + 12 }
        visible: root.vm.notices.interruptionNoticeShown && !root.failed
        width: Math.min(parent.width - 2 * root.sideInset, 380)
        height: stalledColumn.implicitHeight + 44
        radius: Theme.borderRadiusSm
        color: Theme.mediaNoticeSurface(0.88)
        Column {
            id: stalledColumn
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 22 }
            spacing: 8
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "wifi_off"
                size: 28
                color: Theme.mediaTextBright
            }
            Text {
                width: parent.width
                text: L10n.tr("playbackStalledTitle")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBodyLarge, 600)
            }
            Text {
                width: parent.width
                text: L10n.tr("playbackStalledBody")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mediaText
                font: Theme.inter(Theme.fontSizeBodySmall, 400)
            }
            OutlinedPillButton {
                objectName: "playerInterruptionClose"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tr("closeAction")
                onClicked: root.vm.notices.dismissInterruptionNotice()
            }
        }
    }
}
