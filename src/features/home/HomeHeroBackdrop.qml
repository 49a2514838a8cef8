import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The home hero's backdrop (its content: the slides' pictures) under the scrims that keep the
// copy readable, dissolving into the page from fadeStart down to nothing at the bottom. Over the
// shell's ambient background the scrims and the fade are one pass that knows that background,
// so the zooming pictures need no offscreen copy at each step; elsewhere the fade goes through
// the mask's offscreen ramp, and the software renderer, which draws no shaders, gets the scrims
// as gradients.
FadeMask {
    id: root

    readonly property real fadeStart: 0.46
    readonly property real fadeEndAlpha: 0
    // the one pass draws the fade (for tests)
    readonly property alias drawsFade: scrim.drawsFade

    vertical: true
    rampEnd: fadeStart
    endAlpha: scrim.drawsFade ? 1 : fadeEndAlpha
    rampOnlyOffscreen: true
    // the zooming pictures stay within the backdrop, as the ramp's copy kept them
    clip: scrim.drawsFade

    // the scrims (across, down from the top, up from the bottom) and, over the ambient
    // background, the fade into it
    ShaderEffect {
        id: scrim
        z: 1
        readonly property Item ambient: GlassBackdrop.layer
        readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
        readonly property bool drawsFade: !software && ambient !== null && ambient.shownStart !== undefined && ambient.width > 0 && ambient.height > 0
        readonly property rect over: backTracker.mappedRect
        readonly property real diagonalSquared: drawsFade ? ambient.width * ambient.width + ambient.height * ambient.height : 1
        anchors.fill: parent
        visible: !software
        property color scrimColor: Theme.scrim(1)
        property real across0: 0.85
        property real across1: 0.55
        property real across2: 0.3
        property real across3: 0
        property real across4: 0
        property real acrossP1: 0.34
        property real acrossP2: 0.5
        property real acrossP3: 0.84
        property real mirrored: L10n.mirrored ? 1 : 0
        property real topEnd: 0.24
        property real topStrength: 0.5
        property real bottomStart: 0.4
        property real bottomStrength: 0.6
        property real fades: drawsFade ? 1 : 0
        property real fadeStart: root.fadeStart
        property real fadeEndAlpha: root.fadeEndAlpha
        property color back0: drawsFade ? ambient.shownStart : "transparent"
        property color back1: drawsFade ? ambient.shownMiddle : "transparent"
        property color back2: drawsFade ? ambient.shownEnd : "transparent"
        property real backMiddle: drawsFade ? ambient.middlePosition : 0.5
        // where this pass lies along the background's diagonal, from its rectangle over it
        property real backT0: drawsFade ? ((over.x - ambient.width / 2) * ambient.width + (over.y - ambient.height / 2) * ambient.height) / diagonalSquared + 0.5 : 0
        property real backTu: drawsFade ? over.width * ambient.width / diagonalSquared : 0
        property real backTv: drawsFade ? over.height * ambient.height / diagonalSquared : 0
        fragmentShader: "qrc:/TavoroTV/Shared/shaders/scrimfade.frag.qsb"

        BackdropTracker {
            id: backTracker
            anchors.fill: parent
            target: scrim.drawsFade ? scrim.ambient : null
        }
    }
    // the software renderer draws no shaders: the same scrims as three gradients
    Item {
        z: 1
        anchors.fill: parent
        visible: scrim.software
        Rectangle {
            id: acrossScrim
            readonly property bool mirrored: L10n.mirrored
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.scrim(acrossScrim.mirrored ? scrim.across4 : scrim.across0) }
                GradientStop { position: acrossScrim.mirrored ? 1 - scrim.acrossP3 : scrim.acrossP1; color: Theme.scrim(acrossScrim.mirrored ? scrim.across3 : scrim.across1) }
                GradientStop { position: scrim.acrossP2; color: Theme.scrim(scrim.across2) }
                GradientStop { position: acrossScrim.mirrored ? 1 - scrim.acrossP1 : scrim.acrossP3; color: Theme.scrim(acrossScrim.mirrored ? scrim.across1 : scrim.across3) }
                GradientStop { position: 1.0; color: Theme.scrim(acrossScrim.mirrored ? scrim.across0 : scrim.across4) }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height * scrim.topEnd
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.scrim(scrim.topStrength) }
                GradientStop { position: 1.0; color: Theme.scrim(0) }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.height * (1 - scrim.bottomStart)
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.scrim(0) }
                GradientStop { position: 1.0; color: Theme.scrim(scrim.bottomStrength) }
            }
        }
    }
}
