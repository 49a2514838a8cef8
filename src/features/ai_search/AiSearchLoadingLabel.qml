import QtQuick
import TavoroTV.Shared
import TavoroTV.AiSearch

// The running phase's sentence: a new sentence cross-fades in over the old (at once under
// reduced motion), and a pastel sheen slides through the letters, twice per 6 s loop; it stands
// still under reduced motion and the lighter performance modes.
Item {
    id: label
    objectName: "aiSearchLoadingLabel"

    property string text
    readonly property bool still: !VisualEffects.particlesEnabled
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
    property real sheen: 0
    readonly property bool moving: sheenLoop.running && !sheenLoop.paused
    property int shownSlot: 0

    implicitWidth: Math.max(slot0.implicitWidth, slot1.implicitWidth)
    implicitHeight: Math.max(slot0.implicitHeight, slot1.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    onTextChanged: {
        const next = shownSlot === 0 ? slot1 : slot0
        const previous = shownSlot === 0 ? slot0 : slot1
        next.text = text
        shownSlot = shownSlot === 0 ? 1 : 0
        fadeIn.stop()
        fadeOut.stop()
        if (still || previous.text.length === 0) {
            next.opacity = 1
            previous.opacity = 0
        } else {
            fadeIn.target = next
            fadeOut.target = previous
            fadeIn.start()
            fadeOut.start()
        }
    }
    Component.onCompleted: { slot0.text = text; slot0.opacity = 1 }

    NumberAnimation { id: fadeIn; property: "opacity"; to: 1; duration: Theme.durationAiPhaseFade }
    NumberAnimation { id: fadeOut; property: "opacity"; to: 0; duration: Theme.durationAiPhaseFade }
    NumberAnimation {
        id: sheenLoop
        target: label; property: "sheen"
        from: 0; to: 1
        duration: Theme.durationAiSheen
        loops: Animation.Infinite
        running: true
        paused: label.still || !label.visible
    }

    component Sentence: ThemedText {
        width: label.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.fontSizeTitle
        font.weight: Font.Medium
        lineHeight: 1.4
        color: label.shaded ? Theme.mediaTextBright : Theme.text
        opacity: 0
        Accessible.ignored: true
        layer.enabled: label.shaded && opacity > 0
        layer.effect: ShaderEffect {
            property real s: label.sheen
            property color p0: Theme.aiPastelRose
            property color p1: Theme.aiPastelLilac
            property color p2: Theme.aiPastelBlue
            property color p3: Theme.aiPastelMint
            property color p4: Theme.aiPastelSand
            property color p5: Theme.aiPastelRose
            fragmentShader: "qrc:/TavoroTV/AiSearch/shaders/aisheen.frag.qsb"
        }
    }
    Sentence { id: slot0 }
    Sentence { id: slot1 }
}
