import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Vod

// A film's page in the desktop layout of the bottom sheet: the banner across the top, the poster
// beside the title with the metadata line and the actions, then the synopsis, cast, director,
// recommendations and other sources in one scrolling column.
FocusScope {
    id: page

    property var request
    property Item host
    readonly property MovieDetailViewModel vm: MovieDetailViewModel { request: page.request }
    readonly property var metrics: DetailLayout.sheetMetrics(Window.width > 0 ? Window.width : width, Window.height > 0 ? Window.height : height)
    readonly property real pad: metrics.horizontalPadding

    objectName: "vodMovieDetailSheetPage"

    function takeFocus() { playButton.forceActiveFocus() }

    // a sideways drag shows the neighbouring film beside the sheet's page and steps to it when let go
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
                page.host.showMovie(request, step > 0 ? "next" : "previous")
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
            contentHeight: column.height + 32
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
                    icon: "movie_filter"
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
                            name: "movie"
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
                        titleColor: Theme.mediaTextBright
                        titleFont: Theme.inter(page.metrics.titleSize, Font.Medium)
                        maximumLines: 3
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
                        readonly property var action: page.vm.actions.length > 0 ? page.vm.actions[0] : ({})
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
                                text: L10n.tr(playButton.action.labelKey || "play")
                                color: Theme.mediaSelectedContent
                                font: Theme.inter(Theme.fontSizeBody, Font.DemiBold)
                            }
                        }
                        DialogActionFocusRing { ringRadius: playButton.radius; color: "transparent" }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.vm.runAction("play") }
                        Keys.onReturnPressed: page.vm.runAction("play")
                        Keys.onSpacePressed: page.vm.runAction("play")
                    }
                    Repeater {
                        model: page.vm.actions.slice(1)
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
                            onTapped: if (modelData.enabled) page.vm.runAction(modelData.id)
                        }
                    }
                }
                ResumeProgressSummary {
                    // the start of the line: the right when mirrored
                    anchors.left: parent.left
                    width: Math.min(column.width, 520)
                    positionMs: page.vm.resumePositionMs
                    durationMs: page.vm.resumeDurationMs
                }
                Text {
                    width: column.width
                    visible: text.length > 0
                    text: page.vm.downloadStatusText
                    color: page.vm.downloadState === "failed" ? Theme.warning : Theme.mediaOverlay(0.7)
                    font: Theme.inter(Theme.fontSizeCaption)
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    visible: page.vm.overview.length > 0
                    text: "Synopsis"
                    color: Theme.mediaTextBright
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
                    lineHeight: 1.4
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                DetailRail {
                    objectName: "sheetCastRail"
                    width: column.width
                    title: "Cast"
                    model: page.vm.cast
                    cardWidth: 80
                    cardHeight: 120
                    card: castCard
                    onActivated: function(index) {
                        const member = page.vm.cast[index]
                        if (member && member.selectable && page.host)
                            page.host.openPerson(member.id, member.name)
                    }
                }
                Text {
                    width: column.width
                    visible: page.vm.director.length > 0
                    text: "Director: " + page.vm.director
                    color: Theme.mediaOverlay(0.7)
                    font: Theme.inter(Theme.fontSizeLabel)
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                DetailRail {
                    objectName: "sheetRecommendationsRail"
                    width: column.width
                    title: L10n.tr("recommendedForYou")
                    model: page.vm.recommendations
                    cardWidth: 118
                    cardHeight: 205
                    card: posterCard
                    onActivated: function(index) {
                        if (page.host)
                            page.host.showMovie(page.vm.recommendationRequest(index), "none")
                    }
                }
                DetailRail {
                    objectName: "sheetSourcesRail"
                    width: column.width
                    title: L10n.tr("otherSources")
                    badge: String(page.vm.sources.length)
                    model: page.vm.sources
                    cardWidth: 240
                    cardHeight: 92
                    spacing: 10
                    card: sourceCard
                    onActivated: function(index) {
                        const next = page.vm.sourceRequest(index)
                        if (page.host && next)
                            page.host.showMovie(next, "none")
                    }
                }
            }
        }
    }

    Component {
        id: castCard
        DetailCastCard {}
    }
    Component {
        id: posterCard
        DetailPosterCard {}
    }
    Component {
        id: sourceCard
        DetailSourceCard {}
    }
}
