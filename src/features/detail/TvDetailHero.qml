import QtQuick
import Qt5Compat.GraphicalEffects
import TavoroTV.Shared
import TavoroTV.Detail

// Title, description, metadata line and source label, then the action bar, each block in a
// layer of its own so that focus changes on the actions do not repaint the text.
Column {
    id: root

    property string title
    property string genres
    property string overview
    property var metadata: []
    property string rating
    property string sourceLabel
    property Item actionBar: null

    // the texts' shadow is made once the page has drawn a frame: made with the page, its blur
    // (and, the first time, the shader builder's own GL context) and its first draw lengthened
    // the page's first frame
    readonly property bool shadowed: drawn.open
    readonly property var metadataItems: TvDetailText.metadataItems(root.metadata, root.genres)
    readonly property bool showsSource: DisplayText.sourceAddsInfo(root.title, root.sourceLabel)

    Column {
        id: texts
        width: root.width
        layer.enabled: root.shadowed
        layer.effect: DropShadow { radius: Theme.textShadowRadius; samples: 25; cached: true; color: Theme.scrim(0.4); horizontalOffset: 0; verticalOffset: 0 }

        Text {
            objectName: "heroTitle"
            width: parent.width
            // set, so that mirroring turns it to the right
            horizontalAlignment: Text.AlignLeft
            text: root.title
            font: Theme.inter(Theme.fontSizeDisplayMedium, 500, 0)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.08
            color: Theme.mediaTextBright
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item { width: 1; height: 8; visible: overviewText.visible }
        Text {
            id: overviewText
            objectName: "heroOverview"
            visible: root.overview.length > 0
            width: Math.min(420, parent.width)
            x: root.LayoutMirroring.enabled ? parent.width - width : 0
            horizontalAlignment: Text.AlignLeft
            text: root.overview
            font: Theme.inter(Theme.fontSizeLabel)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.4
            color: Theme.mediaOverlay(0.84)
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
        Item { width: 1; height: 8; visible: metadataLine.visible }
        TvDetailMetadataLine {
            id: metadataLine
            objectName: "heroMetadata"
            visible: root.metadataItems.length > 0 || root.rating.length > 0
            width: parent.width
            items: root.metadataItems
            rating: root.rating
        }
        Item { width: 1; height: 4; visible: source.visible }
        MarqueeText {
            id: source
            objectName: "heroSource"
            visible: root.showsSource
            width: parent.width
            text: root.sourceLabel.trim()
            alwaysScroll: true
            tvLayout: true
            font: Theme.inter(Theme.fontSizeTiny)
            color: Theme.mediaOverlay(0.55)
        }
    }
    Item { width: 1; height: 14; visible: root.actionBar !== null }
    Item {
        id: barSlot
        width: root.width
        height: root.actionBar ? root.actionBar.implicitHeight : 0
        layer.enabled: false
        Component.onCompleted: if (root.actionBar) root.actionBar.parent = barSlot
    }
    onActionBarChanged: if (actionBar) actionBar.parent = barSlot
    // a frame reached the screen: told in C++, as a script handler of the render thread's swap
    // is handed across threads at every frame the page lives
    FrameGate { id: drawn; visible: false }
}
