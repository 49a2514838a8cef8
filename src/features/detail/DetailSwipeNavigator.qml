import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The sideways drag between the titles of a detail dialog's list. Put it over the page and move
// the page by `offset` (a Translate); the neighbour's preview card follows beside the page and
// shows more the further it is dragged. Letting go far enough (72) or with a fling shows that
// title (`goTo`); otherwise the page glides back. A side without a title resists the drag.
Item {
    id: nav

    property bool tvLayout: true
    property bool hasPrevious: false
    property bool hasNext: false
    // {title, poster, backdrop, icon}, or empty
    property var previousPreview: ({})
    property var nextPreview: ({})

    property real offset: 0
    // -1: the next title's preview shows, 1: the previous one's, 0: none
    property int side: 0
    property bool dragging: false

    readonly property var metrics: DetailSwipe.metrics(width, tvLayout)
    readonly property real reveal: DetailSwipe.progress(offset, metrics.reveal)

    // step: 1 the next title, -1 the previous one
    signal goTo(int step)

    Behavior on offset {
        enabled: !nav.dragging
        NumberAnimation { duration: Theme.durationSwipeSettle; easing.type: Easing.OutCubic }
    }
    // the preview goes once the page has glided back
    onOffsetChanged: if (!dragging && offset === 0) side = 0

    function settle() {
        nav.dragging = false
        nav.offset = 0
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real last: 0
        onActiveChanged: {
            if (active) {
                last = 0
                nav.dragging = true
                nav.offset = 0
                return
            }
            const decision = DetailSwipe.release(nav.offset, centroid.velocity.x, nav.hasPrevious, nav.hasNext)
            if (decision === "next" || decision === "previous") {
                nav.dragging = false
                nav.goTo(decision === "next" ? 1 : -1)
            } else {
                nav.settle()
            }
        }
        onCanceled: nav.settle()
        onTranslationChanged: {
            if (!active)
                return
            const delta = translation.x - last
            last = translation.x
            nav.offset = DetailSwipe.dragged(nav.offset, delta, nav.hasPrevious, nav.hasNext, nav.metrics.maxDrag)
            nav.side = DetailSwipe.previewSide(nav.offset, nav.hasPrevious, nav.hasNext)
        }
    }

    // the previews are made with the first drag (a page that is never dragged makes none)
    property bool dragged: false
    onDraggingChanged: if (dragging) dragged = true

    Loader {
        active: nav.dragged
        sourceComponent: DetailNavigationPreview {
            objectName: "detailPreviousPreview"
            width: nav.width
            height: nav.height
            x: -nav.metrics.extent - (1 - nav.reveal) * 44
            visible: opacity > 0
            opacity: nav.dragging && nav.side === 1 ? nav.reveal : 0
            scale: 0.975 + 0.025 * nav.reveal
            tvLayout: nav.tvLayout
            cardWidth: nav.metrics.pageWidth
            preview: nav.previousPreview
            Behavior on opacity { NumberAnimation { duration: Theme.durationSwipePreview; easing.type: Easing.OutCubic } }
        }
    }
    Loader {
        active: nav.dragged
        sourceComponent: DetailNavigationPreview {
            objectName: "detailNextPreview"
            width: nav.width
            height: nav.height
            x: nav.metrics.extent + (1 - nav.reveal) * 44
            visible: opacity > 0
            opacity: nav.dragging && nav.side === -1 ? nav.reveal : 0
            scale: 0.975 + 0.025 * nav.reveal
            tvLayout: nav.tvLayout
            cardWidth: nav.metrics.pageWidth
            preview: nav.nextPreview
            Behavior on opacity { NumberAnimation { duration: Theme.durationSwipePreview; easing.type: Easing.OutCubic } }
        }
    }
}
