import QtQuick
import TavoroTV.Detail
import TavoroTV.L10n
import TavoroTV.Shared

// A show's page in the television-style detail view, filled from what the library knows of it
// (the provider's record and its cached TMDB record); seasons and episodes come with the full
// show page.
TvDetailPage {
    id: page

    property var detail: ({})

    objectName: "seriesShowPage"
    backdropUrl: detail.backdrop || detail.poster || ""
    posterFallback: !detail.backdrop
    title: detail.title || ""
    genres: detail.genres || ""
    overview: detail.overview || ""
    metadata: detail.year ? [detail.year] : []
    rating: detail.rating || ""
    sourceLabel: detail.sourceName !== detail.title ? (detail.sourceName || "") : ""
    castLabel: "Cast"
    cast: detail.cast ? detail.cast.split(",").map(function(s) { return s.trim() }).filter(function(s) { return s.length > 0 }).slice(0, 3) : []
    directorLabel: "Director: "
    director: detail.director || ""
    actions: []
}
