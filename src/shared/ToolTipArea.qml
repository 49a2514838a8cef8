import QtQuick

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
    // wanted once, the tip stays made: a change of wanted means it was wanted before or is now
    onWantedChanged: tipMade = true

    // the tip's type too is read only then: with the style's tooltip under it, reading it was a
    // long stretch of the first open of every page that has a tip
    Loader {
        anchors.fill: parent
        source: root.tipMade || root.wanted ? Qt.resolvedUrl("AppToolTip.qml") : ""
        onLoaded: {
            item.parent = root
            item.delay = Qt.binding(() => root.delay)
            item.text = Qt.binding(() => root.text)
            // bound once made, so the delay runs from the first rest as well
            item.visible = Qt.binding(() => root.wanted)
        }
    }
}
