import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Series

// A show's page in the desktop layout of the bottom sheet: the banner across the top, the poster
// beside the title with the metadata line, the actions and the resume line, then the synopsis,
// the season pills with the season's progress, the season's episode cards, the cast, the shows
// TMDB recommends that the catalogue holds, and the other sources of the same show, in one
// scrolling column. While the seasons load, or when they cannot, the column says so.
FocusScope {
    id: page

    property var request
    property Item host
    readonly property SeriesDetailViewModel vm: SeriesDetailViewModel { request: page.request }
    readonly property var metrics: DetailLayout.sheetMetrics(Window.width > 0 ? Window.width : width,
                                                              Window.height > 0 ? Window.height : height, true)
    readonly property var episodeSize: DetailLayout.episodeCardSize(Window.width > 0 ? Window.width : width)
    readonly property real pad: metrics.horizontalPadding

    objectName: "seriesDetailSheetPage"

    function takeFocus() { playButton.forceActiveFocus() }

    // a sideways drag shows the neighbouring show beside the sheet's page and steps to it when let go
    transform: Translate { x: swiper.offset }
    DetailSwipeNavigator {
        id: swiper
        objectName: "detailSwipe"
        anchors.fill: parent
        // below the page: its drag still sees every press (after the cards and buttons have
        // taken theirs), where above it a card's click would never arrive
        z: -1
        tvLayout: false
        hasPrevious: page.vm.hasPrevious
        hasNext: page.vm.hasNext
        previousPreview: page.vm.hasPrevious ? page.vm.neighbourPreview(-1) : ({})
        nextPreview: page.vm.hasNext ? page.vm.neighbourPreview(1) : ({})
        onGoTo: function(step) {
            const request = page.vm.neighbourRequest(step)
            if (page.host && request)
                page.host.showSeries(request, step > 0 ? "next" : "previous")
        }
    }

    Connections {
        target: page.vm
        function onPlayRequested(location, extra) {
            if (page.host)
                page.host.play(location, extra)
        }
        function onTrailerRequested(videoId) {
            Dialogs.open("Detail/TrailerDialog.qml", { videoId: videoId }, function() {})
        }
        function onReplaceRequested(request) {
            if (page.host)
                page.host.showSeries(request, "none")
        }
        function onNoticeRequested(text) { Toasts.showText(text, "card") }
    }

    // once scrolled, the page's top edge fades into the sheet
    ScrollTopFade {
        objectName: "sheetTopFade"
        anchors.fill: parent
        flickable: flick
        veilColor: Theme.mediaBackground

        Flickable {
            id: flick
            objectName: "sheetScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.y + column.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Item {
                id: banner
                width: flick.width
                height: page.metrics.bannerHeight
                Image {
                    id: bannerImage
                    anchors.fill: parent
                    source: page.vm.backdropUrl
                    fillMode: Image.PreserveAspectCrop
                    verticalAlignment: page.vm.posterFallback ? Image.AlignVCenter : Image.AlignTop
                    asynchronous: true
                }
                AppArtworkFallback {
                    anchors.fill: parent
                    visible: bannerImage.status !== Image.Ready
                    icon: "tv"
                    iconSize: 32
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.35; color: "transparent" }
                        GradientStop { position: 1.0; color: Theme.mediaBackground }
                    }
                }
            }

            Column {
                id: column
                x: page.pad
                y: page.metrics.posterTop
                width: flick.width - 2 * page.pad
                spacing: 12

                Row {
                    spacing: page.metrics.posterGap
                    Rectangle {
                        width: page.metrics.posterWidth
                        height: page.metrics.posterHeight
                        radius: Theme.borderRadiusSm
                        color: Theme.mediaSurface
                        clip: true
                        Image {
                            id: poster
                            anchors.fill: parent
                            source: page.vm.posterUrl
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: poster.status !== Image.Ready
                            name: "tv"
                            size: 32
                            color: Theme.mediaTextDim
                        }
                    }
                    DetailTitleWithSource {
                        objectName: "sheetTitle"
                        anchors.bottom: parent.bottom
                        width: column.width - page.metrics.posterWidth - page.metrics.posterGap
                        displayTitle: page.vm.title
                        sourceTitle: page.vm.sourceName
                        titleColor: Theme.mediaText
                        titleFont: Theme.inter(page.metrics.titleSize, Font.Medium)
                        maximumLines: 2
                    }
                }
                Text {
                    width: column.width
                    visible: text.length > 0
                    text: TvDetailText.metadataText(TvDetailText.metadataItems(page.vm.metadata, page.vm.genres))
                          + (page.vm.rating.length > 0 ? "  •  ★ " + page.vm.rating : "")
                    color: Theme.mediaOverlay(0.7)
                    font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Flow {
                    width: column.width
                    spacing: 8
                    Rectangle {
                        id: playButton
                        objectName: "sheetPlay"
                        readonly property var action: page.vm.actions.length > 0 && page.vm.actions[0].id === "play" ? page.vm.actions[0] : ({})
                        visible: action.id === "play"
                        // the keyboard starts here once the show has loaded
                        onVisibleChanged: if (visible && page.activeFocus) forceActiveFocus()
                        width: playLabel.implicitWidth + 56
                        height: page.metrics.playButtonHeight
                        radius: height / 2
                        activeFocusOnTab: true
                        color: Theme.mediaTextBright
                        opacity: action.enabled ? 1 : 0.5
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            MaterialIcon { name: "play_arrow"; size: 22; color: Theme.mediaSelectedContent; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                id: playLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: playButton.action.label ? playButton.action.label : L10n.tr(playButton.action.labelKey || "play")
                                color: Theme.mediaSelectedContent
                                font: Theme.inter(Theme.fontSizeBody, Font.DemiBold)
                            }
                        }
                        DialogActionFocusRing { ringRadius: playButton.radius; color: "transparent" }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.vm.runAction("play") }
                        Keys.onReturnPressed: page.vm.runAction("play")
                        Keys.onEnterPressed: page.vm.runAction("play")
                        Keys.onSpacePressed: page.vm.runAction("play")
                    }
                    Repeater {
                        model: page.vm.actions.filter(function(a) { return a.id !== "play" })
                        delegate: GlassIconButton {
                            required property var modelData
                            objectName: "sheetAction_" + modelData.id
                            icon: modelData.icon
                            iconAsset: modelData.iconAsset ? "qrc:/TavoroTV/Shared/" + modelData.iconAsset : ""
                            iconSize: 18
                            diameter: 36
                            // the page below the sheet is not what the button stands on
                            blur: false
                            backgroundColor: Theme.mediaOverlay(0.1)
                            opacity: modelData.enabled ? 1 : 0.5
                            Accessible.name: L10n.tr(modelData.labelKey)
                            ToolTipArea { text: L10n.tr(modelData.labelKey); hovered: parent.hovered }
                            onTapped: if (modelData.enabled) page.vm.runAction(modelData.id)
                        }
                    }
                }
                ResumeProgressSummary {
                    // the start of the line: the right when mirrored
                    anchors.left: parent.left
                    objectName: "seriesResume"
                    width: Math.min(column.width, 520)
                    label: page.vm.resumeLabel
                    positionMs: page.vm.resumePositionMs
                    durationMs: page.vm.resumeDurationMs
                }
                Text {
                    width: column.width
                    visible: text.length > 0
                    text: page.vm.downloadStatusText
                    color: Theme.mediaOverlay(0.7)
                    font: Theme.inter(Theme.fontSizeCaption)
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    visible: page.vm.overview.length > 0
                    text: "Synopsis"
                    color: Theme.mediaText
                    font: Theme.inter(Theme.fontSizeBody, Font.Medium)
                    anchors.left: parent.left
                }
                Text {
                    objectName: "sheetSynopsis"
                    width: column.width
                    visible: text.length > 0
                    text: page.vm.overview
                    color: Theme.mediaOverlay(0.78)
                    font: Theme.inter(Theme.fontSizeBodySmall)
                    lineHeight: 1.7
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }

                // while the seasons load, or when they cannot
                Item {
                    objectName: "seriesDetailState"
                    width: column.width
                    visible: page.vm.state !== "ready"
                    height: visible ? 160 : 0
                    Column {
                        anchors.centerIn: parent
                        spacing: 18
                        visible: page.vm.state === "loading"
                        SpinnerArc {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 40
                            height: 40
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: L10n.tr("loading")
                            font: Theme.inter(Theme.fontSizeBody, Font.Medium)
                            color: Theme.mediaOverlay(0.78)
                        }
                    }
                    AppStatusMessage {
                        anchors.centerIn: parent
                        width: Math.min(420, parent.width)
                        visible: page.vm.state === "error"
                        icon: "cloud_off"
                        title: L10n.tr("seriesDetailsLoadFailed")
                        message: page.vm.errorText
                    }
                }

                DetailRail {
                    id: seasonRail
                    objectName: "seasonRail"
                    width: column.width
                    title: page.vm.seasonProgressText
                    model: page.vm.seasons
                    cardWidth: 112
                    cardHeight: 36
                    spacing: 8
                    card: seasonPill
                    onActivated: function(index) { page.vm.selectSeason(index) }
                }
                DetailRail {
                    id: episodeRail
                    objectName: "episodeRail"
                    width: column.width
                    title: page.vm.seasons.length > 0 && page.vm.episodes.length === 0 ? L10n.tr("noEpisodesAvailable") : ""
                    model: page.vm.episodes
                    cardWidth: page.episodeSize.cardWidth
                    cardHeight: page.metrics.episodeRailHeight
                    spacing: 14
                    cardsTakeClicks: true
                    card: episodeCard
                    onActivated: function(index) { page.vm.playEpisode(index) }
                }
                DetailRail {
                    objectName: "castRail"
                    width: column.width
                    title: "Cast"
                    model: page.vm.cast
                    cardWidth: 80
                    cardHeight: 120
                    card: Component { DetailCastCard {} }
                    onActivated: function(index) {
                        const member = page.vm.cast[index]
                        if (member && member.selectable && page.host)
                            page.host.openPerson(member.id, member.name)
                    }
                }
                DetailRail {
                    objectName: "recommendationsRail"
                    width: column.width
                    title: L10n.tr("recommendedForYou")
                    model: page.vm.recommendations
                    cardWidth: 118
                    cardHeight: 205
                    card: Component { DetailPosterCard {} }
                    onActivated: function(index) {
                        if (page.host)
                            page.host.showSeries(page.vm.recommendationRequest(index), "none")
                    }
                }
                DetailRail {
                    objectName: "sourcesRail"
                    width: column.width
                    title: L10n.tr("otherSources")
                    badge: String(page.vm.sources.length)
                    model: page.vm.sources
                    cardWidth: 240
                    cardHeight: 92
                    spacing: 10
                    card: Component { DetailSourceCard { placeholderIcon: "tv" } }
                    onActivated: function(index) {
                        const request = page.vm.sourceRequest(index)
                        if (page.host && request)
                            page.host.showSeries(request, "none")
                    }
                }
            }
        }
    }

    Component {
        id: seasonPill
        Rectangle {
            property var cardData: ({})
            property bool current: false
            readonly property bool selected: {
                const shown = page.vm.seasons[page.vm.selectedSeason]
                return shown !== undefined && shown.label === cardData.label
            }
            objectName: "seasonPill"
            property bool tvLayout: false
            readonly property real focusScale: tvLayout ? 1.04 : 1
            readonly property real focusRadius: radius
            readonly property bool focusRing: true
            radius: Theme.borderRadiusDialog
            color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(current ? 0.10 : 0.05)
            Behavior on color { ColorAnimation { duration: Theme.durationShort } }
            Text {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                text: cardData.label || ""
                font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                color: parent.selected ? Theme.mediaSelectedContent : parent.current ? Theme.mediaText : Theme.mediaTextMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }

    Component {
        id: episodeCard
        SeriesEpisodeCard {
            vm: page.vm
            showPoster: page.vm.posterUrl
            wide: true
            stillWidth: page.episodeSize.stillWidth
        }
    }
}
