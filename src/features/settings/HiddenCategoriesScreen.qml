import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden categories page ("/settings/hidden-categories"): per kind the provider's categories
// with a switch each (on = hidden), the ones hidden on arrival on top; a search, hide/show all,
// hiding every adult-looking category, and dragging a row by its handle (or Ctrl+arrows on the
// handle) into a new order while nothing is searched.
Rectangle {
    id: page

    property Router router

    objectName: "hiddenCategoriesScreen"
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    HiddenCategoriesViewModel { id: vm }

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go(Routes.settings)
    }

    Keys.onEscapePressed: page.leave()

    SettingsPageBar {
        id: bar
        title: L10n.tr("hiddenCategoriesTitle")
        backName: "hiddenCategoriesBack"
        onBack: page.leave()
    }

    // The page's parts come in steps a frame apart, after its first frame: the head's types
    // read, the head made, the body's types read (the list's first, most of its reading), the
    // body made, and its rows let in once the categories are there. Read and made with the page,
    // they and the list's first screen of rows held the UI thread for more than a frame of a
    // first open; a step run on into the next one's or the frame's work held it as long. Not by
    // asynchronous Loaders: their incubation goes with the window's frames and timers.
    TypesInTurns {
        id: headTypes
        sources: page.stepsTaken > 0 ? ["HiddenCategoriesHead.qml"] : []
    }
    TypesInTurns {
        id: bodyTypes
        sources: page.stepsTaken > 2 ? ["SettingsReorderList.qml", "HiddenCategoriesBody.qml"] : []
    }
    property int stepsTaken: 0
    function takeStep() {
        if (stepsTaken === 1)
            head.setSource("HiddenCategoriesHead.qml", { vm: vm })
        else if (stepsTaken === 3)
            body.setSource("HiddenCategoriesBody.qml", { vm: vm })
        else if (stepsTaken === 4 && body.status === Loader.Ready)
            body.item.rowsLet = true
        ++stepsTaken
    }
    function stepReady(step) {
        switch (step) {
        case 1: return headTypes.readCount >= headTypes.sources.length
        case 3: return bodyTypes.readCount >= bodyTypes.sources.length
        case 4: return vm.state === "ready"
        default: return true
        }
    }
    // the next step in a turn of its own once a frame with the last one taken is out
    Repeater {
        model: 5
        FrameGate {
            required property int index
            visible: false
            ready: page.stepsTaken === index && page.stepReady(index)
            onOpenChanged: partTurn.start()
        }
    }
    Timer {
        id: partTurn
        interval: 0
        onTriggered: page.takeStep()
    }

    Loader {
        id: head
        anchors { top: bar.bottom; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
    }

    Loader {
        id: body
        anchors { top: head.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
