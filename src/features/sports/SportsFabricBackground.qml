import QtQuick
import QtQuick.Window
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's backdrop: the page colour with, at the top, a slowly moving fabric in the tint and a
// fine dot mesh over it, drawn by a fragment program rendered at most 960 pixels across. With
// motion switched off (any performance mode but off, or reduced motion), and whenever the
// program has not loaded (it failed, or this renderer runs none), a still wash of the same
// colours is drawn instead: never an empty or black page. The clock runs only while the app is
// in front and the page is shown, and resumes where it stopped.
Item {
    id: fabric

    // {upper, lower}: the tint, already pastel in light appearance
    property var tint: ({ upper: Theme.background, lower: Theme.background })
    property url programSource: SportsMarks.fabricProgram()

    // the metrics of the desktop hub
    readonly property real shaderExtent: 405
    readonly property real tintDepth: 460
    readonly property real meshFadeStart: 360
    readonly property real fabricHeight: 1000
    readonly property real dotPitch: 5

    readonly property bool light: Theme.isLight
    readonly property color base: Theme.background
    readonly property bool animated: VisualEffects.performanceMode === VisualEffects.Off && !VisualEffects.reducedMotion
    // a renderer that runs fragment programs at all (the software one does not)
    readonly property bool programsRun: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    // the status reads Compiled only for the first instance of a program in a process; later
    // ones stay Uncompiled while they draw, so only an error is taken at its word
    readonly property bool programReady: effect.status === ShaderEffect.Compiled
    readonly property bool programPresent: SportsMarks.programPresent(programSource)
    readonly property bool programFailed: !programPresent || effect.status === ShaderEffect.Error
    // what is drawn: the moving fabric, or the still wash (also under the fabric while it loads)
    readonly property bool moving: animated && programsRun && !programFailed
    readonly property bool stillShown: !moving
    readonly property bool inFront: Qt.application.state === Qt.ApplicationActive || Qt.application.state === Qt.ApplicationInactive
    readonly property bool clockRunning: moving && inFront && fabric.visible
    property real time: 0
    property real carried: 0
    property real runStart: 0

    // the cross-faded tint the fabric draws
    property color upper: tint.upper
    property color lower: tint.lower
    Behavior on upper { enabled: fabric.animated; ColorAnimation { duration: Theme.durationTintFade; easing.type: Easing.OutCubic } }
    Behavior on lower { enabled: fabric.animated; ColorAnimation { duration: Theme.durationTintFade; easing.type: Easing.OutCubic } }

    // the phases of the time: each rate times t, taken into 0 .. 2 pi
    function phase(rate) {
        const turn = 2 * Math.PI
        const p = (rate * fabric.time) % turn
        return p < 0 ? p + turn : p
    }

    onClockRunningChanged: {
        const now = VisualEffects.motionClockMs()
        if (clockRunning) {
            runStart = now
        } else {
            carried += now - runStart
            time = carried / 1000
        }
    }
    onProgramFailedChanged: if (programFailed) console.debug("Sports fabric shader unavailable: " + (effect.log.length > 0 ? effect.log : fabric.programSource))

    Timer {
        interval: 33
        repeat: true
        running: fabric.clockRunning
        onTriggered: fabric.time = (fabric.carried + VisualEffects.motionClockMs() - fabric.runStart) / 1000
    }

    // the page colour, below the fabric when it moves
    Rectangle {
        y: fabric.moving ? Math.min(fabric.height, fabric.fabricHeight) : 0
        width: parent.width
        height: parent.height - y
        color: fabric.base
    }

    // the still wash: upper at the top, lower at the tint's depth, the page colour at the foot
    Rectangle {
        id: wash
        objectName: "sportsHubTint"
        visible: fabric.stillShown
        width: parent.width
        height: Math.min(parent.height, fabric.fabricHeight)
        gradient: Gradient {
            GradientStop { position: 0; color: fabric.upper }
            GradientStop { position: fabric.tintDepth / fabric.fabricHeight; color: fabric.lower }
            GradientStop { position: 1; color: fabric.base }
        }
    }

    // the fabric's program, drawn small off screen: its folds are broad, so a quarter of the
    // pixels (at most 480 across) draw it as well as all of them would
    ShaderEffect {
        id: effect
        objectName: "sportsFabricProgram"
        width: fabric.width
        height: Math.min(fabric.height, fabric.fabricHeight)
        visible: fabric.moving
        fragmentShader: fabric.animated && fabric.programPresent ? fabric.programSource : ""
        property size renderSize: Qt.size(width * fabricSource.renderScale, height * fabricSource.renderScale)
        property real phase0: fabric.phase(0.55)
        property real phase1: fabric.phase(-0.8)
        property real phase2: fabric.phase(0.62)
        property real phase3: fabric.phase(-0.85)
        property real phase4: fabric.phase(-0.42)
        property real phase5: fabric.phase(0.33)
        property real phase6: fabric.phase(1.1)
        property real reserved: 0
        property color upper: fabric.upper
        property color lower: fabric.lower
        property color base: fabric.base
        property real extent: fabric.shaderExtent * fabricSource.renderScale
        property real tintDepth: fabric.tintDepth * fabricSource.renderScale
        property real meshFadeStart: fabric.meshFadeStart * fabricSource.renderScale
        property real fabricHeight: fabric.fabricHeight * fabricSource.renderScale
        property real sheen: fabric.light ? 0.88 : 0.52
        property real depthGain: fabric.light ? 1.05 : 1.28
    }

    ShaderEffectSource {
        id: fabricSource
        objectName: "sportsFabricLayer"
        readonly property real renderScale: Math.min(480 / Math.max(1, fabric.width), 0.5)
        sourceItem: effect
        hideSource: true
        live: fabric.moving
        smooth: true
        visible: false
        textureSize: Qt.size(Math.ceil(effect.width * renderScale), Math.ceil(effect.height * renderScale))
    }

    // stretched over the area with the dot mesh over it, in one pass at full resolution
    ShaderEffect {
        objectName: "sportsFabricMesh"
        visible: fabric.moving
        width: fabric.width
        height: Math.min(fabric.height, fabric.fabricHeight)
        fragmentShader: visible ? "qrc:/TavoroTV/Sports/shaders/sports_mesh.frag.qsb" : ""
        property variant source: fabricSource
        property size areaSize: Qt.size(width, height)
        property real pitch: Math.max(4, Math.round(fabric.dotPitch * Screen.devicePixelRatio)) / Math.max(0.5, Screen.devicePixelRatio)
        property real dotRadius: 0.8
        property real fadeStart: fabric.meshFadeStart
        property real fabricHeight: fabric.fabricHeight
        property color dotColor: Qt.rgba(0, 0, 0, fabric.light ? 0.12 : 0.3)
    }
}
