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
            asynchronous: true
            visible: status === Loader.Ready
            onLoaded: page.beginRows()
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

    // The rows are made between frames, a few at a time, once their types are read in a turn
    // after the page's first frame: read and made with the page, they held the UI thread for
    // most of a first open. The list shows once it is whole, so a row still being made takes no
    // click or key.
    // The rows are begun once the bar is whole, so the bar and the first rows are not drawn for
    // the first time in one frame.
    TypesInTurns {
        id: partTypes
        sources: ["OfflineLibraryBar.qml", "OfflineLibraryList.qml"]
        onReadCountChanged: {
            if (readCount === 1)
                barSlot.setSource("OfflineLibraryBar.qml", { page: page })
            page.beginRows()
        }
    }
    function beginRows() {
        if (partTypes.readCount === 2 && barSlot.status === Loader.Ready && body.status === Loader.Null)
            body.setSource("OfflineLibraryList.qml", { page: page })
    }
    Loader {
        id: body
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 760)
        asynchronous: true
        visible: status === Loader.Ready
    }
}
