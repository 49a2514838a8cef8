import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// A start that failed, or a stream that does not come up, explained, with back and a retry; the
// start's own failure speaks first.
Rectangle {
    id: root

    property PlayerViewModel vm
    property PlaybackIssueMonitor issue
    property bool failed: false

    signal backRequested()
    signal retryRequested()

    objectName: "playerError"
    // the start's own failure speaks first
    readonly property bool startFailure: root.failed
    width: Math.min(parent.width - 48, 460)
    height: errorColumn.implicitHeight + 48
    radius: Theme.borderRadiusLg
    color: Theme.playerErrorSurface
    border.color: Theme.border
    Column {
        id: errorColumn
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
        spacing: 12
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: !root.startFailure && root.issue.slow ? "hourglass_empty" : "error_outline"
            size: 36
            color: !root.startFailure && root.issue.slow ? Theme.textMuted : Theme.danger
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            objectName: "playerErrorTitle"
            text: root.startFailure ? L10n.tr(root.vm.errorTitleKey) : root.issue.titleKey.length > 0 ? L10n.tr(root.issue.titleKey) : ""
            color: Theme.text
            font: Theme.inter(Theme.fontSizeTitle, 600)
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "playerErrorMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: !root.startFailure ? root.issue.message
                  : root.vm.errorKey.length > 0 ? L10n.tr(root.vm.errorKey) : root.vm.errorDetail
            color: Theme.textMuted
            font: Theme.inter(Theme.fontSizeBody, 400)
            wrapMode: Text.WordWrap
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            OutlinedPillButton {
                objectName: "playerBackButton"
                text: L10n.tr("backAction")
                onClicked: root.backRequested()
            }
            OutlinedPillButton {
                objectName: "playerRetry"
                text: L10n.tr("retryAction")
                onClicked: root.retryRequested()
            }
        }
    }
}
