import QtQuick
import QtQuick.Controls as C
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.AiSearch

// The AI search page over the current location: the back button and title, the idle header,
// the composer, then the results or what the search state says instead (AiSearchViewModel).
Rectangle {
    id: screen
    objectName: "aiSearchScreen"

    property Router router
    property AiSearchViewModel vm: AiSearchViewModel {}

    color: Theme.background

    function goBack() {
        if (!screen.router)
            return
        if (!screen.router.pop())
            screen.router.go("/")
    }
    function useExample(text) {
        composer.setPrompt(text)
    }

    C.ToolButton {
        id: back
        objectName: "aiSearchBack"
        x: LayoutMirroring.enabled ? parent.width - width - 8 : 8
        y: 8
        width: 48; height: 48
        Accessible.name: L10n.tr("backAction")
        contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; size: 24; color: Theme.textDim }
        background: null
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
        }
        AiSearchPromptBar {
            id: composer
            width: parent.width
            vm: screen.vm
        }
    }

    Item {
        anchors.top: column.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AiSearchResultsGrid {
            anchors.fill: parent
            visible: screen.vm.status === "results"
            vm: screen.vm
            router: screen.router
        }
        AiSearchStatusView {
            anchors.fill: parent
            visible: screen.vm.status !== "results"
            vm: screen.vm
            router: screen.router
            onExampleChosen: function(text) { screen.useExample(text) }
        }
    }
}
