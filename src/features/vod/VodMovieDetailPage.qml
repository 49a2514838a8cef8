import QtQuick
import TavoroTV.Detail
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Vod

// A film's page in the television-style detail view: hero with its actions, then the cast, the
// films TMDB recommends that the catalogue holds, and the other sources of the same film.
// Focus runs top to bottom: actions, cast, recommendations, sources; Up returns the same way.
TvDetailPage {
    id: page

    property var request
    property Item host
    readonly property MovieDetailViewModel vm: MovieDetailViewModel { request: page.request }

    // the page takes its colour from the film's art
    readonly property TvDetailBackground tint: TvDetailBackground { ambientUrl: page.vm.ambientUrl }

    objectName: "vodMovieDetail"
    backgroundColor: tint.color
    backdropUrl: vm.backdropUrl
    backdropFallbackUrl: vm.backdropFallbackUrl
    posterFallback: vm.posterFallback
    title: vm.title
    genres: vm.genres
    overview: vm.overview
    metadata: vm.metadata
    rating: vm.rating
    sourceLabel: vm.sourceName
    castLabel: L10n.tr("detailStarring")
    cast: vm.starring
    directorLabel: L10n.tr("detailDirector")
    director: vm.director
    actions: vm.actions.map(function(a) {
        return {
            id: a.id,
            label: L10n.tr(a.labelKey),
            icon: a.icon,
            iconAsset: a.iconAsset ? "qrc:/TavoroTV/Shared/" + a.iconAsset : "",
            iconAssetScale: a.iconAssetScale || 1,
            iconAssetOffsetY: a.iconAssetOffsetY || 0,
            showsLabel: a.showsLabel,
            busy: a.busy,
            onPressed: function() { if (a.enabled) page.vm.runAction(a.id) }
        }
    })
    navigateDown: function() { page.railsNow(); return TvFocus.focusFirstMounted(page.mountedBelow(0)) }
    // a finished download's button says "saved" as its status line below does
    actionStatus: vm.downloadStatusText

    // the rails, once whole
    readonly property Item rails: railsLoader.status === Loader.Ready ? railsLoader.item : null
    // the rails made now: the keys went down to them before their turn
    function railsNow() {
        page.makeRails()
        // placed now, as the columns would place them for the next frame: the scroll that brings
        // a rail focused next into view goes to where the rail is
        if (railsLoader.item) {
            railsLoader.item.forceLayout()
            page.layOutNow()
        }
    }
    function railSections() { return page.rails ? [page.rails.cast, page.rails.recommendations, page.rails.sources] : [] }
    // the sections below the hero that have cards, from the index-th on
    function mountedBelow(index) {
        const sections = page.railSections()
        const out = []
        for (let i = index; i < sections.length; ++i)
            if (sections[i].mounted)
                out.push(sections[i])
        return out
    }
    function focusAbove(index) {
        const sections = page.railSections()
        for (let i = index - 1; i >= 0; --i)
            if (sections[i].mounted) {
                sections[i].forceActiveFocus()
                return true
            }
        return page.focusHero()
    }

    onCloseRequested: if (page.host) page.host.back()

    // a sideways drag shows the neighbouring film beside the page and steps to it when let go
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

    // where the film stands: the resume line, and a download's progress or outcome
    Column {
        id: statusBlock
        objectName: "detailStatus"
        width: Math.min(440, parent ? parent.width : 440)
        spacing: 6
        visible: resume.hasContent || page.vm.downloadStatusText.length > 0
        height: visible ? implicitHeight : 0

        ResumeProgressSummary {
            id: resume
            width: parent.width
            large: true
            positionMs: page.vm.resumePositionMs
            durationMs: page.vm.resumeDurationMs
        }
        ProgressLine {
            objectName: "downloadProgress"
            visible: page.vm.downloadState === "queued" || page.vm.downloadState === "downloading"
            width: Math.min(260, parent.width)
            height: 5
            value: page.vm.downloadProgress
            indeterminate: page.vm.downloadState === "queued"
        }
        Text {
            objectName: "downloadStatus"
            visible: text.length > 0
            width: Math.min(260, parent.width)
            text: page.vm.downloadStatusText
            color: page.vm.downloadState === "failed" ? Theme.warning : Theme.mediaOverlay(0.7)
            font: Theme.inter(Theme.fontSizeCaption)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    // The rails are read and made after the page's own parts (TvDetailPage): once a frame with
    // the last of them is out, the rails' type is read, and the rails are made a frame later.
    // Read and made with the page, or in the turns right after its first frame, they lengthened
    // the stretch of its open. They stand under the hero, where a rail without cards takes no
    // space. Made at once rather than between frames: under the threaded render loop a Loader's
    // incubation waits for frames, and the gates below ask for theirs.
    function makeRails() {
        if (railsLoader.status === Loader.Null)
            railsLoader.setSource("VodMovieDetailRails.qml", { page: page })
    }
    FrameGate { id: partsDrawn; visible: false; ready: page.whole }
    TypesInTurns {
        id: railsType
        sources: partsDrawn.open ? ["VodMovieDetailRails.qml"] : []
    }
    FrameGate {
        visible: false
        ready: railsType.readCount > 0
        onOpenChanged: page.makeRails()
    }
    Loader {
        id: railsLoader
        objectName: "detailRails"
        width: parent ? parent.width : 0
    }
}
