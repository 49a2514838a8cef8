import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The detail page's background and backdrop around other content (loading and error states).
Item {
    id: root

    property color backgroundColor: Theme.mediaBackground
    property string backdropUrl
    property string backdropFallbackUrl
    property bool posterFallback: false
    default property alias content: holder.data

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
        Behavior on color { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }
    TvDetailBackdropLayer {
        anchors.fill: parent
        imageUrl: root.backdropUrl
        fallbackUrl: root.backdropFallbackUrl
        posterFallback: root.posterFallback
        color: root.backgroundColor
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
