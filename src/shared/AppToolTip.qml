import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The app's tooltip: light text in a dark translucent box, in either appearance (the style's own
// tip is a pale yellow box that stands out on the dark theme).
ToolTip {
    id: tip

    font: Theme.inter(12, Font.Medium)
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    contentItem: Text {
        text: tip.text
        font: tip.font
        color: Qt.rgba(1, 1, 1, 0.92)
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        objectName: "appToolTipBox"
        color: Qt.rgba(0.04, 0.04, 0.04, 0.72)
        radius: 8
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
}
