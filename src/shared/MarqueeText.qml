import QtQuick
import TavoroTV.Shared

// A one-line label that slides sideways when it does not fit: rest, slide to the end, rest,
// slide back. Still, with an ellipsis, under reduced motion, in the lightest performance mode,
// and on the TV layout outside an active card unless alwaysScroll is set.
Item {
    id: root

    property string text
    property font font: Theme.inter(12, Font.Medium)
    property color color: Theme.text
    property int horizontalAlignment: Text.AlignLeft
    property bool alwaysScroll: false
    property bool tvLayout: false

    readonly property bool still: !VisualEffects.marqueeAnimated
                                  || (tvLayout && !alwaysScroll && !CardInteractionScope.active)
    readonly property bool scrolling: !still && scroller.distance > 0
    readonly property alias offset: scroller.offset

    implicitWidth: measure.implicitWidth
    implicitHeight: measure.implicitHeight

    Text {
        id: measure
        visible: false
        text: root.text
        font: root.font
        maximumLineCount: 1
    }

    MarqueeScroller {
        id: scroller
        textWidth: root.still ? 0 : measure.implicitWidth
        availableWidth: root.width
        running: root.visible && !root.still
    }

    Text {
        anchors.fill: parent
        visible: !root.scrolling
        text: root.text
        font: root.font
        color: root.color
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: root.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
    }

    Item {
        anchors.fill: parent
        visible: root.scrolling
        clip: true

        Text {
            anchors.verticalCenter: parent.verticalCenter
            // right-to-left text starts at the right edge and slides the other way
            x: root.LayoutMirroring.enabled ? parent.width - width + scroller.offset : -scroller.offset
            text: root.text
            font: root.font
            color: root.color
            maximumLineCount: 1
        }
    }
}
