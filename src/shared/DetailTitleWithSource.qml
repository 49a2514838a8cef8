import QtQuick
import TavoroTV.Shared

// A detail title with the provider's own title scrolling under it when that says more.
Column {
    id: root

    property string displayTitle
    property string sourceTitle
    property font titleFont: Theme.inter(26, Font.Medium)
    property color titleColor: Theme.text
    property int maximumLines: 2

    readonly property string shownTitle: displayTitle.trim().length > 0 ? displayTitle.trim() : sourceTitle
    readonly property bool showsSource: displayTitle.trim().length > 0 && DisplayText.sourceAddsInfo(displayTitle, sourceTitle)

    spacing: 6

    Text {
        objectName: "detailTitle"
        width: root.width
        // set, so that mirroring turns it to the right
        horizontalAlignment: Text.AlignLeft
        text: root.shownTitle
        font: root.titleFont
        color: root.titleColor
        wrapMode: Text.Wrap
        maximumLineCount: root.maximumLines
        elide: Text.ElideRight
    }
    MarqueeText {
        objectName: "detailSourceTitle"
        visible: root.showsSource
        width: root.width
        height: visible ? implicitHeight : 0
        text: root.sourceTitle.trim()
        alwaysScroll: true
        font: Theme.inter(13, Font.Normal)
        color: Theme.mediaOverlay(0.55)
    }
}
