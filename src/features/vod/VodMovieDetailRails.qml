import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Vod

// The rails under a film's hero: its cast, the films TMDB recommends that the catalogue holds,
// and the other sources of the same film. A file of its own, so that its types (the rails', the
// cards' and their menus') are read in a turn after the page's first frame.
Column {
    id: rails

    // the page (VodMovieDetailPage); typed as an item, as the page names this file only by its
    // address
    required property Item page
    readonly property alias cast: castRail
    readonly property alias recommendations: recommendationsRail
    readonly property alias sources: sourcesRail

    width: parent ? parent.width : 0

    DetailRail {
        id: castRail
        objectName: "castRail"
        title: "Cast"
        model: rails.page.vm.cast
        cardWidth: 80
        cardHeight: 120
        card: castCard
        upHandler: function() { return rails.page.focusHero() }
        downHandler: function() { return TvFocus.focusFirstMounted(rails.page.mountedBelow(1)) }
        onActivated: function(index) {
            const member = rails.page.vm.cast[index]
            if (member && member.selectable && rails.page.host)
                rails.page.host.openPerson(member.id, member.name)
        }
    }
    DetailRail {
        id: recommendationsRail
        objectName: "recommendationsRail"
        title: L10n.tr("recommendedForYou")
        model: rails.page.vm.recommendations
        cardWidth: 120
        cardHeight: 214
        card: posterCard
        upHandler: function() { return rails.page.focusAbove(1) }
        downHandler: function() { return TvFocus.focusFirstMounted(rails.page.mountedBelow(2)) }
        onActivated: function(index) {
            if (rails.page.host)
                rails.page.host.stackMovie(rails.page.vm.recommendationRequest(index))
        }
    }
    DetailRail {
        id: sourcesRail
        objectName: "sourcesRail"
        title: L10n.tr("otherSources")
        badge: String(rails.page.vm.sources.length)
        model: rails.page.vm.sources
        cardWidth: 240
        cardHeight: 92
        spacing: 10
        card: sourceCard
        upHandler: function() { return rails.page.focusAbove(2) }
        onActivated: function(index) {
            const request = rails.page.vm.sourceRequest(index)
            if (rails.page.host && request)
                rails.page.host.showMovie(request, "none")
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
