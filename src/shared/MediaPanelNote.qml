import QtQuick
import TavoroTV.Shared

Text {
    width: parent ? parent.width : implicitWidth
    leftPadding: 20
    rightPadding: 20
    topPadding: 6
    bottomPadding: 6
    font: Theme.inter(12.5)
    color: Theme.mediaOverlay(0.5)
    lineHeightMode: Text.ProportionalHeight
    lineHeight: 1.35
    wrapMode: Text.Wrap
}
