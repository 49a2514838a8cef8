import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.OfflineLibrary
import TavoroTV.Shared

// The frame the three offline library pages share: a top bar (back or close, the title on one
// line, Select or Delete), then a spinner, a centred message or the list of rows. Back (Escape)
// first leaves selection mode, then the page.
Rectangle {
    id: page

    property Router router
    required property OfflineLibraryViewModel vm

    color: Theme.background
    focus: true
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    function goBack() {
        if (page.vm.back())
            return
        if (page.router)
            page.router.pop()
    }
    function confirmDelete() {
        const count = page.vm.deleteCount()
        if (count === 0)
            return
        Dialogs.open("OfflineLibrary/OfflineLibraryDeleteDialog.qml", { count: count }, function(confirmed) {
            if (confirmed === true)
                page.vm.deleteSelected()
        })
    }

    Keys.onEscapePressed: function(event) { page.goBack(); event.accepted = true }
    Keys.onBackPressed: function(event) { page.goBack(); event.accepted = true }

    Connections {
        target: page.vm
        function onNavigate(location, extra) {
            if (page.router)
                page.router.push(location, extra)
        }
    }

    // The top bar is made in a turn after the page's first frame, in a place kept for it, once
    // its types are read (made with the page, its buttons were most of a first open)
    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        height: 56
        Loader {
            id: barSlot
            anchors.fill: parent
            visible: status === Loader.Ready
        }
    }

    SpinnerArc {
        objectName: "offlineSpinner"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: page.vm.loading
    }

    Text {
        objectName: "offlineEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: page.vm.showsEmpty && !page.vm.loading
        text: L10n.tr("offlineLibraryEmpty")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeSubtitle
    }

    // The bar, the list and then its rows are each made once their types are read, which are
    // read in turns after the page's first frame, a step a frame: read and made with the page,
    // they held the UI thread for most of a first open; a turn apart, each step ran on into the
    // last one's first draw. Not by asynchronous Loaders: their incubation goes with the window's
    // frames and timers, and a part of another page once never came. The rows come in two
    // steps, those of the list's top half and then the rest with its whole height: a window of
    // rows made at once held the UI thread up to a frame. The list shows once its rows are in.
    readonly property bool rowsShown: body.status === Loader.Ready && body.item.rowsLet && stepsTaken > 3
    TypesInTurns {
        id: partTypes
        sources: ["OfflineLibraryBar.qml", "OfflineLibraryList.qml"]
    }
    property int stepsTaken: 0
    function takeStep() {
        if (stepsTaken === 0)
            barSlot.setSource("OfflineLibraryBar.qml", { page: page })
        else if (stepsTaken === 1)
            body.setSource("OfflineLibraryList.qml", { page: page })
        else if (stepsTaken === 2 && body.status === Loader.Ready)
            body.item.rowsLet = true
        ++stepsTaken
    }
    // the next step in a turn of its own once a frame with the last one taken is out
    Repeater {
        model: 4
        FrameGate {
            required property int index
            visible: false
            ready: page.stepsTaken === index && partTypes.readCount > Math.min(index, 1)
            onOpenChanged: partTurn.start()
        }
    }
    Timer {
        id: partTurn
        interval: 0
        onTriggered: page.takeStep()
    }
    // A row's artwork drawn first under the page's colour, never seen, until the rows show: a
    // picture with the bar, then the same picture rounded with the list. The first
    // picture a window draws makes its texture atlas, and the first rounded one the software
    // rasteriser's program for it, a few milliseconds each, which made the rows' first frame
    // the longest of an open.
    Item {
        z: -1
        enabled: false
        visible: page.stepsTaken > 0 && !page.rowsShown
        Image {
            id: artworkSample
            source: "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
            sourceSize.width: 24
        }
        ShapeImage {
            y: 24
            width: 24
            height: 36
            visible: page.stepsTaken > 1
            source: artworkSample
            radius: Theme.borderRadiusTag
            fillMode: ShapeImage.Cover
        }
        // and the rows' three faces with the list: a face's first text opens it, and the glyphs
        // its texts first draw are each made then (by a hidden text too: its texts come with
        // the list)
        Column {
            y: 60
            readonly property bool shown: page.stepsTaken > 1
            visible: shown
            Text {
                text: parent.shown ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ" : ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodySmall
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
            }
            Text {
                text: parent.shown ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789" : ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeSubtitle
                font.weight: Font.Medium
            }
            Text {
                text: parent.shown ? "abcdefghijklmnopqrstuvwxyz 0123456789 ·%" : ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodySmall
            }
        }
    }
    Loader {
        id: body
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 760)
        height: (parent.height - y) / (page.stepsTaken > 3 ? 1 : 2)
        visible: page.rowsShown
    }
}
