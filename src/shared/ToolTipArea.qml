import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// A tooltip shown after a short rest of the pointer, when there is a text.
Item {
    id: root

    property string text
    property bool hovered: false
    // how long the pointer rests before the tip shows
    property int delay: 600

    anchors.fill: parent

    ToolTip {
        visible: root.hovered && root.text.length > 0
        delay: root.delay
        text: root.text
        font: Theme.inter(12, Font.Medium)
    }
}
