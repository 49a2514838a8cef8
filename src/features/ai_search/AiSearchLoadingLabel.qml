import QtQuick
import TavoroTV.Shared

// The sentence of the running phase, breathing while it runs (still under reduced motion).
ThemedText {
    id: label
    objectName: "aiSearchLoadingLabel"
    font.pixelSize: Theme.fontSizeTitle
    font.weight: Font.Medium
    lineHeight: 1.4
    color: Theme.text
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    horizontalAlignment: Text.AlignHCenter

    SequentialAnimation on opacity {
        running: label.visible && !VisualEffects.reducedMotion && VisualEffects.effectsEnabled
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.55; duration: Theme.durationBreath; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.55; to: 1; duration: Theme.durationBreath; easing.type: Easing.InOutSine }
        onStopped: label.opacity = 1
    }
}
