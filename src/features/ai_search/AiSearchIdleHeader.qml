import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.AiSearch

// The invitation above the composer while no search has run: the orb landing with a bloom and
// a widening iridescent ring as the page is revealed, the title and the message rising in after
// it. It folds up when a search starts and unfolds when the search state is idle again (420 ms,
// ease-out cubic in, ease-in cubic out): its height follows the fold with the content held to
// its bottom edge, and it fades over the fold's last 55 %.
Item {
    id: header
    objectName: "aiSearchHeader"

    property real topGap: 24
    property bool shown: true
    // the page route's value: the arrival and the entrances follow it
    property real routeValue: 1
    // the orb flying in or out stands in for this one
    property bool orbInFlight: false
    readonly property alias orb: orb
    readonly property bool entering: VisualEffects.particlesEnabled
    readonly property real bloom: AiSearchMotion.arrivalBloom(routeValue)
    readonly property real ring: AiSearchMotion.arrivalRing(routeValue)
    readonly property real fullHeight: content.implicitHeight + topGap + 14

    // the fold's linear time, 0 folded … 1 unfolded, and its curved value; the curve is chosen
    // when it sets off from rest, so turning round midway keeps the curve it had
    property real foldTime: shown ? 1 : 0
    property bool unfolding: true
    property real fold: 1
    Behavior on foldTime { enabled: header.entering; NumberAnimation { duration: Theme.durationUnfold } }
    onShownChanged: {
        if (foldTime <= 0 || foldTime >= 1)
            unfolding = shown
    }
    onFoldTimeChanged: fold = unfolding ? 1 - Math.pow(1 - foldTime, 3) : Math.pow(foldTime, 3)
    Component.onCompleted: fold = foldTime

    function entrance(begin, end) {
        return header.entering ? AiSearchMotion.entrance(header.routeValue, begin, end) : 1
    }

    height: fullHeight * fold
    visible: fold > 0
    clip: fold < 1
    opacity: Math.max(0, Math.min(1, (fold - 0.45) / 0.55))

    Column {
        id: content
        objectName: "aiSearchHeaderContent"
        // held to the bottom edge: the top goes first as it folds
        y: header.topGap + header.height - header.fullHeight
        width: parent.width - 48
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0
        Item {
            id: arrival
            anchors.horizontalCenter: parent.horizontalCenter
            width: orb.size
            height: orb.size
            ShaderEffect {
                objectName: "aiSearchArrival"
                visible: header.entering && GraphicsInfo.api !== GraphicsInfo.Software && (header.bloom > 0 || header.ring > 0)
                anchors.centerIn: parent
                width: 3 * orb.size
                height: width
                property real side: width
                property real orbRadius: orb.size / 2
                property real e: header.bloom
                property real k: header.ring
                property color bloomInner: Theme.aiOrchid
                property color bloomOuter: Theme.aiSky
                property color h0: Theme.aiPeach
                property color h1: Theme.aiPink
                property color h2: Theme.aiOrchid
                property color h3: Theme.aiPeriwinkle
                property color h4: Theme.aiSky
                property color h5: Theme.aiLavender
                property color h6: Theme.aiRose
                property color h7: Theme.aiPeach
                fragmentShader: "qrc:/TavoroTV/AiSearch/shaders/aiarrival.frag.qsb"
            }
            AiSearchOrb {
                id: orb
                anchors.centerIn: parent
                size: 96
                opacity: header.orbInFlight ? 0 : 1
            }
        }
        Item { width: 1; height: 22 }
        ThemedText {
            id: title
            readonly property real entered: header.entrance(0.4, 0.85)
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: L10n.tr("aiSearchIdleTitle")
            font.pixelSize: Theme.fontSizeDisplayMedium
            font.weight: Font.DemiBold
            font.letterSpacing: -0.6
            lineHeight: 1.15
            color: Theme.text
            opacity: entered
            transform: Translate { y: 14 * (1 - title.entered) }
        }
        Item { width: 1; height: 8 }
        ThemedText {
            id: message
            readonly property real entered: header.entrance(0.48, 0.92)
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: L10n.tr("aiSearchIdleMessage")
            font.pixelSize: Theme.fontSizeBodyLarge
            color: Theme.textMuted
            opacity: entered
            transform: Translate { y: 14 * (1 - message.entered) }
        }
    }
}
