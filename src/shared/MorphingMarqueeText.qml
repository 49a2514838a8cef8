import QtQuick
import TavoroTV.Shared

// A one-line title that animates when its text is replaced: shared words glide, vanished
// letters drift up and fade, new words slide in, over 650 ms. Still a plain marquee before and
// after, and without motion when effects are off or motion is reduced.
Item {
    id: root

    property string text
    property font font: Theme.inter(12, Font.Medium)
    property color color: Theme.text
    property bool tvLayout: false

    implicitWidth: marquee.implicitWidth
    implicitHeight: marquee.implicitHeight

    MarqueeText {
        id: marquee
        anchors.fill: parent
        visible: !morph.morphing
        text: root.text
        font: root.font
        color: root.color
        tvLayout: root.tvLayout
    }
    MorphingTextItem {
        id: morph
        anchors.fill: parent
        // shown through opacity: the item must count as visible to start a morph
        opacity: morphing ? 1 : 0
        text: root.text
        font: root.font
        color: root.color
        tvLayout: root.tvLayout
        mirrored: root.LayoutMirroring.enabled
        enabledMorph: VisualEffects.effectsEnabled && !VisualEffects.reducedMotion
        onMorphStarted: animation.restart()
    }
    NumberAnimation {
        id: animation
        target: morph
        property: "progress"
        from: 0
        to: 1
        duration: 650
    }
}
