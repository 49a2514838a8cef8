import QtQuick
import TavoroTV.Profiles
import TavoroTV.Shared

// Above every route: the chosen avatar lifts out of a still image of the picker as a glowing
// lens while the picker darkens; once the new page is beneath, a circular opening grows from the
// avatar to the window's corners with a bright rim and sparks, the picker image grows slightly
// and fades, and the lens dissolves. A failed open plays the lift back.
Item {
    id: overlay

    property url snapshot
    property rect avatarRect
    property color accent: Theme.profileAccent
    property real lift: 0
    property real open: 0
    property bool opening: false
    readonly property real liftEased: easeOutCubic(lift)
    readonly property point center: Qt.point(avatarRect.x + avatarRect.width / 2, avatarRect.y + avatarRect.height / 2)
    readonly property real restRadius: Math.min(avatarRect.width, avatarRect.height) / 2 * (1 + 0.08 * liftEased)
    readonly property real maxRadius: Math.max(dist(0, 0), dist(width, 0), dist(0, height), dist(width, height)) + 24
    readonly property real radius: restRadius + (maxRadius - restRadius) * easeInOutCubic(open)

    function dist(x, y) { return Math.sqrt((x - center.x) * (x - center.x) + (y - center.y) * (y - center.y)) }
    function easeOutCubic(t) { return 1 - Math.pow(1 - t, 3) }
    function easeInOutCubic(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }
    function easeIn(t) { return t * t * t }

    objectName: "profileOpenOverlay"
    visible: ProfileOpenTransitionHost.active

    Connections {
        target: ProfileOpenTransitionHost
        function onLifted(snapshot, avatarRect, accent) {
            overlay.snapshot = snapshot
            overlay.avatarRect = avatarRect
            overlay.accent = accent
            overlay.open = 0
            overlay.opening = false
            settleAnimation.stop()
            openAnimation.stop()
            liftAnimation.restart()
        }
        function onRevealRequested() { steadyWait.restart() }
        function onCancelRequested(settle) {
            liftAnimation.stop()
            if (settle)
                settleAnimation.restart()
            else
                overlay.done()
        }
    }
    function done() {
        opening = false
        lift = 0
        open = 0
        snapshot = ""
        ProfileOpenTransitionHost.finished()
    }

    NumberAnimation { id: liftAnimation; target: overlay; property: "lift"; from: 0; to: 1; duration: Theme.durationShort }
    NumberAnimation {
        id: settleAnimation
        target: overlay; property: "lift"; to: 0; duration: Theme.durationQuick; easing.type: Easing.InCubic
        onFinished: overlay.done()
    }
    // the new page settles for a few frames before the opening starts
    Timer { id: steadyWait; interval: 120; onTriggered: { overlay.opening = true; openAnimation.restart() } }
    NumberAnimation {
        id: openAnimation
        target: overlay; property: "open"; from: 0; to: 1; duration: Theme.durationOpen
        onFinished: overlay.done()
    }

    // absorbs the pointer until the opening starts, then lets it through to the new page
    MouseArea {
        anchors.fill: parent
        enabled: overlay.visible && !overlay.opening
        hoverEnabled: enabled
    }

    Image {
        id: picture
        anchors.fill: parent
        source: overlay.snapshot
        visible: false
        cache: false
    }
    ShaderEffect {
        anchors.fill: parent
        visible: overlay.snapshot != ""
        property variant source: picture
        property size size: Qt.size(width, height)
        property point center: overlay.center
        property real radius: overlay.radius
        property real dim: 0.3 * overlay.liftEased
        property real pickerOpacity: 1 - Math.min(Math.max((overlay.open - 0.55) / 0.45, 0), 1)
        property real scale: 1 + 0.04 * overlay.easeInOutCubic(overlay.open)
        property real rim: overlay.open > 0 ? Math.min(8 * overlay.open, 1) * (1 - overlay.easeIn(overlay.open)) : 0
        property color accent: overlay.accent
        fragmentShader: "qrc:/TavoroTV/Profiles/shaders/profileopen.frag.qsb"
    }

    // sparks: one in each 28th of a turn, born in the first 30 % of the opening
    Repeater {
        model: 28
        delegate: Rectangle {
            required property int index
            readonly property real angle: (index + ((index * 7919) % 97) / 97) / 28 * 2 * Math.PI
            readonly property real delay: 0.3 * ((index * 31) % 17) / 17
            readonly property real life: 0.3 + 0.25 * ((index * 13) % 11) / 11
            readonly property real follow: 0.7 + 0.25 * ((index * 5) % 7) / 7
            readonly property real half: 1.1 + 1.3 * ((index * 3) % 5) / 5
            readonly property real g: (overlay.open - delay) / life
            readonly property real born: overlay.restRadius + (overlay.maxRadius - overlay.restRadius) * overlay.easeInOutCubic(delay)
            readonly property real d: born + (overlay.radius - born) * follow
            visible: g > 0 && g < 1
            width: 2 * half * (1 - 0.4 * g)
            height: width
            x: overlay.center.x + d * Math.cos(angle) - width / 2
            y: overlay.center.y + d * Math.sin(angle) - height / 2
            color: index % 2 ? overlay.accent : Theme.mediaOverlay(1)
            opacity: 0.85 * Math.sin(Math.PI * Math.max(0, Math.min(1, g)))
        }
    }

    // the lens: the avatar's circle lifted with a glow, fading as the opening starts
    Item {
        readonly property real a: 0.99 * overlay.liftEased * (1 - Math.min(Math.max(overlay.open / 0.3, 0), 1))
        x: overlay.avatarRect.x
        y: overlay.avatarRect.y
        width: overlay.avatarRect.width
        height: overlay.avatarRect.height
        visible: a > 0
        opacity: a
        scale: 1 + 0.08 * overlay.liftEased + 0.3 * overlay.easeIn(overlay.open)
        ShapeShadow {
            anchors.fill: parent
            radius: width / 2
            squircle: false
            color: Theme.withAlpha(overlay.accent, 0.45)
            blur: 22
        }
        Image {
            anchors.fill: parent
            source: overlay.snapshot
            sourceClipRect: overlay.avatarRect
            visible: false
            id: lensPicture
        }
        ShapeImage {
            anchors.fill: parent
            source: lensPicture
            squircle: false
            radius: width / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1.5
            border.color: Theme.mediaOverlay(0.85)
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.mediaOverlay(0.22) }
                GradientStop { position: 0.5; color: Theme.mediaOverlay(0.0) }
            }
        }
    }
}
