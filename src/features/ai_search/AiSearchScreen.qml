import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.AiSearch

// The AI search page over the current location: the back button and title, the idle header,
// the composer, then the results or what the search state says instead (AiSearchViewModel),
// over the drifting motes and under the thinking halo. It opens as a disc growing from the AI
// button that opened it, with an iridescent wavefront on its edge, and closes the same way,
// faster; under reduced motion, the lighter performance modes or without shaders it cross-fades.
FocusScope {
    id: screen
    objectName: "aiSearchScreen"

    property Router router
    // the AI button's rectangle in window coordinates; empty when the page was opened without one
    property rect origin
    property AiSearchViewModel vm: AiSearchViewModel {}

    // the route's value: 0 closed, 1 open
    property real reveal: 0
    readonly property real revealEased: AiSearchMotion.revealEase(reveal)
    readonly property bool discReveal: VisualEffects.particlesEnabled && GraphicsInfo.api !== GraphicsInfo.Software
    readonly property var disc: AiSearchMotion.revealDisc(width, height, origin)
    readonly property real discRadius: disc.startRadius + (disc.endRadius - disc.startRadius) * revealEased
    // the page beneath shows through while the disc grows or shrinks (RouterStackView)
    readonly property bool revealsBelow: reveal < 1
    // set by the stack view however the page was left (back, Escape, another location): the
    // reveal runs backwards from where it is, then the page says it has gone
    property bool departing: false
    signal departed()
    // the orb flies from the AI button into the header while the page opens, and back while it
    // closes onto the page with that button; it needs the button's rectangle and the header shown
    property bool flightBack: true
    readonly property bool flies: VisualEffects.particlesEnabled && screen.origin.width > 0 && header.fold >= 1
                                  && (!screen.departing || screen.flightBack)

    function flightBox(a) {
        const from = screen.mapFromItem(null, screen.origin.x, screen.origin.y, screen.origin.width, screen.origin.height)
        const to = header.orb.mapToItem(screen, 0, 0, header.orb.width, header.orb.height)
        return AiSearchMotion.orbFlight(from, to, a, screen.departing)
    }

    function goBack() {
        if (!screen.router || screen.departing)
            return
        if (!screen.router.pop())
            screen.router.go("/")
    }
    function useExample(text) {
        composer.setPrompt(text)
    }

    // the router's page key: a page built anew under a new appearance does not open again
    Component.onCompleted: {
        if (AiSearchMotion.firstOpening(screen.parent ? screen.parent.objectName : ""))
            opening.start()
        else
            screen.reveal = 1
    }
    onDepartingChanged: {
        if (!departing)
            return
        opening.stop()
        // back onto the shell, whose top bar holds the button
        screen.flightBack = !!screen.router && screen.router.currentBranch >= 0
        if (screen.reveal <= 0) {
            screen.departed()
            return
        }
        closingAnimation.duration = Theme.durationAiRevealBack * screen.reveal
        closingAnimation.start()
    }
    NumberAnimation { id: opening; target: screen; property: "reveal"; to: 1; duration: Theme.durationAiReveal }
    NumberAnimation { id: closingAnimation; target: screen; property: "reveal"; to: 0; onFinished: screen.departed() }

    Keys.onEscapePressed: screen.goBack()

    Rectangle {
        // the scrim over the page beneath while the disc grows
        anchors.fill: parent
        visible: screen.discReveal && screen.reveal < 1
        color: Theme.scrim((Theme.isLight ? 0.18 : 0.5) * screen.revealEased)
    }

    Rectangle {
        id: page
        anchors.fill: parent
        color: Theme.background
        opacity: screen.discReveal ? 1 : screen.reveal
        layer.enabled: screen.discReveal && screen.reveal < 1
        layer.effect: ShaderEffect {
            property size size: Qt.size(width, height)
            property point centre: Qt.point(screen.disc.x, screen.disc.y)
            property real radius: screen.discRadius
            property real progress: screen.revealEased
            property real strength: Math.sin(Math.PI * screen.revealEased)
            property color h0: Theme.aiPeach
            property color h1: Theme.aiPink
            property color h2: Theme.aiOrchid
            property color h3: Theme.aiPeriwinkle
            property color h4: Theme.aiSky
            property color h5: Theme.aiLavender
            property color h6: Theme.aiRose
            property color h7: Theme.aiPeach
            fragmentShader: "qrc:/TavoroTV/AiSearch/shaders/aireveal.frag.qsb"
        }

        AiSearchParticleField {
            anchors.fill: parent
            shown: screen.vm.status !== "results"
            gathered: screen.vm.loading || screen.vm.status === "results"
            cornerRadius: Theme.borderRadiusSm
        }

        C.ToolButton {
            id: back
            objectName: "aiSearchBack"
            x: LayoutMirroring.enabled ? parent.width - width - 8 : 8
            y: 8
            width: 48; height: 48
            Accessible.name: L10n.tr("backAction")
            contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; size: 24; color: Theme.textMuted }
            background: null
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onDownPressed: composer.field.forceActiveFocus()
            DialogActionFocusRing {}
            onClicked: screen.goBack()
        }
        ThemedText {
            anchors.verticalCenter: back.verticalCenter
            anchors.left: back.right
            anchors.leftMargin: 8
            text: L10n.tr("aiSearchTitle")
            font.pixelSize: Theme.fontSizeTitleSmall
            font.weight: Font.Medium
            color: Theme.text
        }

        Column {
            id: column
            anchors.top: back.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 4

            AiSearchIdleHeader {
                id: header
                width: parent.width
                topGap: Math.max(6, Math.min(64, screen.height * 0.07))
                shown: screen.vm.idle
                routeValue: screen.reveal
                orbInFlight: flight.visible
            }
            AiSearchPromptBar {
                id: composer
                readonly property real entered: VisualEffects.particlesEnabled ? AiSearchMotion.entrance(screen.reveal, 0.35, 0.8) : 1
                width: parent.width
                vm: screen.vm
                opacity: entered
                transform: Translate { y: 14 * (1 - composer.entered) }
                onLeftDown: {
                    if (!status.focusFirst() && results.visible)
                        results.focusFirst()
                }
            }
        }

        Item {
            anchors.top: column.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            AiSearchResultsGrid {
                id: results
                anchors.fill: parent
                visible: screen.vm.status === "results"
                vm: screen.vm
                router: screen.router
                onLeftUp: composer.field.forceActiveFocus()
            }
            AiSearchStatusView {
                id: status
                anchors.fill: parent
                visible: screen.vm.status !== "results"
                vm: screen.vm
                router: screen.router
                routeValue: screen.reveal
                onExampleChosen: function(text) { screen.useExample(text) }
                onLeftUp: composer.field.forceActiveFocus()
            }
        }

        AiGatheredHalo {
            anchors.fill: parent
            active: screen.vm.loading
            cornerRadius: Theme.borderRadiusSm
        }
    }

    // over the disc, not clipped by it
    AiSearchOrb {
        id: flight
        objectName: "aiSearchFlightOrb"
        readonly property rect box: visible ? screen.flightBox(screen.reveal) : Qt.rect(0, 0, 0, 0)
        visible: screen.flies && screen.reveal > 0 && screen.reveal < 1
        size: Math.min(box.width, box.height)
        x: box.x + (box.width - size) / 2
        y: box.y + (box.height - size) / 2
    }
}
