import QtQuick
import TavoroTV.Shared

// The AI orb: the halo palette swirling once every 9 s at the wall clock's phase, so every orb
// on screen shows the same swirl; a still picture under reduced motion or the lightest mode.
Item {
    id: orb

    property real size: 96
    property bool highlighted: false
    readonly property bool moving: visible && !VisualEffects.reducedMotion && VisualEffects.effectsEnabled
    property real phase: (Date.now() % 9000) / 9000

    width: size
    height: size

    Timer {
        interval: 33
        repeat: true
        running: orb.moving
        onTriggered: orb.phase = (Date.now() % 9000) / 9000
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        rotation: orb.phase * 360
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.aiPeach }
            GradientStop { position: 0.17; color: Theme.aiPink }
            GradientStop { position: 0.33; color: Theme.aiOrchid }
            GradientStop { position: 0.5; color: Theme.aiPeriwinkle }
            GradientStop { position: 0.67; color: Theme.aiSky }
            GradientStop { position: 0.83; color: Theme.aiLavender }
            GradientStop { position: 1.0; color: Theme.aiRose }
        }
    }
    Rectangle {
        // the glassy sheen over the swirl
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.mediaOverlay(orb.highlighted ? 0.55 : 0.4) }
            GradientStop { position: 0.55; color: Theme.mediaOverlay(0) }
        }
        border.width: Math.max(1, orb.size / 48)
        border.color: Theme.mediaOverlay(0.5)
    }
}
