import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Series

// A show's page in the television-style detail view: hero with its actions and resume line, then
// the season pills with the season's progress, the season's episode cards, the cast, the shows
// TMDB recommends that the catalogue holds, and the other sources of the same show. Focus runs top
// to bottom: actions, seasons, episodes, cast, recommendations, sources; Up returns the same way,
// and a row keeps the card it was left on, so Up from the cast lands on the episode last shown.
TvDetailPage {
    id: page

    property var request
    property Item host
    readonly property SeriesDetailViewModel vm: SeriesDetailViewModel { request: page.request }
    readonly property var rows: [seasonRail, episodeRail, castRail, recommendationsRail, sourcesRail]

    objectName: "seriesDetailPage"
    backdropUrl: vm.backdropUrl
    backdropFallbackUrl: vm.backdropFallbackUrl
    posterFallback: vm.posterFallback
    title: vm.title
    genres: vm.genres
    overview: vm.overview
    metadata: vm.metadata
    rating: vm.rating
    sourceLabel: vm.sourceName !== vm.title ? vm.sourceName : ""
    castLabel: L10n.tr("detailStarring")
    cast: vm.starring
    directorLabel: ""
    director: ""
    actions: vm.actions.map(function(a) {
        return {
            id: a.id,
            label: a.label ? a.label : L10n.tr(a.labelKey),
            icon: a.icon,
            iconAsset: a.iconAsset ? "qrc:/TavoroTV/Shared/" + a.iconAsset : "",
            iconAssetScale: a.iconAssetScale || 1,
            iconAssetOffsetY: a.iconAssetOffsetY || 0,
            showsLabel: a.showsLabel,
            busy: a.busy,
            onPressed: function() {
                if (!a.enabled)
                    return
                // the restart action goes once the history is cleared: focus waits on Play
                if (a.id === "restart")
                    page.focusHero()
                page.vm.runAction(a.id)
            }
        }
    })
    navigateDown: function() { return TvFocus.focusFirstMounted(page.mountedBelow(0)) }

    // the sections below the hero that have cards, from the index-th on
    function mountedBelow(index) {
        const out = []
        for (let i = index; i < rows.length; ++i)
            if (rows[i].mounted)
                out.push(rows[i])
        return out
    }
    function focusAbove(index) {
        for (let i = index - 1; i >= 0; --i)
            if (rows[i].mounted) {
                rows[i].forceActiveFocus()
                return true
            }
        return page.focusHero()
    }

    onCloseRequested: if (page.host) page.host.back()

    // a sideways drag shows the neighbouring show beside the page and steps to it when let go
    transform: Translate { x: swiper.offset }
    DetailSwipeNavigator {
        id: swiper
        objectName: "detailSwipe"
        parent: page
        anchors.fill: parent
        // below the page: its drag still sees every press (after the cards and buttons have
        // taken theirs), where above it a card's click would never arrive
        z: -1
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

    // where the show stands: the resume line, and the target episode's download
    Column {
        objectName: "detailStatus"
        width: Math.min(440, parent ? parent.width : 440)
        spacing: 6
        visible: resume.hasContent || page.vm.downloadStatusText.length > 0
        height: visible ? implicitHeight : 0

        ResumeProgressSummary {
            id: resume
            objectName: "seriesResume"
            width: parent.width
            large: true
            label: page.vm.resumeLabel
            positionMs: page.vm.resumePositionMs
            durationMs: page.vm.resumeDurationMs
        }
        Text {
            objectName: "downloadStatus"
            visible: text.length > 0
            width: Math.min(260, parent.width)
            text: page.vm.downloadStatusText
            color: Theme.mediaOverlay(0.7)
            font: Theme.inter(Theme.fontSizeCaption)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    // while the seasons load, or when they cannot
    Item {
        objectName: "seriesDetailState"
        width: parent ? parent.width : 0
        visible: page.vm.state !== "ready"
        height: visible ? 160 : 0

        Column {
            anchors.centerIn: parent
            spacing: 18
            visible: page.vm.state === "loading"
            SpinnerArc {
                objectName: "seriesDetailLoading"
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
            objectName: "seriesDetailError"
            anchors.centerIn: parent
            visible: page.vm.state === "error"
            icon: "cloud_off"
            title: L10n.tr("seriesDetailsLoadFailed")
            message: page.vm.errorText
        }
    }

    DetailRail {
        id: seasonRail
        objectName: "seasonRail"
        title: page.vm.seasonProgressText
        model: page.vm.seasons
        cardWidth: 92
        cardHeight: 26
        spacing: 6
        card: seasonPill
        upHandler: function() { return page.focusHero() }
        downHandler: function() { return TvFocus.focusFirstMounted(page.mountedBelow(1)) }
        onActivated: function(index) { page.vm.selectSeason(index) }
    }
    DetailRail {
        id: episodeRail
        objectName: "episodeRail"
        title: page.vm.seasons.length > 0 && page.vm.episodes.length === 0 ? L10n.tr("noEpisodesAvailable") : ""
        model: page.vm.episodes
        cardWidth: 378
        cardHeight: 148
        spacing: 10
        cardsTakeClicks: true
        card: episodeCard
        upHandler: function() { return page.focusAbove(1) }
        downHandler: function() { return TvFocus.focusFirstMounted(page.mountedBelow(2)) }
        onActivated: function(index) { page.vm.playEpisode(index) }
    }
    DetailRail {
        id: castRail
        objectName: "castRail"
        title: "Cast"
        model: page.vm.cast
        cardWidth: 80
        cardHeight: 120
        card: Component { DetailCastCard {} }
        upHandler: function() { return page.focusAbove(2) }
        downHandler: function() { return TvFocus.focusFirstMounted(page.mountedBelow(3)) }
        onActivated: function(index) {
            const member = page.vm.cast[index]
            if (member && member.selectable && page.host)
                page.host.openPerson(member.id, member.name)
        }
    }
    DetailRail {
        id: recommendationsRail
        objectName: "recommendationsRail"
        title: L10n.tr("recommendedForYou")
        model: page.vm.recommendations
        cardWidth: 120
        cardHeight: 214
        card: Component { DetailPosterCard {} }
        upHandler: function() { return page.focusAbove(3) }
        downHandler: function() { return TvFocus.focusFirstMounted(page.mountedBelow(4)) }
        onActivated: function(index) {
            if (page.host)
                page.host.stackSeries(page.vm.recommendationRequest(index))
        }
    }
    DetailRail {
        id: sourcesRail
        objectName: "sourcesRail"
        title: L10n.tr("otherSources")
        badge: String(page.vm.sources.length)
        model: page.vm.sources
        cardWidth: 240
        cardHeight: 92
        spacing: 10
        card: Component { DetailSourceCard { placeholderIcon: "tv" } }
        upHandler: function() { return page.focusAbove(4) }
        onActivated: function(index) {
            const request = page.vm.sourceRequest(index)
            if (page.host && request)
                page.host.showSeries(request, "none")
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
            radius: height / 2
            color: selected ? Theme.mediaTextBright : Theme.mediaOverlay(current ? 0.10 : 0.05)
            Behavior on color { ColorAnimation { duration: Theme.durationShort } }
            Text {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                text: cardData.label || ""
                font: Theme.inter(Theme.fontSizeMicroPlus, Font.Medium)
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
        }
    }
}
