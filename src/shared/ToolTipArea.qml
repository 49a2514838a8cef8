import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// A tooltip shown after a short rest of the pointer, when there is a text. The tip itself is
// made the first time it is wanted: lists and grids carry one in every delegate, and most are
// never pointed at.
Item {
    id: root

    property string text
    property bool hovered: false
    // how long the pointer rests before the tip shows
    property int delay: 600

    readonly property bool wanted: hovered && text.length > 0
    property bool tipMade: false

    anchors.fill: parent
    onWantedChanged: if (wanted) tipMade = true
    Component.onCompleted: if (wanted) tipMade = true

    Loader {
        anchors.fill: parent
        active: root.tipMade
        sourceComponent: AppToolTip {
            parent: root
            delay: root.delay
            text: root.text
            // bound once made, so the delay runs from the first rest as well
            Component.onCompleted: visible = Qt.binding(() => root.wanted)
        }
    }
}
