import QtQuick
import TavoroTV.L10n
import TavoroTV.Player
import TavoroTV.Shared

// The bar of a live channel. In a normal window (the cinema bar): the programme on air under
// the channel's name (or the channel alone) with the HDR mark and the LIVE pill beside it, the
// programme's progress with its times and the next title, and the row of actions (channel guide,
// catch-up, tracks, sources, picture format, favourite) with full screen at the far end; labels
// from 1100 wide. In a small window (the compact bar): the pill, the mark and the actions in one
// row, the title being in the top bar. The rules are PlayerLiveBar's.
Item {
    id: root

    property PlayerViewModel vm
    property PlayerLiveBar bar
    property bool compact: false
    property bool fullScreen: false
    property bool chromeVisible: true
    property bool guideShown: true
    // a sports match: the toggle of its table laid over the video
    property bool standingsShown: false
    property bool standingsOn: false

    signal guideRequested()
    signal catchupRequested()
    signal tracksRequested()
    signal sourcesRequested()
    signal aspectRequested()
    signal fullScreenRequested()
    signal standingsRequested()

    readonly property real buttonSize: compact ? 40 : 36
    readonly property real iconSize: compact ? 19 : 20
    readonly property bool labels: !compact && bar && bar.showLabels

    objectName: "playerLiveBar"
    implicitHeight: compact ? buttonSize : cinema.implicitHeight

    // the actions of both bars, in their order; each only under its condition
    component Actions: Row {
        id: actions
        property bool withLabels: false
        spacing: withLabels ? 2 : 4
        PlayerIconButton {
            objectName: "playerGuideButton"
            visible: root.guideShown
            anchors.verticalCenter: parent.verticalCenter
            glyph: "calendar_view_week"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            label: actions.withLabels ? L10n.tr("playerChannelGuide") : ""
            tooltip: L10n.tr("playerChannelGuide")
            chromeVisible: root.chromeVisible
            onTapped: root.guideRequested()
        }
        PlayerIconButton {
            objectName: "playerCatchupButton"
            visible: root.bar !== null && root.bar.catchupAvailable
            anchors.verticalCenter: parent.verticalCenter
            glyph: "history"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            label: actions.withLabels ? L10n.tr("playerCatchup") : ""
            tooltip: L10n.tr("playerCatchup")
            chromeVisible: root.chromeVisible
            onTapped: root.catchupRequested()
        }
        PlayerIconButton {
            objectName: "playerStandingsButton"
            visible: root.standingsShown
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.standingsOn ? "close" : "leaderboard"
            active: root.standingsOn
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            label: actions.withLabels ? (root.standingsOn ? L10n.tr("playerHideStandings") : L10n.tr("playerShowStandings")) : ""
            tooltip: root.standingsOn ? L10n.tr("playerHideStandings") : L10n.tr("playerShowStandings")
            chromeVisible: root.chromeVisible
            onTapped: root.standingsRequested()
        }
        PlayerIconButton {
            objectName: "playerTracksButton"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "graphic_eq"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            label: actions.withLabels ? L10n.tr("playerTracksMenu") : ""
            tooltip: L10n.tr("playerTracksMenu")
            chromeVisible: root.chromeVisible
            onTapped: root.tracksRequested()
        }
        PlayerIconButton {
            objectName: "playerSourcesButton"
            visible: root.bar !== null && root.bar.sourcesShown
            anchors.verticalCenter: parent.verticalCenter
            glyph: "tune"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            tooltip: L10n.tr("playerSourceMenuTitle")
            chromeVisible: root.chromeVisible
            onTapped: root.sourcesRequested()
        }
        PlayerIconButton {
            objectName: "playerAspectButton"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "aspect_ratio"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            tooltip: L10n.tr("playerVideoAspectMenu")
            chromeVisible: root.chromeVisible
            onTapped: root.aspectRequested()
        }
        PlayerIconButton {
            id: favorite
            objectName: "playerFavoriteButton"
            visible: root.bar !== null && root.bar.favoriteShown
            anchors.verticalCenter: parent.verticalCenter
            glyph: favoriteState.isFavorite ? "favorite" : "favorite_border"
            iconSize: root.iconSize
            buttonSize: root.buttonSize
            tooltip: favoriteState.isFavorite ? L10n.tr("removeFromFavorites") : L10n.tr("addToFavorites")
            chromeVisible: root.chromeVisible
            onTapped: favoriteState.toggle()
            LiveFavoriteState {
                id: favoriteState
                streamId: root.vm ? root.vm.streamId : 0
                name: root.bar ? root.bar.channelName : ""
            }
        }
    }

    component FullScreenButton: PlayerIconButton {
        objectName: "playerFullscreen"
        glyph: root.fullScreen ? "fullscreen_exit" : "fullscreen"
        iconSize: root.iconSize
        buttonSize: root.buttonSize
        tooltip: root.fullScreen ? L10n.tr("playerExitFullscreen") : L10n.tr("playerEnterFullscreen")
        chromeVisible: root.chromeVisible
        onTapped: root.fullScreenRequested()
    }

    // ---- cinema bar
    Column {
        id: cinema
        visible: !root.compact
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        spacing: 0

        Text {
            objectName: "playerLiveKicker"
            width: parent.width
            visible: text.length > 0
            text: root.bar ? root.bar.kicker.toUpperCase() : ""
            color: Theme.mediaOverlay(0.68)
            font: Theme.inter(Theme.fontSizeCaptionPlus, Font.DemiBold, 1.2)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            bottomPadding: 5
        }
        Item {
            width: parent.width
            height: Math.max(mainTitle.implicitHeight, trailing.implicitHeight)
            Text {
                id: mainTitle
                objectName: "playerLiveTitle"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: Math.min(implicitWidth, parent.width - trailing.width - 16)
                text: root.bar ? root.bar.mainTitle : ""
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeDisplaySmallPlus, Font.DemiBold, -0.4)
                lineHeight: 1.1
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Row {
                id: trailing
                anchors { left: mainTitle.right; leftMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 0
                HdrBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    shown: root.vm !== null && root.vm.hdrShown
                    chromeVisible: root.chromeVisible
                }
                Item { width: root.vm && root.vm.hdrShown ? 8 : 0; height: 1 }
                LiveSyncPill {
                    anchors.verticalCenter: parent.verticalCenter
                    engine: root.vm ? root.vm.engine : null
                    sourceUrl: root.vm ? root.vm.sourceUrl : ""
                    player: root.vm
                    chromeVisible: root.chromeVisible
                }
            }
        }
        // the programme's progress, its times and what comes next
        Column {
            objectName: "playerLiveTimeline"
            width: parent.width
            visible: root.bar !== null && root.bar.hasTimeline
            topPadding: 12
            spacing: 6
            Rectangle {
                width: parent.width
                height: 5
                radius: Theme.borderRadiusBar
                color: Theme.mediaOverlay(0.2)
                Rectangle {
                    objectName: "playerLiveProgress"
                    width: parent.width * Math.max(0, Math.min(1, root.bar ? root.bar.progress : 0))
                    height: parent.height
                    radius: parent.radius
                    color: Theme.mediaTextBright
                }
            }
            Item {
                width: parent.width
                height: startLabel.implicitHeight
                Text {
                    id: startLabel
                    anchors.left: parent.left
                    text: root.bar ? root.bar.startLabel : ""
                    color: Theme.mediaOverlay(0.95)
                    font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                }
                Row {
                    id: rightLine
                    anchors.right: parent.right
                    readonly property real room: parent.width - startLabel.implicitWidth - 16
                    Text {
                        id: endText
                        text: root.bar ? root.bar.endLabel : ""
                        color: Theme.mediaOverlay(0.72)
                        font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                    }
                    Text {
                        id: nextLead
                        visible: root.bar !== null && root.bar.nextTitle.length > 0
                        text: "  ·  " + L10n.tr("liveGuideNext") + "  "
                        color: Theme.mediaOverlay(0.5)
                        font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                    }
                    Text {
                        objectName: "playerLiveNextTitle"
                        visible: nextLead.visible
                        width: Math.max(0, Math.min(implicitWidth, rightLine.room - endText.implicitWidth - nextLead.implicitWidth))
                        text: root.bar ? root.bar.nextTitle : ""
                        color: Theme.mediaOverlay(0.72)
                        font: Theme.inter(Theme.fontSizeBodySmall, Font.Medium)
                        elide: Text.ElideRight
                    }
                }
            }
        }
        Item { width: 1; height: 16 }
        Item {
            width: parent.width
            height: root.buttonSize
            Actions {
                id: cinemaActions
                objectName: "playerLiveActions"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                withLabels: root.labels
                // a row that does not fit is scaled down, from its start
                readonly property real room: parent.width - cinemaFull.width - 16
                scale: implicitWidth > room && implicitWidth > 0 ? room / implicitWidth : 1
                transformOrigin: L10n.mirrored ? Item.Right : Item.Left
            }
            FullScreenButton {
                id: cinemaFull
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            }
        }
    }

    // ---- compact bar
    Row {
        id: compactRow
        objectName: "playerLiveCompactRow"
        visible: root.compact
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 2
        readonly property real room: root.width
        scale: implicitWidth > room && implicitWidth > 0 ? room / implicitWidth : 1
        transformOrigin: L10n.mirrored ? Item.Left : Item.Right
        LiveSyncPill {
            anchors.verticalCenter: parent.verticalCenter
            engine: root.vm ? root.vm.engine : null
            sourceUrl: root.vm ? root.vm.sourceUrl : ""
            player: root.vm
            chromeVisible: root.chromeVisible
        }
        HdrBadge {
            anchors.verticalCenter: parent.verticalCenter
            leadingGap: 6
            shown: root.vm !== null && root.vm.hdrShown
            chromeVisible: root.chromeVisible
        }
        Item { width: 12; height: 1 }
        // its buttons are made only while the window is small: a normal window never shows them
        // (the pill stays, as it follows the playback from the start)
        LazyItem {
            anchors.verticalCenter: parent.verticalCenter
            width: item ? item.implicitWidth : 0
            height: item ? item.implicitHeight : 0
            active: root.compact
            sourceComponent: Row {
                spacing: 2
                Actions {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                }
                FullScreenButton {
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
