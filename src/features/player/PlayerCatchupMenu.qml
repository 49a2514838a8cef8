import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The catch-up menu of a live channel: the archive of its catch-up source by day (the live
// family's view), 440 wide, its body 78 % of the window's height and at most 560. A chosen
// programme closes the menu and replaces the player's location with its replay, which returns
// to this channel on the source that plays now. Live playback goes on until then.
MediaPanelDialog {
    id: menu

    property PlayerLiveBar bar
    property string channelTitle

    objectName: "playerCatchupMenu"
    requestedWidth: 440

    onOpened: if (sheet.item) sheet.item.focusContent()

    MediaPanel {
        width: menu.width
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        title: L10n.tr("playerCatchup")
        subtitle: menu.channelTitle
        maximumHeight: menu.parent ? menu.parent.height - 2 * menu.edge : 10000
        onCloseRequested: menu.close()

        Loader {
            id: sheet
            width: parent ? parent.width : 440
            height: Math.min(560, (menu.parent ? menu.parent.height : 720) * 0.78)
            active: menu.visible && menu.bar !== null && menu.bar.catchupSheetPage.length > 0
            source: active ? "qrc:/TavoroTV/" + menu.bar.catchupSheetPage : ""
            onLoaded: {
                item.archiveDays = Qt.binding(function() { return menu.bar.catchupArchiveDays })
                item.archiveStreamId = Qt.binding(function() { return menu.bar.catchupStreamId })
                item.channelName = Qt.binding(function() { return menu.channelTitle })
                item.focusContent()
            }
        }
        Connections {
            target: sheet.item
            ignoreUnknownSignals: true
            function onProgrammeChosen(startMs, stopMs, title) {
                const location = menu.bar.catchupLocation(startMs, stopMs, title)
                // the replay's location is the menu's answer
                menu.finish(location.length > 0 ? location : undefined)
            }
        }
    }
}
