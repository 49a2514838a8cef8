import QtQuick
import TavoroTV.Shared

// One programme block: "Now" or "Next" with the times, the title below, and for the now block
// a bar along the bottom edge for the share already shown.
Item {
    id: root

    property string label
    property bool isNow: false
    property string title
    property string timeText
    property bool muted: false
    property real progress: -1
    // the colour below the block where the surface under it left out the cutout
    property color backdrop: "transparent"
    // false: the blocks around it draw its surface (ahead of every block's words)
    property bool drawsSurface: true
    // inside the border and the rounded corners the surface is a plain fill, which the surface
    // under the block leaves out and the block fills composed over it (LiveProgramBlocks.cutoutItems)
    readonly property bool cutOut: backdrop.a > 0
    // how far inside its edges that plain fill begins
    readonly property size cutoutInset: Qt.size(10, 2)
    // where the block's surfaces lie: in its row's layer under every row's words (at the block's
    // place there), else in the block
    property Item surfaceHome: null
    property point surfaceAt: Qt.point(0, 0)
    readonly property Item home: surfaceHome !== null ? surfaceHome : root
    readonly property real homeX: surfaceHome !== null ? surfaceAt.x : 0
    readonly property real homeY: surfaceHome !== null ? surfaceAt.y : 0

    ShapeSurface {
        parent: root.home
        x: root.homeX
        y: root.homeY
        width: root.width
        height: root.height
        visible: root.drawsSurface
        squircle: false
        radius: Theme.borderRadiusTile
        // none at all for a block without width (a next block with no programme to show)
        color: root.width > 0 ? Theme.monoOverlay(root.muted ? 0.035 : root.isNow ? 0.095 : 0.06) : "transparent"
        borderWidth: root.width > 0 ? 1 : 0
        borderColor: Theme.monoOverlay(0.1)
        cutoutItems: root.cutOut ? [root] : []
        cutoutInset: root.cutoutInset
        cutoutBackdrop: root.backdrop
    }
    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 12 }
        spacing: 4
        Row {
            width: parent.width
            spacing: 7
            Text {
                id: labelText
                text: root.label
                font: Theme.inter(Theme.fontSizeMicroPlus, Font.Bold)
                color: root.isNow ? Theme.text : Theme.textMuted
                maximumLineCount: 1
            }
            // empty rather than hidden while there is no time (as the bar below has no width
            // without a share): a visibility change has the renderer build its draw list again
            Text {
                objectName: "blockTime"
                width: Math.max(0, parent.width - labelText.width - 7)
                text: root.timeText
                font: Theme.inter(Theme.fontSizeMicroPlus)
                color: Theme.textDim
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            objectName: "blockTitle"
            width: parent.width
            text: root.title
            font: Theme.inter(Theme.fontSizeLabel, Font.DemiBold)
            lineHeight: 1.18
            color: root.muted ? Theme.textDim : Theme.text
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: Math.max(1, Math.floor((root.height - 30) / 16))
        }
    }
    // a surface as the block's own, so that the renderer draws it with those of the other blocks
    ShapeSurface {
        objectName: "blockProgress"
        parent: root.home
        // from the block's start edge, the right one in a right-to-left layout
        x: root.homeX + (root.LayoutMirroring.enabled ? root.width - width : 0)
        y: root.homeY + root.height - height
        width: root.width * Math.max(0, Math.min(1, root.progress))
        height: 2
        squircle: false
        color: width > 0 ? Theme.monoOverlay(0.62) : "transparent"
    }
}
