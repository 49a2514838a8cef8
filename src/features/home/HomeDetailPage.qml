import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared

// A film's or show's page in the television-style detail view, from what the home page knows of
// it; Play closes the page and opens the player.
TvDetailPage {
    id: page

    property var detail: ({})

    signal playRequested(string location)

    objectName: "homeDetail"
    backdropUrl: detail.backdrop || detail.poster || ""
    posterFallback: !detail.backdrop
    title: detail.title || ""
    genres: detail.genres || ""
    overview: detail.overview || ""
    metadata: detail.year ? [detail.year] : []
    rating: detail.rating || ""
    sourceLabel: detail.sourceName && detail.sourceName !== detail.title ? detail.sourceName : ""
    castLabel: "Cast"
    cast: detail.cast ? detail.cast.split(",").map(function(s) { return s.trim() }).filter(function(s) { return s.length > 0 }).slice(0, 3) : []
    directorLabel: "Director: "
    director: detail.director || ""
    actions: detail.playLocation ? [{ id: "play", label: L10n.tr("play"), icon: "play_arrow", showsLabel: true,
                                      onPressed: function() { page.playRequested(page.detail.playLocation) } }] : []
}
