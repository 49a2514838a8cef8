import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The bar of a film, episode or replay: the title block, the episode and menu buttons, the scrub
// bar and the times.
Column {
    id: root

    property PlayerViewModel vm
    property PlayerCastViewModel cast
    property PlayerChrome chrome
    property PlayerLiveBar liveBar
    property PlayerTitles titles
    property SeriesEpisodeTrayModel episodes
    property Router router
    property string routeType
    property bool compact: false
    property bool controlsVisible: false
    property bool vod: false
    property bool failed: false
    property real pageWidth: width

    signal tracksRequested()
    signal sourcesRequested()
    signal aspectRequested()
    signal fullScreenRequested()
    signal episodeLocationChosen(string location)

    objectName: "playerVodBar"
    visible: root.vod && !root.failed
    spacing: 4
    VodBarModel {
        id: barModel
        viewModel: root.vm
        chrome: root.chrome
        cast: root.cast
    }
    Item {
        width: parent.width
        height: Math.max(44, bottomTitle.visible ? bottomTitle.height : 0)
        // the item's title block: a replay's programme under its channel over what comes
        // next, an episode's series over its episode, a film's title
        Column {
            id: bottomTitle
            objectName: "playerBottomTitle"
            visible: !root.compact && root.titles.bottomTitle.length > 0
            anchors { left: parent.left; bottom: parent.bottom
                      right: episodeActions.visible ? episodeActions.left : vodActions.left; rightMargin: 16 }
            Text {
                objectName: "playerBottomKicker"
                visible: text.length > 0
                width: parent.width
                bottomPadding: 5
                text: root.titles.bottomKicker.toUpperCase()
                color: Theme.mediaOverlay(0.68)
                font: Theme.inter(Theme.fontSizeCaptionPlus, Font.DemiBold, 1.2)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "playerBottomMainTitle"
                width: parent.width
                text: root.titles.bottomTitle
                color: Theme.mediaTitle
                font: Theme.inter(Theme.fontSizeDisplaySmallPlus, Font.DemiBold, -0.4)
                lineHeight: 1.05
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "playerBottomSubtitle"
                visible: text.length > 0
                width: parent.width
                topPadding: 4
                text: root.titles.bottomSubtitle
                color: Theme.mediaOverlay(0.72)
                font: Theme.inter(Theme.fontSizeBody)
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }
        // a series' root.episodes: the tray and the neighbours in its queue
        Row {
            id: episodeActions
            anchors { left: root.compact ? parent.left : undefined; right: root.compact ? undefined : vodActions.left
                      rightMargin: root.compact ? 0 : 12; bottom: parent.bottom; bottomMargin: 2 }
            spacing: 6
            visible: root.routeType === "series" || root.liveBar.backToLiveLocation.length > 0
            // a replay goes back to the channel it was chosen from
            PlayerIconButton {
                id: backToLive
                objectName: "playerBackToLive"
                visible: root.liveBar.backToLiveLocation.length > 0
                anchors.verticalCenter: parent.verticalCenter
                glyph: "live_tv"
                iconSize: 24
                buttonSize: 40
                label: root.pageWidth >= 1100 && !root.compact ? L10n.tr("playerBackToLive") : ""
                tooltip: L10n.tr("playerBackToLive")
                chromeVisible: root.controlsVisible
                onTapped: if (root.router) root.router.replace(root.liveBar.backToLiveLocation)
            }
            PlayerIconButton {
                objectName: "playerPreviousEpisode"
                visible: root.episodes.hasPrevious
                anchors.verticalCenter: parent.verticalCenter
                glyph: L10n.mirrored ? "skip_next" : "skip_previous"
                iconSize: 26
                buttonSize: 40
                tooltip: L10n.tr("playerPreviousEpisode")
                chromeVisible: root.controlsVisible
                onTapped: root.episodeLocationChosen(root.episodes.adjacentLocation(true, root.vm.routePoster))
            }
            PlayerIconButton {
                objectName: "playerEpisodesButton"
                visible: root.episodes.trayButtonShown
                anchors.verticalCenter: parent.verticalCenter
                glyph: "video_library"
                iconSize: 24
                buttonSize: 40
                label: root.pageWidth >= 1100 && !root.compact ? L10n.tr("playerEpisodeList") : ""
                tooltip: L10n.tr("playerEpisodeList")
                chromeVisible: root.controlsVisible
                onTapped: root.chrome.episodeTrayVisible = true
            }
            PlayerIconButton {
                objectName: "playerNextEpisode"
                visible: root.episodes.hasNext
                anchors.verticalCenter: parent.verticalCenter
                glyph: L10n.mirrored ? "skip_previous" : "skip_next"
                iconSize: 26
                buttonSize: 40
                label: root.pageWidth >= 1100 && !root.compact ? L10n.tr("playerNextEpisode") : ""
                tooltip: L10n.tr("playerNextEpisode")
                chromeVisible: root.controlsVisible
                onTapped: root.episodeLocationChosen(root.episodes.adjacentLocation(false, root.vm.routePoster))
            }
        }
        Row {
            id: vodActions
            anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 2 }
            spacing: 6
            PlayerIconButton {
                objectName: "playerTracksButton"
                anchors.verticalCenter: parent.verticalCenter
                // the television plays its own tracks while casting
                enabled: !root.cast.casting
                glyph: "graphic_eq"
                iconSize: 24
                buttonSize: 40
                label: root.pageWidth >= 1100 && !root.compact ? L10n.tr("playerTracksMenu") : ""
                tooltip: L10n.tr("playerTracksMenu")
                chromeVisible: root.controlsVisible
                onTapped: root.tracksRequested()
            }
            Rectangle { width: 1; height: 22; anchors.verticalCenter: parent.verticalCenter; color: Theme.mediaOverlay(0.2); visible: !root.compact }
            PlayerIconButton {
                objectName: "playerSourcesButton"
                anchors.verticalCenter: parent.verticalCenter
                // films and root.episodes switch by hand; with one source there is nothing to choose
                visible: root.vm.sources.rows.count > 1 && (root.vm.type === "movie" || root.vm.type === "series")
                glyph: "tune"
                iconSize: 24
                buttonSize: 40
                tooltip: root.vm.type === "movie" ? L10n.tr("playerQualitySourceMenuTitle") : L10n.tr("playerSourceMenuTitle")
                chromeVisible: root.controlsVisible
                onTapped: root.sourcesRequested()
            }
            PlayerIconButton {
                objectName: "playerAspectButton"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "aspect_ratio"
                iconSize: 24
                buttonSize: 40
                tooltip: L10n.tr("playerVideoAspectMenu")
                chromeVisible: root.controlsVisible
                onTapped: root.aspectRequested()
            }
            PlayerIconButton {
                objectName: "playerFullscreen"
                anchors.verticalCenter: parent.verticalCenter
                glyph: root.chrome.fullScreen ? "fullscreen_exit" : "fullscreen"
                iconSize: 26
                buttonSize: 40
                tooltip: root.chrome.fullScreen ? L10n.tr("playerExitFullscreen") : L10n.tr("playerEnterFullscreen")
                chromeVisible: root.controlsVisible
                onTapped: root.fullScreenRequested()
            }
        }
    }
    PlayerScrubBar {
        objectName: "playerSeekBar"
        width: parent.width
        model: barModel
    }
    Item {
        width: parent.width
        height: Math.max(elapsed.implicitHeight, 17)
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        TabularTime {
            id: elapsed
            objectName: "playerElapsed"
            text: barModel.elapsedText
            color: Theme.mediaText
            font: Theme.inter(Theme.fontSizeBodySmall, 500)
        }
        TabularTime {
            objectName: "playerRemaining"
            anchors.right: parent.right
            text: barModel.remainingText
            color: Theme.mediaOverlay(0.6)
            font: Theme.inter(Theme.fontSizeBodySmall, 500)
        }
    }
}
