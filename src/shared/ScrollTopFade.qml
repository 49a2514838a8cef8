import QtQuick
import TavoroTV.Shared

// Softens the top edge of a scrolled body: the scrolled-away content fades under the top edge
// over as many pixels as it was scrolled, at most fadeHeight. With a veil colour a band of that
// colour is laid over the top instead of masking the content.
Item {
    id: root

    property Flickable flickable: null
    property real fadeHeight: 36
    property color veilColor: "transparent"
    default property alias content: mask.content

    readonly property real extent: flickable ? Math.min(Math.max(flickable.contentY - (flickable.originY - flickable.topMargin), 0), fadeHeight) : 0
    readonly property bool veil: veilColor.a > 0

    FadeMask {
        id: mask
        anchors.fill: parent
        vertical: true
        startAlpha: root.veil ? 1 : 0
        rampStart: root.veil || root.height <= 0 ? 0 : Math.min(Math.max(root.extent / root.height, 0), 1)
    }
    Rectangle {
        visible: root.veil && root.extent > 0
        width: parent.width
        height: root.extent
        gradient: Gradient {
            GradientStop { position: 0; color: root.veilColor }
            GradientStop { position: 1; color: Qt.rgba(root.veilColor.r, root.veilColor.g, root.veilColor.b, 0) }
        }
    }
}
