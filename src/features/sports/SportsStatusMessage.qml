import QtQuick
import TavoroTV.Shared

// What a sports screen shows when it has nothing to list: the app's status card and, under it,
// the retry pill. The screen's retry forgets the unfinished guide reads and loads again.
Column {
    id: status
    property string icon: "sports_soccer"
    property string title
    property string message
    readonly property alias retryItem: pill
    signal retry()

    spacing: 16
    width: Math.min(420, parent ? parent.width : 420)

    AppStatusMessage {
        width: parent.width
        maximumWidth: 420
        icon: status.icon
        title: status.title
        message: status.message
    }
    SportsRetryPill {
        id: pill
        objectName: "sportsRetry"
        anchors.horizontalCenter: parent.horizontalCenter
        onRetry: status.retry()
    }
}
