import QtQuick

// A clock or duration text whose digits each take the width of the widest digit, so a ticking
// time does not shift sideways (the font's own tabular figures are out of reach here).
Row {
    id: root

    property string text
    property color color
    property font font

    LayoutMirroring.enabled: false

    FontMetrics { id: metrics; font: root.font }
    readonly property real digitWidth: {
        let widest = 0
        for (let d = 0; d < 10; ++d)
            widest = Math.max(widest, metrics.advanceWidth("" + d))
        return Math.ceil(widest)
    }

    Repeater {
        model: root.text.length
        Text {
            required property int index
            readonly property string glyph: root.text.charAt(index)
            readonly property bool digit: glyph >= "0" && glyph <= "9"
            width: digit ? root.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: glyph
            color: root.color
            font: root.font
        }
    }
}
