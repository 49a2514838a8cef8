import QtQuick
import TavoroTV.Shared

Text {
    property string label
    width: parent ? parent.width : implicitWidth
    leftPadding: 20
    rightPadding: 20
    topPadding: 16
    bottomPadding: 6
    text: label.toUpperCase()
    font: Theme.inter(11, Font.DemiBold, 0.77)
    color: Theme.mediaOverlay(0.45)
}
