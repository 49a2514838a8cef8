import QtQuick
import TavoroTV.Shared

// A boxed notice where a discovery row has nothing to show.
ShapeSurface {
    id: root

    property string message

    implicitWidth: label.implicitWidth + 40
    implicitHeight: label.implicitHeight + 40
    radius: 18
    color: Theme.withAlpha(Theme.surface, 0.55)
    borderWidth: 1
    borderColor: Theme.monoOverlay(0.08)

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 20
        text: root.message
        font: Theme.inter(13.5)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.35
        color: Theme.textMuted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
