import QtQuick
import TavoroTV.Intro
import TavoroTV.Shared

// Plays the intro over the application: the mark lights up with a bloom and a glint, holds
// until the app is ready, then the camera flies into it and the cover fades onto the app. The
// app is built underneath from the first frame and only covered (its input blocked) meanwhile.
Item {
    id: gate

    property bool ready: false
    property bool enabled: true
    property bool soundEnabled: true
    readonly property bool withSound: enabled && soundEnabled
    default property alias content: app.data
    readonly property alias timeline: timeline
    signal finished()

    // the mark's design box and its scale when it stands alone
    readonly property real markWidth: 66.7
    readonly property real markHeight: 84.83
    readonly property real baseScale: Math.min(Math.min(width, height) * 0.32 / markHeight, width * 0.6 / markWidth)
    readonly property real t: timeline.t
    readonly property bool flying: timeline.phase === IntroTimeline.Flying

    function smoothstep(a, b, x) {
        const p = Math.max(0, Math.min(1, (x - a) / (b - a)))
        return p * p * (3 - 2 * p)
    }
    function progress(x, a, b) { return Math.max(0, Math.min(1, (x - a) / (b - a))) }

    IntroTimeline {
        id: timeline
        enabled: gate.enabled
        ready: gate.ready
        onSoundCue: if (gate.withSound) sound.play()
        onIntroFinished: {
            // a sound that started lets go of itself after playing
            if (!sound.playing)
                sound.dispose()
            gate.finished()
        }
    }

    IntroSound { id: sound }

    // The sound's player opens once the first frame is shown (its cue comes over a second
    // later): opening libmpv then loads many libraries, which the first frame should not wait for.
    property bool soundAsked: false
    // (frames reaching the screen are told by FrameGate, in C++: a script handler of the render
    // thread's swap is handed across threads, and one still on its way as the window goes is lost)
    FrameGate {
        visible: false
        ready: gate.withSound && !timeline.finished
        onOpenChanged: if (open && !gate.soundAsked) {
            gate.soundAsked = true
            sound.preload()
        }
    }

    Component.onCompleted: timeline.start()
    // The clock runs from the first frame shown: on a slow start the window draws well after
    // this view is built, and the intro's first moments would pass unseen.
    FrameGate {
        visible: false
        ready: timeline.phase === IntroTimeline.Loading
        onOpenChanged: if (open && timeline.phase === IntroTimeline.Loading) timeline.sceneLoaded()
    }

    Item {
        id: app
        anchors.fill: parent
        readonly property real zoom: gate.flying && gate.width > 0 && gate.height > 0
                                     ? 1 + 0.1 * (1 - (1 - Math.pow(1 - gate.progress(gate.t, 2200, 3050), 3))) : 1
        transform: Scale { origin.x: app.width / 2; origin.y: app.height / 2; xScale: app.zoom; yScale: app.zoom }
    }

    // the cover never shows again once the intro has ended: its pictures, layers and shaders
    // are let go then instead of staying resident behind the app
    Loader {
        anchors.fill: parent
        active: !timeline.finished
        sourceComponent: Rectangle {
            id: cover
            objectName: "introCover"
            anchors.fill: parent
            visible: !timeline.finished
            // during the fly-through the shader below draws the black
            color: gate.flying ? "transparent" : Theme.videoBackground
            opacity: gate.flying ? 1 - gate.smoothstep(2200 + 0.9 * 850, 3050, gate.t) : 1
            Accessible.ignored: true

            // absorbs every pointer event while the intro runs
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }

            // the fly-through: the black opens onto the app from the centre, and the growing mark
            // becomes a window onto it inside a disc that outruns the opening
            ShaderEffect {
                id: flyThrough
                objectName: "introFlyThrough"
                anchors.fill: parent
                readonly property real p: gate.progress(gate.t, 2200, 3050)
                readonly property vector2d viewSize: Qt.vector2d(width, height)
                readonly property vector2d center: Qt.vector2d(width / 2, height / 2)
                // the radius at which the core's opaque part covers the farthest corner
                readonly property real full: Math.hypot(width / 2, height / 2) / 0.58
                readonly property real windowR: timeline.easeIn(gate.progress(p, 0.12, 0.72)) * full
                readonly property real holeR: timeline.easeIn(gate.progress(p, 0.3, 0.95)) * full
                readonly property real zoom: gate.baseScale * Math.pow(10, Math.pow(p, 2.6))
                // the mark picture's box (42 by 48, fitted to the mark box's width) around the focus
                readonly property vector4d markRect: Qt.vector4d(width / 2 - gate.markWidth * zoom / 2,
                                                                 height / 2 - gate.markWidth * 48 / 42 * zoom / 2,
                                                                 gate.markWidth * zoom, gate.markWidth * 48 / 42 * zoom)
                readonly property color markColor: mark.tint
                property var markShape: Image {
                    source: "qrc:/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"
                    sourceSize: Qt.size(1344, 1536)
                    // first needed at the fly-through: drawn on Qt's image thread meanwhile
                    asynchronous: true
                    visible: false
                    smooth: true
                }
                visible: gate.flying && holeR < full && width > 0 && height > 0
                fragmentShader: "qrc:/TavoroTV/Intro/shaders/introflythrough.frag.qsb"
            }

            // the mark's halftone: particles fly in from a swirl (to 1860 ms), then three rings of
            // dots ripple out as the mark lights (1400-2250 ms)
            IntroParticleLayer {
                objectName: "introParticles"
                anchors.fill: parent
                t: gate.t
                visible: !gate.flying && gate.t < 2250
            }

            Item {
                id: camera
                anchors.centerIn: parent
                width: gate.markWidth * gate.baseScale
                height: gate.markHeight * gate.baseScale
                scale: gate.flying ? Math.pow(10, Math.pow(gate.progress(gate.t, 2200, 3050), 2.6)) : 1

                // bloom: swells to 35 % from 1100 to 1400 ms, jumps to full at 1400 and decays; a
                // disc 0.95 of the mark's height in radius, adding its light to the dots under it
                ShaderEffect {
                    id: bloom
                    objectName: "introBloom"
                    anchors.centerIn: parent
                    width: 2 * gate.markHeight * 0.95 * gate.baseScale
                    height: width
                    readonly property real strength: gate.t < 1400 ? 0.35 * gate.smoothstep(1100, 1400, gate.t)
                                                                   : Math.exp(-(gate.t - 1400) / 320)
                    visible: strength >= 0.01 && !gate.flying
                    fragmentShader: "qrc:/TavoroTV/Intro/shaders/introbloom.frag.qsb"
                }

                AppLogo {
                    id: mark
                    objectName: "introMark"
                    anchors.centerIn: parent
                    variant: AppLogo.Icon
                    // invisible for the first second and more
                    asynchronous: true
                    // fitted to the mark box's width, as the halftone samples it
                    logoHeight: parent.width / (1.15 * 42 / 48)
                    opacity: gate.flying ? 0 : gate.smoothstep(1370, 1550, gate.t)
                }

                // glint swept across the mark's own pixels (1450-2050 ms, or the end of each hold loop)
                ShaderEffect {
                    anchors.fill: mark
                    readonly property real sweep: timeline.phase === IntroTimeline.Holding
                                                  ? gate.progress(timeline.idle, (2600 - 600) / 2600, 1)
                                                  : gate.progress(gate.t, 1450, 2050)
                    visible: sweep > 0 && sweep < 1 && mark.opacity > 0
                    opacity: mark.opacity
                    // the logo box in mark units: 66.7 wide, centred on the mark's centre
                    readonly property size markSize: Qt.size(gate.markWidth, gate.markWidth * mark.height / Math.max(1, mark.width))
                    readonly property point markOrigin: Qt.point(0, 44.415 - markSize.height / 2)
                    readonly property real band: -23.316 + (116.37385 + 23.316) * timeline.easeInOut(sweep)
                    property var source: ShaderEffectSource { sourceItem: mark; hideSource: false; live: true }
                    fragmentShader: "qrc:/TavoroTV/Intro/shaders/introglint.frag.qsb"
                }
            }
        }
    }
}
