import QtQuick

// A vertical scrolling view for pages whose sections arrive one by one. With `anchoring` on, the
// control that holds the keyboard focus stays where it stands on screen while content above it
// grows or shrinks (a rail that loads late above the focused one does not push it away); the
// viewer's own scrolling and the page's focus moves set the place it keeps.
Flickable {
    id: view

    property bool anchoring: false

    property Item _anchor: null
    property real _anchorTop: 0
    property bool _adjusting: false

    contentWidth: width
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    function _holds(item) {
        for (let i = item; i; i = i.parent)
            if (i === view.contentItem)
                return true
        return false
    }
    function _remember() {
        const focused = view.Window.activeFocusItem
        if (!view.anchoring || !focused || !view._holds(focused)) {
            view._anchor = null
            return
        }
        view._anchor = focused
        view._anchorTop = focused.mapToItem(view, 0, 0).y
    }
    function _restore() {
        if (!view._anchor || !view._holds(view._anchor))
            return
        const delta = view._anchor.mapToItem(view, 0, 0).y - view._anchorTop
        if (Math.abs(delta) < 0.5)
            return
        const top = view.originY
        const bottom = Math.max(top, view.originY + view.contentHeight - view.height)
        view._adjusting = true
        view.contentY = Math.max(top, Math.min(bottom, view.contentY + delta))
        view._adjusting = false
        view._remember()
    }

    onContentYChanged: if (!_adjusting) _remember()
    // the sections have been laid out by the time the queued call runs
    onContentHeightChanged: if (anchoring && _anchor) Qt.callLater(view._restore)
    onAnchoringChanged: _remember()

    Connections {
        target: view.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() { view._remember() }
    }
}
