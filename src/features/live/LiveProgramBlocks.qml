import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// The now and next blocks of a guide row: side by side when there is a next programme and the
// area is 380 wide or more, else stacked; the now block carries the programme's progress.
Item {
    id: root

    required property LiveGuideState guide
    // the colour of the surface these blocks lie on, which leaves out their cutouts
    property color backdrop: "transparent"
    // the blocks that fill their insides themselves, composed over the backdrop: a surface under
    // them leaves those out (ShapeSurface.cutoutItems, with the blocks' cutoutInset)
    readonly property var cutoutItems: nowBlock.cutOut ? (nextBlock.item !== null ? [nowBlock, nextBlock] : [nowBlock]) : []
    readonly property size cutoutInset: nowBlock.cutoutInset
    readonly property bool hasNext: guide.hasNext
    // either layout worked out once a width: chosen as the guide of another channel comes, with
    // no script object made for it
    readonly property var metricsWithNext: LiveLayout.programBlocks(width, true)
    readonly property var metricsAlone: LiveLayout.programBlocks(width, false)
    readonly property var metrics: hasNext ? metricsWithNext : metricsAlone
    // where the blocks' surfaces lie (LiveProgramBlock.surfaceHome), and these blocks' place there
    property Item surfaceHome: null
    property point surfaceAt: Qt.point(0, 0)
    readonly property Item home: surfaceHome !== null ? surfaceHome : root
    readonly property real homeX: surfaceHome !== null ? surfaceAt.x : 0
    readonly property real homeY: surfaceHome !== null ? surfaceAt.y : 0

    // the next block's surface, drawn before the now block's words rather than between them and
    // its own: the renderer draws alike words in one go only where nothing else lies between
    // them, so each block's time and title are drawn with the other's
    ShapeSurface {
        readonly property Item block: nextBlock.item
        parent: root.home
        x: root.homeX + grid.x + nextBlock.x
        y: root.homeY + grid.y + nextBlock.y
        width: nextBlock.width
        height: nextBlock.height
        squircle: false
        radius: Theme.borderRadiusTile
        // none at all while there is no next programme (no block, or one without width)
        color: block && block.width > 0 ? Theme.monoOverlay(block.muted ? 0.035 : 0.06) : "transparent"
        borderWidth: block && block.width > 0 ? 1 : 0
        borderColor: Theme.monoOverlay(0.1)
        cutoutItems: block && block.cutOut ? [nextBlock] : []
        cutoutInset: root.cutoutInset
        cutoutBackdrop: root.backdrop
    }
    Grid {
        id: grid
        anchors.fill: parent
        columns: root.metrics.stacked ? 1 : 2
        columnSpacing: 8
        rowSpacing: 6
        readonly property real blockHeight: root.metrics.stacked && root.hasNext ? Math.max(0, (height - 6) / 2) : height
        LiveProgramBlock {
            id: nowBlock
            objectName: "nowBlock"
            backdrop: root.backdrop
            width: root.metrics.blockWidth
            height: parent.blockHeight
            label: L10n.tr("liveGuideNow")
            isNow: true
            title: root.guide.nowTitle
            timeText: root.guide.nowTime
            muted: root.guide.muted
            progress: root.guide.progress
            surfaceHome: root.surfaceHome
            surfaceAt: Qt.point(root.surfaceAt.x + grid.x + x, root.surfaceAt.y + grid.y + y)
        }
        // made the first time the row has a next programme, then kept for the channels the row
        // shows after: a row opens on a guide still loading, with none. Without one it has no
        // width, label or words rather than hiding: a row's guide coming in or going then
        // changes no visibility, each of which has the renderer build its whole draw list again
        LazyItem {
            id: nextBlock
            active: root.hasNext || item !== null
            width: root.hasNext ? root.metrics.blockWidth : 0
            height: parent.blockHeight
            sourceComponent: LiveProgramBlock {
                objectName: "nextBlock"
                drawsSurface: false
                backdrop: root.backdrop
                label: root.hasNext ? L10n.tr("liveGuideNext") : ""
                title: root.guide.nextTitle
                timeText: root.guide.nextTime
                muted: root.guide.muted
                surfaceHome: root.surfaceHome
                surfaceAt: Qt.point(root.surfaceAt.x + grid.x + nextBlock.x, root.surfaceAt.y + grid.y + nextBlock.y)
            }
        }
    }
}
