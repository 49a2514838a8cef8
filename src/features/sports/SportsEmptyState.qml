import QtQuick
import TavoroTV.Shared

// A sports screen without matches to list: a ring while its fixtures load, else the reason
// worded by the screen ("unavailable", "notCovered", ...) with the retry pill.
Item {
    id: empty
    property string reason
    property string title
    property string message
    property string icon: "sports_soccer"
    readonly property Item retryItem: status.retryItem
    signal retry()

    implicitWidth: status.width
    implicitHeight: reason === "loading" ? ring.height : status.implicitHeight

    SpinnerArc {
        id: ring
        objectName: "sportsLoading"
        anchors.centerIn: parent
        visible: empty.reason === "loading"
        width: 36
        height: 36
        strokeWidth: 2
        color: Theme.sportsLoadingRing
    }
    SportsStatusMessage {
        id: status
        anchors.centerIn: parent
        width: Math.min(420, empty.width)
        visible: empty.reason.length > 0 && empty.reason !== "loading"
        icon: empty.icon
        title: empty.title
        message: empty.message
        onRetry: empty.retry()
    }
}
