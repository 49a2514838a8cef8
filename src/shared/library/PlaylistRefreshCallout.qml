import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Library

// The card a catalogue page shows instead of an empty list of one kind: while a refresh runs,
// "Refreshing playlist" with its progress; without the kind's catalogue file, "not loaded yet";
// otherwise the page's own title. The last two offer "Refresh now".
Item {
    id: root

    // "movies", "series" or "live"
    property alias kind: callout.kind
    // what the page says when its catalogue exists but has nothing to list
    property string pageTitle
    property PlaylistRefreshCalloutModel model: PlaylistRefreshCalloutModel { id: callout }

    readonly property bool refreshing: callout.state === "refreshing"
    // the title the card shows
    readonly property string title: refreshing ? L10n.tr("playlistRefreshing")
                                   : callout.state === "notLoaded" ? L10n.tr("catalogNotLoadedTitle") : pageTitle

    objectName: "playlistRefreshCallout"
    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    ShapeSurface {
        id: card
        width: root.width
        implicitWidth: column.implicitWidth + 40
        implicitHeight: column.implicitHeight + 40
        squircle: false
        radius: 18
        color: Theme.calloutSurface
        borderWidth: 1
        borderColor: Theme.monoOverlay(0.08)

        Column {
            id: column
            x: 20
            y: 20
            width: card.width - 40

            Text {
                objectName: "playlistRefreshCalloutTitle"
                width: parent.width
                text: root.title
                font: Theme.inter(15, Font.Bold)
                color: Theme.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Item { width: 1; height: message.visible ? 6 : 0 }
            Text {
                id: message
                objectName: "playlistRefreshCalloutMessage"
                width: parent.width
                visible: text.length > 0
                text: root.refreshing ? callout.message : callout.state === "notLoaded" ? L10n.tr("catalogNotLoadedMessage") : ""
                font: Theme.inter(12.5)
                lineHeight: 1.35
                color: Theme.textMuted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Item { width: 1; height: root.refreshing ? 12 : 0 }
            ProgressLine {
                objectName: "playlistRefreshCalloutProgress"
                visible: root.refreshing
                width: parent.width
                height: 3
                radius: 2
                color: Theme.monoOverlay(0.12)
                fillColor: Theme.calloutProgress
                indeterminate: callout.progress <= 0
                value: callout.progress
            }
            Item { width: 1; height: root.refreshing ? 0 : 14 }
            OutlinedPillButton {
                objectName: "playlistRefreshCalloutButton"
                visible: !root.refreshing
                icon: "refresh"
                text: L10n.tr("refreshPlaylistNow")
                onClicked: callout.refresh()
            }
        }
    }
}
