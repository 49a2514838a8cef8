import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.Detail
import TavoroTV.L10n

// A movie or series detail over the current screen: a modal dialog (barrier black at 42 %)
// holding the page in the TV detail scope. Escape and Back close it; focus goes back to where it
// was before it opened, or to the window when that item is gone.
// As a covering route (opened from a view already in the television layout) it has no scope of
// its own, and once it is open nothing below it is painted, unless revealBelowTvDetail asks. The
// desktop dialog paints nothing below it either while its page is opaque (it fills the window).
Popup {
    id: root

    // built inside the scope; its closeRequested() closes the dialog
    property Component page
    // given to the page once it is built
    property var pageProperties: ({})
    readonly property Item pageItem: loader.item
    readonly property alias scope: scope
    property bool rtl: L10n.mirrored
    property color barrierColor: Theme.scrim(0.42)
    property bool coveringRoute: false
    property bool coversBelow: true
    // what the dialog was closed with (closeWith)
    property var result
    readonly property bool belowHidden: cover.hiddenCount > 0
    // the page hides everything behind it: what is below needs no painting (llvmpipe spends
    // most of a frame blending the screens and the barrier no one sees)
    readonly property bool pageOpaque: !!loader.item && loader.item.opaque === true

    function closeWith(value) {
        result = value
        close()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: root.coveringRoute ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: root.barrierColor }
    background: null

    // while it opens or closes the screens below show, as under every dialog
    readonly property OpaqueRouteCover cover: OpaqueRouteCover {
        item: root.contentItem ? root.contentItem.parent : null
        covering: (root.coveringRoute || root.pageOpaque) && root.coversBelow && root.opened
        // a covering route keeps its barrier, which a see-through page of it shows
        keepBarrier: root.coveringRoute
    }

    readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: root }

    contentItem: DesktopTvDetailScope {
        id: scope
        objectName: "detailScope"
        // found by revealBelowTvDetail from inside the page
        readonly property Popup tvDetailRoute: root
        hosting: !root.coveringRoute
        focus: true
        Keys.onBackPressed: root.close()
        LayoutMirroring.enabled: root.rtl
        LayoutMirroring.childrenInherit: true
        Loader {
            id: loader
            width: scope.canvas.width
            height: scope.canvas.height
            sourceComponent: root.page
            onLoaded: {
                for (const name in root.pageProperties)
                    item[name] = root.pageProperties[name]
            }
        }
        Connections {
            target: loader.item
            ignoreUnknownSignals: true
            function onCloseRequested() { root.close() }
            function onCloseWithResult(value) { root.closeWith(value) }
        }
    }
}
