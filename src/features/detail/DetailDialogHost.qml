import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.Detail

// The pages of one detail dialog. The title it opened with is the first page; stepping to the
// previous or next title of the list, or to another source, replaces the pages (sliding in from
// that side); a recommendation is stacked on top, so going back returns to the page below; a cast
// member's page is stacked too, and a title picked there replaces every page. Escape and the back
// badge go back one page, and close the dialog from the first. Playing closes the dialog first:
// the opener pushes the player once it has gone.
FocusScope {
    id: host

    objectName: "detailHost"
    // a title's page: a Component with the properties `request` and `host`
    property Component moviePage
    // a show's page, with the same properties
    property Component seriesPage
    // the page the dialog opens with (a film's unless told)
    property Component firstPage: moviePage
    // function(series) giving the page of a kind that was not given (read when first wanted)
    property var pageOf: null
    property var initialRequest
    // "none", "next", "previous": how the next replaced page comes in
    property string slide: "none"
    readonly property int depth: stack.depth
    readonly property Item currentPage: stack.currentItem
    // an opaque page stands alone: no other page fades in or out over it
    readonly property bool opaque: !!stack.currentItem && stack.currentItem.opaque === true && !stack.busy

    signal closeRequested()
    signal closeWithResult(var value)

    function pageProperties(request) { return { request: request, host: host } }
    function pageFor(series) {
        const given = series ? host.seriesPage : host.moviePage
        if (given || typeof host.pageOf !== "function")
            return given
        const read = host.pageOf(series)
        if (series)
            host.seriesPage = read
        else
            host.moviePage = read
        return read
    }
    function holdsFocus(item) {
        for (let i = host.Window.activeFocusItem; i; i = i.parent) {
            if (i === item)
                return true
        }
        return false
    }

    function showMovie(request, direction) {
        if (!request)
            return
        host.slide = direction || "none"
        stack.replace(null, host.pageFor(false), pageProperties(request))
        host.slide = "none"
    }
    function stackMovie(request) {
        if (request)
            stack.push(host.pageFor(false), pageProperties(request))
    }
    function showSeries(request, direction) {
        if (!request || !host.pageFor(true))
            return
        host.slide = direction || "none"
        stack.replace(null, host.seriesPage, pageProperties(request))
        host.slide = "none"
    }
    function stackSeries(request) {
        if (request && host.pageFor(true))
            stack.push(host.seriesPage, pageProperties(request))
    }
    // a cast member's page, read on the first one opened (named inline, its rails' types were
    // read with every dialog)
    property Component personPage: null
    function openPerson(personId, name) {
        if (personId <= 0 || name.length === 0)
            return
        if (!host.personPage)
            host.personPage = Qt.createComponent("PersonCatalogPanel.qml")
        stack.push(host.personPage, { personId: personId, personName: name, host: host })
    }
    function back() {
        if (stack.depth > 1)
            stack.pop()
        else
            host.closeRequested()
    }
    // the player location (and, for a downloaded file, its extra value)
    function play(location, extra) { host.closeWithResult({ location: location, extra: extra }) }

    // The first page comes in a turn of its own once the dialog has drawn a frame: made in the
    // dialog's turn, the two held the UI thread for more than a frame of the open. A key pressed
    // before makes the page at once and goes to it.
    function showFirstPage() {
        if (host.firstPage && host.initialRequest && stack.depth === 0)
            stack.push(host.firstPage, host.pageProperties(host.initialRequest), StackView.Immediate)
    }
    FrameGate {
        visible: false
        apart: true
        onOpenChanged: firstPageTurn.start()
    }
    Timer {
        id: firstPageTurn
        interval: 0
        onTriggered: host.showFirstPage()
    }
    // the keys come here until the page takes them
    Component.onCompleted: host.forceActiveFocus()
    Keys.onPressed: function(event) {
        if (stack.depth > 0 || event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            return
        host.showFirstPage()
        if (stack.depth === 0)
            return
        event.accepted = true
        TvFocus.resendKey(host, event.key, event.modifiers, event.text, event.isAutoRepeat, event.count)
    }

    // Escape goes back a page before it closes the dialog
    Keys.onShortcutOverride: function(event) { event.accepted = event.key === Qt.Key_Escape && stack.depth > 1 }
    Keys.onEscapePressed: host.back()
    Keys.onBackPressed: host.back()

    StackView {
        id: stack
        objectName: "detailPages"
        anchors.fill: parent
        focus: true
        // at once, so the first key after a page is built reaches it; once more on the next turn
        // for a page that could not take it yet, unless the keys have moved on inside it
        onCurrentItemChanged: {
            const page = currentItem
            if (!page || !page.takeFocus)
                return
            page.takeFocus()
            Qt.callLater(function() { if (stack.currentItem === page && !host.holdsFocus(page)) page.takeFocus() })
        }

        replaceEnter: Transition {
            NumberAnimation { property: "x"; from: host.slide === "next" ? stack.width : host.slide === "previous" ? -stack.width : 0; to: 0; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: host.slide === "none" ? 0 : 1; to: 1; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationShort; easing.type: Easing.InCubic }
        }
        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationSettle; easing.type: Easing.OutCubic }
        }
        pushExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationShort; easing.type: Easing.InCubic }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationShort; easing.type: Easing.OutCubic }
        }
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationShort; easing.type: Easing.InCubic }
        }
    }
}
