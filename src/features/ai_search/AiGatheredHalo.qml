import QtQuick
import TavoroTV.Shared
import TavoroTV.AiSearch

// The halo over the AI search page while a search loads: it lights 450 ms after loading begins
// (at once under reduced motion), so a search answered at once never lights it.
Item {
    id: gathered
    objectName: "aiGatheredHalo"

    property bool active: false
    property real cornerRadius: Theme.borderRadiusSm
    property bool lit: false
    readonly property alias halo: halo

    Component.onCompleted: lit = active
    onActiveChanged: {
        delay.stop()
        if (active && VisualEffects.particlesEnabled)
            delay.start()
        else
            lit = active
    }
    Timer { id: delay; interval: Theme.durationAiHaloDelay; onTriggered: gathered.lit = true }

    AiThinkingHalo {
        id: halo
        anchors.fill: parent
        active: gathered.lit
        cornerRadius: gathered.cornerRadius
    }
}
