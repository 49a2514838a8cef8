import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// Title, description, metadata line and source label over a soft haze (the page puts the
// action bar under them).
Item {
    id: root

    property string title
    property string genres
    property string overview
    property var metadata: []
    property string rating
    property string sourceLabel

    readonly property var metadataItems: TvDetailText.metadataItems(root.metadata, root.genres)
    readonly property bool showsSource: DisplayText.sourceAddsInfo(root.title, root.sourceLabel)

    implicitHeight: texts.height

    TvDetailTextHaze { target: titleText }
    TvDetailTextHaze { target: overviewText }
    TvDetailTextHaze { target: metadataLine }
    TvDetailTextHaze { target: source }
    Column {
        id: texts
        width: root.width

        Text {
            id: titleText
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
}
